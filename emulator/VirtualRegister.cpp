#include "VirtualRegister.h"

#include "TextConversions.h"
#include "WizardError.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace {
constexpr int PictureReportType = 21;
constexpr int PictureRecordType = 3;
// Compared with the mode made current by SetMode, not with the Mode property itself.
constexpr int FooterMode = 2;
// Both ends of these line ranges are inclusive: 0 to 5 gives up to 6 header lines, 69 to 88 up to
// 20 footer lines.
constexpr int FirstClisheLine = 0;
constexpr int LastClisheLine = 5;
constexpr int FirstAdvertisingLine = 69;
constexpr int LastAdvertisingLine = 88;
constexpr int AccessPasswordCaption = 121;
constexpr int FirstCashierPasswordCaption = 6;
constexpr int LastCashierPasswordCaption = 35;

// An invalid QVariant has no type name to show, so it gets a word of its own.
QString typeNameOf(const QVariant &value)
{
    return value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("пусто");
}

WizardError wrongType(Member member, const QVariant &value, const QString &expected)
{
    return WizardError(QStringLiteral("ККМ: «%1» принимает %2, передано значение типа %3")
                           .arg(memberName(member), expected, typeNameOf(value)));
}

// Bool, floating-point numbers and strings do not count as integers here, although QVariant could
// convert them.
bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

int integerArgument(Member member, const QVariant &value)
{
    if (isIntegral(value)) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (ok && number >= INT_MIN && number <= INT_MAX)
            return int(number);
    }
    throw wrongType(member, value, QStringLiteral("целое число"));
}

double doubleArgument(Member member, const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    throw wrongType(member, value, QStringLiteral("число с плавающей точкой"));
}

QString textArgument(Member member, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    throw wrongType(member, value, QStringLiteral("строку"));
}

bool boolArgument(Member member, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    throw wrongType(member, value, QStringLiteral("логическое значение"));
}

QString kindText(InvokeKind kind)
{
    switch (kind) {
    case InvokeKind::Method:
        return QStringLiteral("call");
    case InvokeKind::PropertyGet:
        return QStringLiteral("get");
    case InvokeKind::PropertyPut:
        return QStringLiteral("put");
    }
    // Reached only when kind holds a number outside the enumeration.
    return QString();
}

// One line whatever the text holds.
QString quotedText(const QString &text)
{
    QString quoted = QStringLiteral("\"");
    for (QChar character : text) {
        // The backslash is escaped along with the quote, so an escape made here cannot be confused
        // with a backslash from the text.
        if (character == QLatin1Char('"') || character == QLatin1Char('\\'))
            quoted += QLatin1Char('\\') + character;
        else if (character.unicode() < 32 || character.unicode() == 127)
            quoted += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
        else
            quoted += character;
    }
    return quoted + QLatin1Char('"');
}

QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return quotedText(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise: the sum 0.1 + 0.2 is shown as
        // 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        // Types with no readable form here are shown by name in angle brackets.
        return isIntegral(value) ? value.toString() : QStringLiteral("<%1>").arg(typeNameOf(value));
    }
}
}

QString JournalEntry::toText() const
{
    QString text = kindText(kind) + QLatin1Char(' ') + member;
    if (kind == InvokeKind::PropertyPut)
        text += QLatin1Char(' ') + valueText(put);
    if (!error.isEmpty())
        return text + QStringLiteral(" !! ") + error;
    if (kind != InvokeKind::PropertyPut)
        text += QStringLiteral(" -> ") + valueText(answer);
    return text;
}

VirtualRegister::VirtualRegister(RegisterProfile profile) : m_profile(std::move(profile))
{
}

// ---------------------------------------------------------------- automation

int VirtualRegister::memberId(const QString &name)
{
    const int id = idOf(name);
    if (m_lookupSink)
        m_lookupSink(name, id);
    return id;
}

int VirtualRegister::idOf(const QString &name)
{
    const std::optional<Member> member = findMember(name);
    if (!member || std::find(m_removed.begin(), m_removed.end(), *member) != m_removed.end())
        return -1;
    const auto numbered = std::find(m_numbered.begin(), m_numbered.end(), *member);
    if (numbered != m_numbered.end())
        return int(numbered - m_numbered.begin());
    m_numbered.push_back(*member);
    return int(m_numbered.size() - 1);
}

QVariant VirtualRegister::invoke(int memberId, InvokeKind kind, const QVariant &value)
{
    if (m_latency.count() > 0)
        std::this_thread::sleep_for(m_latency);
    if (memberId < 0 || size_t(memberId) >= m_numbered.size() ||
        std::find(m_removed.begin(), m_removed.end(), m_numbered[size_t(memberId)]) != m_removed.end())
        throw WizardError(QStringLiteral("ККМ не знает члена с номером %1").arg(memberId));
    const Member member = m_numbered[size_t(memberId)];
    JournalEntry entry{memberName(member), kind, kind == InvokeKind::PropertyPut ? value : QVariant(), {}, {}};
    const bool masked = member == Member::Caption && isPasswordCaption(m_captionPurpose);
    if (masked && kind == InvokeKind::PropertyPut)
        entry.put = MaskedText;
    QVariant answer;
    try {
        answer = dispatch(member, kind, value);
    } catch (const WizardError &error) {
        entry.error = error.message();
        record(std::move(entry));
        throw;
    }
    entry.answer = masked && kind == InvokeKind::PropertyGet ? QVariant(MaskedText) : answer;
    record(std::move(entry));
    return answer;
}

QVariant VirtualRegister::dispatch(Member member, InvokeKind kind, const QVariant &value)
{
    const MemberInfo &info = memberInfo(member);
    switch (kind) {
    case InvokeKind::Method:
        if (!info.method)
            throw WizardError(QStringLiteral("ККМ: «%1» не является методом").arg(memberName(member)));
        return call(member);
    case InvokeKind::PropertyGet:
        if (!info.readable)
            throw WizardError(QStringLiteral("ККМ: «%1» нельзя прочитать как свойство").arg(memberName(member)));
        return read(member);
    case InvokeKind::PropertyPut:
        if (!info.writable)
            throw WizardError(QStringLiteral("ККМ: свойству «%1» нельзя присвоить значение").arg(memberName(member)));
        write(member, value);
        return QVariant();
    }
    throw WizardError(QStringLiteral("ККМ: неизвестный вид вызова «%1»").arg(memberName(member)));
}

QVariant VirtualRegister::read(Member member) const
{
    const auto answer = m_propertyAnswers.find(member);
    if (answer != m_propertyAnswers.end())
        return answer->second;
    const RegisterIdentity &identity = m_profile.identity;
    switch (member) {
    case Member::ValuePurpose:
        return m_valuePurpose;
    case Member::Value:
        return m_value;
    case Member::CaptionPurpose:
        return m_captionPurpose;
    case Member::Caption:
        return m_caption;
    case Member::MaxCaptionLength:
        return m_profile.captionLength(m_captionPurpose);
    case Member::ResultCode:
        return m_resultCode;
    case Member::ResultDescription:
        return m_resultDescription;
    case Member::Mode:
        return m_mode;
    case Member::CaptionTable:
        return m_captionTable;
    case Member::Model:
        return identity.model;
    case Member::UDescription:
        return identity.description;
    case Member::SerialNumber:
        return identity.serialNumber;
    case Member::ROMVersion:
        return identity.romVersion;
    case Member::UBuild:
        return identity.build;
    case Member::UCodePage:
        return identity.codePage;
    case Member::Fiscal:
        return identity.fiscal;
    case Member::Day:
        return m_clock().date().day();
    case Member::Month:
        return m_clock().date().month();
    case Member::Year:
        return m_clock().date().year();
    case Member::Hour:
        return m_clock().time().hour();
    case Member::Minute:
        return m_clock().time().minute();
    case Member::Second:
        return m_clock().time().second();
    case Member::ShowProgress:
        return m_showProgress;
    case Member::ReportType:
        return m_reportType;
    case Member::PictureNumber:
        return m_pictureNumber;
    case Member::RecordType:
        return m_recordType;
    case Member::OutboundStream:
        return m_outboundStream;
    case Member::InboundStream:
        return m_inboundStream;
    default:
        throw WizardError(QStringLiteral("ККМ: «%1» нельзя прочитать как свойство").arg(memberName(member)));
    }
}

void VirtualRegister::write(Member member, const QVariant &value)
{
    switch (member) {
    case Member::ValuePurpose:
        m_valuePurpose = integerArgument(member, value);
        return;
    case Member::Value:
        m_value = doubleArgument(member, value);
        return;
    case Member::CaptionPurpose:
        m_captionPurpose = integerArgument(member, value);
        return;
    case Member::Caption:
        m_caption = textArgument(member, value);
        return;
    case Member::Mode:
        m_mode = integerArgument(member, value);
        return;
    case Member::CaptionTable:
        m_captionTable = integerArgument(member, value);
        return;
    case Member::ShowProgress:
        m_showProgress = boolArgument(member, value);
        return;
    case Member::ReportType:
        m_reportType = integerArgument(member, value);
        return;
    case Member::PictureNumber:
        m_pictureNumber = integerArgument(member, value);
        return;
    case Member::RecordType:
        m_recordType = integerArgument(member, value);
        return;
    case Member::OutboundStream:
        m_outboundStream = textArgument(member, value);
        return;
    default:
        throw WizardError(QStringLiteral("ККМ: свойству «%1» нельзя присвоить значение").arg(memberName(member)));
    }
}

int VirtualRegister::call(Member member)
{
    if (const ForcedAnswer *rule = forcedAnswer(member)) {
        answer(rule->code);
        if (!rule->described)
            m_resultDescription.clear();
        return rule->code;
    }
    return perform(member);
}

int VirtualRegister::perform(Member member)
{
    switch (member) {
    case Member::GetValue:
        return getValue();
    case Member::SetValue:
        return setValue();
    case Member::GetCaption:
        return getCaption();
    case Member::SetCaption:
        return setCaption();
    case Member::SetMode:
        m_currentMode = m_mode;
        return answer(RegisterCode::Ok);
    case Member::ResetMode:
        m_currentMode = 0;
        return answer(RegisterCode::Ok);
    case Member::PrintHeader:
        return printLines(FirstClisheLine, LastClisheLine);
    case Member::PrintFooter:
        return printFooter();
    case Member::GetStatusPictureArray:
        m_pictureNumber = int(m_profile.pictures.size());
        return answer(RegisterCode::Ok);
    case Member::BeginReport:
        return beginReport();
    case Member::GetRecord:
        return getRecord();
    case Member::EndReport:
        return endReport();
    case Member::ClearOutput:
        closeTransfer();
        return answer(RegisterCode::Ok);
    case Member::ClearPictureArray:
        return clearPictureArray();
    case Member::BeginAdd:
        return beginAdd();
    case Member::SetRecord:
        return setRecord();
    case Member::EndAdd:
        m_adding = false;
        return answer(RegisterCode::Ok);
    default:
        throw WizardError(QStringLiteral("ККМ: «%1» не является методом").arg(memberName(member)));
    }
}

const ForcedAnswer *VirtualRegister::forcedAnswer(Member member) const
{
    const PurposeKind kind = memberInfo(member).purpose;
    const int purpose = kind == PurposeKind::Caption ? m_captionPurpose : m_valuePurpose;
    const auto &rules = m_profile.forcedAnswers;
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule)
        if (rule->member == member && (rule->purposes.isEmpty() || rule->purposes.contains(purpose)))
            return &*rule;
    return nullptr;
}

int VirtualRegister::answer(int code, const QString &description)
{
    m_resultCode = code;
    m_resultDescription = description.isEmpty() ? describeResult(code) : description;
    return code;
}

// ---------------------------------------------------------------- settings

int VirtualRegister::getValue()
{
    const auto stored = m_profile.values.find(m_valuePurpose);
    if (stored == m_profile.values.end())
        return answer(RegisterCode::MissingSetting);
    m_value = stored->second;
    return answer(RegisterCode::Ok);
}

int VirtualRegister::setValue()
{
    const auto stored = m_profile.values.find(m_valuePurpose);
    if (stored == m_profile.values.end())
        return answer(RegisterCode::MissingSetting);
    if (m_profile.readOnlyValues.contains(m_valuePurpose))
        return answer(RegisterCode::ReadOnly);
    if (!std::isfinite(m_value))
        return answer(RegisterCode::InvalidValue);
    stored->second = m_value;
    return answer(RegisterCode::Ok);
}

int VirtualRegister::getCaption()
{
    if (m_profile.unavailableCaptions.contains(m_captionPurpose))
        return answer(RegisterCode::Unavailable);
    const auto stored = m_profile.captions.find(m_captionPurpose);
    if (stored == m_profile.captions.end())
        return answer(RegisterCode::MissingSetting);
    m_caption = stored->second;
    return answer(RegisterCode::Ok);
}

// The register keeps one byte per character: a character outside its code
// page is stored as '?', and a text beyond the limit is refused, never cut.
int VirtualRegister::setCaption()
{
    const auto stored = m_profile.captions.find(m_captionPurpose);
    if (stored == m_profile.captions.end())
        return answer(RegisterCode::MissingSetting);
    if (m_profile.readOnlyCaptions.contains(m_captionPurpose))
        return answer(RegisterCode::ReadOnly);
    QString text;
    wideToAnsi(m_caption, text);
    const int limit = m_profile.captionLength(m_captionPurpose);
    if (text.size() > limit)
        return answer(RegisterCode::TextTooLong,
            QStringLiteral("Длина строки (%1 симв.) превышает допустимую для строки %2 (%3 симв.)")
                .arg(text.size())
                .arg(m_captionPurpose)
                .arg(limit));
    stored->second = text;
    return answer(RegisterCode::Ok);
}

// ---------------------------------------------------------------- test prints

int VirtualRegister::printLines(int first, int last)
{
    for (int purpose = first; purpose <= last; ++purpose) {
        const auto line = m_profile.captions.find(purpose);
        if (line == m_profile.captions.end() || m_profile.unavailableCaptions.contains(purpose))
            continue;
        m_paperTape.append(line->second);
        if (m_paperTapeSink)
            m_paperTapeSink(line->second);
    }
    return answer(RegisterCode::Ok);
}

int VirtualRegister::printFooter()
{
    if (m_currentMode != FooterMode)
        return answer(RegisterCode::WrongMode);
    return printLines(FirstAdvertisingLine, LastAdvertisingLine);
}

// ---------------------------------------------------------------- pictures

int VirtualRegister::beginReport()
{
    if (m_report)
        return answer(RegisterCode::WrongSequence);
    if (m_reportType != PictureReportType)
        return answer(RegisterCode::WrongReportType);
    if (m_pictureNumber < 1 || m_pictureNumber > m_profile.pictures.size())
        return answer(
            RegisterCode::NoSuchPicture, QStringLiteral("Картинка с номером %1 отсутствует").arg(m_pictureNumber));
    m_report = OpenReport{size_t(m_pictureNumber - 1), 0};
    return answer(RegisterCode::Ok);
}

int VirtualRegister::getRecord()
{
    if (!m_report)
        return answer(RegisterCode::WrongSequence);
    const qsizetype picture = qsizetype(m_report->picture);
    if (m_report->nextRecord >= m_profile.pictures.recordCount(picture))
        return answer(RegisterCode::NoMoreRecords);
    m_inboundStream = m_profile.pictures.record(picture, m_report->nextRecord++);
    return answer(RegisterCode::Ok);
}

int VirtualRegister::endReport()
{
    if (!m_report)
        return answer(RegisterCode::WrongSequence);
    m_report.reset();
    return answer(RegisterCode::Ok);
}

int VirtualRegister::clearPictureArray()
{
    closeTransfer();
    m_profile.pictures.clear();
    return answer(RegisterCode::Ok);
}

int VirtualRegister::beginAdd()
{
    if (m_adding)
        return answer(RegisterCode::WrongSequence);
    if (m_recordType != PictureRecordType)
        return answer(RegisterCode::WrongRecordType);
    m_adding = true;
    m_addedRecord = false;
    return answer(RegisterCode::Ok);
}

// Records are kept as they arrive; a picture exists from its first record on.
int VirtualRegister::setRecord()
{
    if (!m_adding)
        return answer(RegisterCode::WrongSequence);
    if (!m_profile.takesPictureRecord(m_outboundStream))
        return answer(RegisterCode::InvalidRecord);
    if (!m_addedRecord)
        m_profile.pictures.addPicture();
    m_addedRecord = true;
    m_profile.pictures.addRecord(m_outboundStream);
    return answer(RegisterCode::Ok);
}

void VirtualRegister::closeTransfer()
{
    m_report.reset();
    m_adding = false;
}

// ---------------------------------------------------------------- test access

void VirtualRegister::saveState(const QString &path) const
{
    m_profile.save(path, m_clock());
}

void VirtualRegister::forceAnswer(const QString &method, int code)
{
    const std::optional<Member> member = findMember(method);
    if (!member || !memberInfo(*member).method)
        throw WizardError(QStringLiteral("ККМ: «%1» не является методом").arg(method));
    m_profile.forceAnswer(ForcedAnswer{*member, {}, code});
}

void VirtualRegister::forceAnswer(const QString &method, int purpose, int code)
{
    const std::optional<Member> member = findMember(method);
    if (!member || !memberInfo(*member).method || memberInfo(*member).purpose == PurposeKind::None)
        throw WizardError(
            QStringLiteral("ККМ: «%1» не является методом, выбирающим параметр по назначению").arg(method));
    m_profile.forceAnswer(ForcedAnswer{*member, PurposeSet{{purpose, purpose}}, code});
}

void VirtualRegister::clearForcedAnswers()
{
    m_profile.forcedAnswers.clear();
}

void VirtualRegister::answerProperty(const QString &property, const QVariant &answer)
{
    const std::optional<Member> member = findMember(property);
    if (!member || !memberInfo(*member).readable)
        throw WizardError(QStringLiteral("ККМ: «%1» не является читаемым свойством").arg(property));
    m_propertyAnswers[*member] = answer;
}

void VirtualRegister::removeMember(const QString &name)
{
    const std::optional<Member> member = findMember(name);
    if (!member)
        throw WizardError(QStringLiteral("ККМ: нет члена «%1»").arg(name));
    m_removed.push_back(*member);
}

bool VirtualRegister::isPasswordCaption(int purpose) const
{
    return purpose == AccessPasswordCaption ||
        (purpose >= FirstCashierPasswordCaption && purpose <= LastCashierPasswordCaption);
}

void VirtualRegister::record(JournalEntry entry)
{
    if (m_journalSink)
        m_journalSink(entry);
    if (m_journalKept)
        m_journal.push_back(std::move(entry));
}
