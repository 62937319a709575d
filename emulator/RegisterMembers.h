// The members the virtual register answers, with how each may be invoked.
#pragma once

#include <QString>
#include <optional>

enum class Member {
    // numeric settings
    ValuePurpose,
    GetValue,
    Value,
    SetValue,
    // text settings
    CaptionPurpose,
    GetCaption,
    Caption,
    SetCaption,
    MaxCaptionLength,
    // errors
    ResultCode,
    ResultDescription,
    // modes
    Mode,
    SetMode,
    ResetMode,
    CaptionTable,
    // test prints
    PrintHeader,
    PrintFooter,
    // identity
    Model,
    UDescription,
    SerialNumber,
    ROMVersion,
    UBuild,
    UCodePage,
    Fiscal,
    Day,
    Month,
    Year,
    Hour,
    Minute,
    Second,
    // pictures
    ShowProgress,
    ReportType,
    PictureNumber,
    RecordType,
    OutboundStream,
    InboundStream,
    BeginReport,
    GetRecord,
    EndReport,
    GetStatusPictureArray,
    ClearOutput,
    ClearPictureArray,
    BeginAdd,
    SetRecord,
    EndAdd,
};

// How a setting purpose applies to a method's answer.
enum class PurposeKind { None, Value, Caption };

struct MemberInfo {
    Member member;
    const char *name;
    bool method;    // a call that answers a result code
    bool readable;  // a property that may be read
    bool writable;  // a property that may be put
    PurposeKind purpose;
};

const MemberInfo &memberInfo(Member member);
// The member of that name, matched without regard to case.
std::optional<Member> findMember(const QString &name);
QString memberName(Member member);
