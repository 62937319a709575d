/*
 * Holds one constant table that describes each register member: its name, how it may be invoked
 * and which kind of purpose selects its answer. memberInfo indexes the table by the enum value,
 * while findMember goes the other way and searches it by name. Indexing works only while the table
 * and TMember have the same order, which is checked at compile time.
 */
#include "RegisterMembers.h"

#include <array>

namespace {
// A method is neither readable nor writable. Its purpose kind tells whether a setting number can
// narrow a rule about it, as with GetValue but not SetMode.
constexpr TMemberInfo method(TMember member, const char *name, TPurposeKind purpose = TPurposeKind::None)
{
    return {member, name, true, false, false, purpose};
}

constexpr TMemberInfo readOnly(TMember member, const char *name)
{
    return {member, name, false, true, false, TPurposeKind::None};
}

// No helper makes a write-only property: what can be put can also be read back.
constexpr TMemberInfo readWrite(TMember member, const char *name)
{
    return {member, name, false, true, true, TPurposeKind::None};
}

// In the order of TMember.
constexpr std::array Members{
    readWrite(TMember::ValuePurpose, "ValuePurpose"),
    method(TMember::GetValue, "GetValue", TPurposeKind::Value),
    readWrite(TMember::Value, "Value"),
    method(TMember::SetValue, "SetValue", TPurposeKind::Value),
    readWrite(TMember::CaptionPurpose, "CaptionPurpose"),
    method(TMember::GetCaption, "GetCaption", TPurposeKind::Caption),
    readWrite(TMember::Caption, "Caption"),
    method(TMember::SetCaption, "SetCaption", TPurposeKind::Caption),
    readOnly(TMember::MaxCaptionLength, "MaxCaptionLength"),
    readOnly(TMember::ResultCode, "ResultCode"),
    readOnly(TMember::ResultDescription, "ResultDescription"),
    readWrite(TMember::Mode, "Mode"),
    method(TMember::SetMode, "SetMode"),
    method(TMember::ResetMode, "ResetMode"),
    readWrite(TMember::CaptionTable, "CaptionTable"),
    method(TMember::PrintHeader, "PrintHeader"),
    method(TMember::PrintFooter, "PrintFooter"),
    readOnly(TMember::Model, "Model"),
    readOnly(TMember::UDescription, "UDescription"),
    readOnly(TMember::SerialNumber, "SerialNumber"),
    readOnly(TMember::ROMVersion, "ROMVersion"),
    readOnly(TMember::UBuild, "UBuild"),
    readOnly(TMember::UCodePage, "UCodePage"),
    readOnly(TMember::Fiscal, "Fiscal"),
    readOnly(TMember::Day, "Day"),
    readOnly(TMember::Month, "Month"),
    readOnly(TMember::Year, "Year"),
    readOnly(TMember::Hour, "Hour"),
    readOnly(TMember::Minute, "Minute"),
    readOnly(TMember::Second, "Second"),
    readWrite(TMember::ShowProgress, "ShowProgress"),
    readWrite(TMember::ReportType, "ReportType"),
    readWrite(TMember::PictureNumber, "PictureNumber"),
    readWrite(TMember::RecordType, "RecordType"),
    readWrite(TMember::OutboundStream, "OutboundStream"),
    readOnly(TMember::InboundStream, "InboundStream"),
    method(TMember::BeginReport, "BeginReport"),
    method(TMember::GetRecord, "GetRecord"),
    method(TMember::EndReport, "EndReport"),
    method(TMember::GetStatusPictureArray, "GetStatusPictureArray"),
    method(TMember::ClearOutput, "ClearOutput"),
    method(TMember::ClearPictureArray, "ClearPictureArray"),
    method(TMember::BeginAdd, "BeginAdd"),
    method(TMember::SetRecord, "SetRecord"),
    method(TMember::EndAdd, "EndAdd"),
};

constexpr bool inEnumOrder()
{
    // Each entry must sit at its own enum value, so Mode, the twelfth enumerator, must be at index
    // 11.
    for (size_t index = 0; index < Members.size(); ++index)
        if (size_t(Members[index].member) != index)
            return false;
    // The loop alone would accept a table that stops early. A new last enumerator must be named
    // here in place of EndAdd.
    return Members.back().member == TMember::EndAdd;
}
static_assert(inEnumOrder(), "the member table follows TMember");
}

const TMemberInfo &memberInfo(TMember member)
{
    // No bounds check: the argument must be a real enumerator, not a number cast to TMember.
    return Members[size_t(member)];
}

std::optional<TMember> findMember(const QString &name)
{
    // A plain search from the start is enough for so short a table; the names differ by more than
    // case, so one entry at most can match.
    for (const TMemberInfo &info : Members)
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0)
            return info.member;
    return std::nullopt;
}

QString memberName(TMember member)
{
    return QString::fromLatin1(memberInfo(member).name);
}
