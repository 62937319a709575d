#include "RegisterMembers.h"

#include <array>

namespace {
constexpr MemberInfo method(Member member, const char *name, PurposeKind purpose = PurposeKind::None)
{
    return {member, name, true, false, false, purpose};
}

constexpr MemberInfo readOnly(Member member, const char *name)
{
    return {member, name, false, true, false, PurposeKind::None};
}

constexpr MemberInfo readWrite(Member member, const char *name)
{
    return {member, name, false, true, true, PurposeKind::None};
}

// In the order of Member.
constexpr std::array Members{
    readWrite(Member::ValuePurpose, "ValuePurpose"),
    method(Member::GetValue, "GetValue", PurposeKind::Value),
    readWrite(Member::Value, "Value"),
    method(Member::SetValue, "SetValue", PurposeKind::Value),
    readWrite(Member::CaptionPurpose, "CaptionPurpose"),
    method(Member::GetCaption, "GetCaption", PurposeKind::Caption),
    readWrite(Member::Caption, "Caption"),
    method(Member::SetCaption, "SetCaption", PurposeKind::Caption),
    readOnly(Member::MaxCaptionLength, "MaxCaptionLength"),
    readOnly(Member::ResultCode, "ResultCode"),
    readOnly(Member::ResultDescription, "ResultDescription"),
    readWrite(Member::Mode, "Mode"),
    method(Member::SetMode, "SetMode"),
    method(Member::ResetMode, "ResetMode"),
    readWrite(Member::CaptionTable, "CaptionTable"),
    method(Member::PrintHeader, "PrintHeader"),
    method(Member::PrintFooter, "PrintFooter"),
    readOnly(Member::Model, "Model"),
    readOnly(Member::UDescription, "UDescription"),
    readOnly(Member::SerialNumber, "SerialNumber"),
    readOnly(Member::ROMVersion, "ROMVersion"),
    readOnly(Member::UBuild, "UBuild"),
    readOnly(Member::UCodePage, "UCodePage"),
    readOnly(Member::Fiscal, "Fiscal"),
    readOnly(Member::Day, "Day"),
    readOnly(Member::Month, "Month"),
    readOnly(Member::Year, "Year"),
    readOnly(Member::Hour, "Hour"),
    readOnly(Member::Minute, "Minute"),
    readOnly(Member::Second, "Second"),
    readWrite(Member::ShowProgress, "ShowProgress"),
    readWrite(Member::ReportType, "ReportType"),
    readWrite(Member::PictureNumber, "PictureNumber"),
    readWrite(Member::RecordType, "RecordType"),
    readWrite(Member::OutboundStream, "OutboundStream"),
    readOnly(Member::InboundStream, "InboundStream"),
    method(Member::BeginReport, "BeginReport"),
    method(Member::GetRecord, "GetRecord"),
    method(Member::EndReport, "EndReport"),
    method(Member::GetStatusPictureArray, "GetStatusPictureArray"),
    method(Member::ClearOutput, "ClearOutput"),
    method(Member::ClearPictureArray, "ClearPictureArray"),
    method(Member::BeginAdd, "BeginAdd"),
    method(Member::SetRecord, "SetRecord"),
    method(Member::EndAdd, "EndAdd"),
};

constexpr bool inEnumOrder()
{
    for (size_t index = 0; index < Members.size(); ++index)
        if (size_t(Members[index].member) != index)
            return false;
    return Members.back().member == Member::EndAdd;
}
static_assert(inEnumOrder(), "the member table follows Member");
}

const MemberInfo &memberInfo(Member member)
{
    return Members[size_t(member)];
}

std::optional<Member> findMember(const QString &name)
{
    for (const MemberInfo &info : Members)
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0)
            return info.member;
    return std::nullopt;
}

QString memberName(Member member)
{
    return QString::fromLatin1(memberInfo(member).name);
}
