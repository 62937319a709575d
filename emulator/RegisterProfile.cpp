#include "RegisterProfile.h"

#include "AtomicFile.h"
#include "ExchangeFile.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

// Resources are initialised by name from the global namespace.
static void initProfileResources()
{
    // Makes the embedded profile available even when it is linked in from a static library, where
    // it would not register by itself.
    Q_INIT_RESOURCE(profiles);
}

namespace {
const QString SectionEmulator = QStringLiteral("Emulator");
const QString KeyCaptionLength = QStringLiteral("CaptionLength");
const QString KeyReadOnlyValues = QStringLiteral("ReadOnlyValues");
const QString KeyReadOnlyCaptions = QStringLiteral("ReadOnlyCaptions");
const QString KeyUnavailableCaptions = QStringLiteral("UnavailableCaptions");
const QString KeyPictureRecords = QStringLiteral("PictureRecords");
const QString PrefixCaptionLength = QStringLiteral("CaptionLength.");
const QString PrefixAnswer = QStringLiteral("Answer.");
const QString PrefixAnswerWithoutDescription = QStringLiteral("AnswerWithoutDescription.");
const QString BuiltInDefaultPath = QStringLiteral(":/profiles/default.xch");

// Only the ASCII digits count; QChar::isDigit would also let digits of other scripts through.
// Empty text is not a number.
bool isDecimalDigits(QStringView text)
{
    return !text.isEmpty() &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A non-negative decimal number without sign; nullopt otherwise.
std::optional<int> parsePurpose(QStringView text)
{
    if (!isDecimalDigits(text))
        return std::nullopt;
    bool ok = false;
    // Digits alone do not guarantee a fit: 2147483648 overflows int and gives nullopt. Leading
    // zeros are accepted, so "07" is 7.
    const int purpose = text.toInt(&ok);
    return ok ? std::optional<int>(purpose) : std::nullopt;
}

class ProfileParser {
public:
    ProfileParser(const QByteArray &bytes, const QString &sourceName, ProfileRole role)
        : m_file(ExchangeFileReader::fromBytes(bytes)), m_source(sourceName), m_role(role)
    {
    }

    RegisterProfile parse()
    {
        if (!m_file.fault().isEmpty())
            throw WizardError(located(m_file.faultLine(), m_file.fault()));
        RegisterProfile profile;
        profile.identity = identity();
        profile.values = values();
        profile.captions = captions();
        readEmulatorSection(profile);
        profile.pictures = pictures(profile);
        return profile;
    }

private:
    ExchangeFileReader m_file;
    QString m_source;
    ProfileRole m_role;

    QString located(qsizetype line, const QString &fault) const
    {
        const QString source = m_role == ProfileRole::State
            ? QCoreApplication::translate("RegisterProfile", "Файл состояния «%1»").arg(m_source)
            : QCoreApplication::translate("RegisterProfile", "Профиль «%1»").arg(m_source);
        if (line > 0)
            return QCoreApplication::translate("RegisterProfile", "%1, строка %2: %3").arg(source).arg(line).arg(fault);
        return QStringLiteral("%1: %2").arg(source, fault);
    }

    [[noreturn]] void fail(const QString &section, const QString &key, const QString &fault) const
    {
        throw WizardError(located(m_file.lineOf(section, key), fault));
    }

    QString text(const QString &section, const QString &key) const { return m_file.value(section, key); }

    int integer(const QString &section, const QString &key) const
    {
        try {
            return parseInteger(text(section, key));
        } catch (const WizardError &error) {
            fail(section, key,
                QCoreApplication::translate("RegisterProfile", "ключ «%1»: %2")
                    .arg(textForMessage(key), error.message()));
        }
    }

    int purposeOf(const QString &section, const QString &key) const
    {
        const std::optional<int> purpose = parsePurpose(key);
        if (!purpose)
            fail(section, key,
                QCoreApplication::translate("RegisterProfile", "ключ «%1» раздела «%2» не является номером назначения")
                    .arg(textForMessage(key), section));
        return *purpose;
    }

    PurposeSet purposeSet(const QString &key, const QString &text) const
    {
        try {
            return PurposeSet::parse(text);
        } catch (const WizardError &error) {
            fail(SectionEmulator, key,
                QCoreApplication::translate("RegisterProfile", "ключ «%1»: %2")
                    .arg(textForMessage(key), error.message()));
        }
    }

    RegisterIdentity identity() const
    {
        const QString &ecr = Exchange::SectionECR;
        if (text(ecr, QStringLiteral("ModelNumber")).isEmpty())
            throw WizardError(located(0,
                QCoreApplication::translate(
                    "RegisterProfile", "нет номера модели (ключ «ModelNumber» раздела «ECR»)")));
        RegisterIdentity identity;
        identity.model = integer(ecr, QStringLiteral("ModelNumber"));
        identity.description = text(ecr, QStringLiteral("ModelDescription"));
        identity.serialNumber = text(ecr, QStringLiteral("SerialNumber"));
        readVersion(identity);
        if (!text(ecr, QStringLiteral("CodePage")).isEmpty())
            identity.codePage = integer(ecr, QStringLiteral("CodePage"));
        identity.fiscal = fiscal();
        return identity;
    }

    // "Version" is the ROM version, a dot and the build number.
    void readVersion(RegisterIdentity &identity) const
    {
        const QString key = QStringLiteral("Version");
        const QString version = text(Exchange::SectionECR, key);
        if (version.isEmpty())
            return;
        const qsizetype dot = version.lastIndexOf(QLatin1Char('.'));
        const std::optional<int> build = dot < 0 ? std::nullopt : parsePurpose(QStringView(version).sliced(dot + 1));
        if (!build)
            fail(Exchange::SectionECR, key,
                QCoreApplication::translate("RegisterProfile", "версия «%1» не оканчивается точкой и номером сборки")
                    .arg(textForMessage(version)));
        identity.romVersion = version.left(dot);
        identity.build = *build;
    }

    bool fiscal() const
    {
        const QString key = QStringLiteral("Fiscal");
        const QString fiscal = text(Exchange::SectionECR, key);
        if (fiscal.isEmpty() || fiscal.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return false;
        if (fiscal.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return true;
        fail(Exchange::SectionECR, key,
            QCoreApplication::translate("RegisterProfile", "признак фискализации «%1» не равен Yes или No")
                .arg(textForMessage(fiscal)));
    }

    template <class Value, class Convert> std::map<int, Value> settings(const QString &section, Convert convert) const
    {
        std::map<int, Value> settings;
        for (const QString &key : m_file.keys(section)) {
            const int purpose = purposeOf(section, key);
            if (!settings.emplace(purpose, convert(key)).second)
                fail(section, key,
                    QCoreApplication::translate("RegisterProfile", "назначение %1 раздела «%2» указано дважды")
                        .arg(purpose)
                        .arg(section));
        }
        return settings;
    }

    std::map<int, double> values() const
    {
        const QString &section = Exchange::SectionValues;
        return settings<double>(section, [&](const QString &key) {
            try {
                return parseFileNumber(text(section, key));
            } catch (const WizardError &error) {
                fail(section, key,
                    QCoreApplication::translate("RegisterProfile", "значение %1: %2")
                        .arg(textForMessage(key), error.message()));
            }
        });
    }

    std::map<int, QString> captions() const
    {
        const QString &section = Exchange::SectionCaptions;
        return settings<QString>(section,
            [&](const QString &key) { return fromCp1251(unescapeControlChars(m_file.rawValue(section, key))); });
    }

    // Records up to an empty entry form one picture; a picture without
    // records is none.
    PictureArray pictures(const RegisterProfile &profile) const
    {
        const QString &section = Exchange::SectionPictures;
        PictureArray pictures;
        bool pictureOpen = false;
        // One walk over the records: a state of many pictures makes no list of their keys.
        m_file.forEachEntry(section, [&](const ExchangeFileReader::Entry &entry) {
            const QString record = entry.value();
            if (record.isEmpty()) {
                pictureOpen = false;
                return true;
            }
            if (!profile.takesPictureRecord(record))
                throw WizardError(located(entry.line,
                    profile.pictureRecordForm.isEmpty()
                        ? QCoreApplication::translate(
                              "RegisterProfile", "запись картинки «%1» не состоит из пар шестнадцатеричных цифр")
                              .arg(textForMessage(record))
                        : QCoreApplication::translate("RegisterProfile", "запись картинки «%1» не имеет вида «%2»")
                              .arg(textForMessage(record), textForMessage(profile.pictureRecordForm))));
            if (!pictureOpen)
                pictures.addPicture();
            pictureOpen = true;
            pictures.addRecord(record);
            return true;
        });
        return pictures;
    }

    void readEmulatorSection(RegisterProfile &profile) const
    {
        for (const QString &key : m_file.keys(SectionEmulator)) {
            const QString value = text(SectionEmulator, key);
            if (key.compare(KeyCaptionLength, Qt::CaseInsensitive) == 0)
                profile.defaultCaptionLength = length(key);
            else if (key.startsWith(PrefixCaptionLength, Qt::CaseInsensitive))
                profile.captionLengths.emplace_back(purposeSet(key, key.mid(PrefixCaptionLength.size())), length(key));
            else if (key.compare(KeyReadOnlyValues, Qt::CaseInsensitive) == 0)
                profile.readOnlyValues = purposeSet(key, value);
            else if (key.compare(KeyReadOnlyCaptions, Qt::CaseInsensitive) == 0)
                profile.readOnlyCaptions = purposeSet(key, value);
            else if (key.compare(KeyUnavailableCaptions, Qt::CaseInsensitive) == 0)
                profile.unavailableCaptions = purposeSet(key, value);
            else if (key.compare(KeyPictureRecords, Qt::CaseInsensitive) == 0)
                profile.pictureRecordForm = recordForm(key, value);
            else if (key.startsWith(PrefixAnswer, Qt::CaseInsensitive))
                profile.forcedAnswers.push_back(forcedAnswer(key, PrefixAnswer));
            else if (key.startsWith(PrefixAnswerWithoutDescription, Qt::CaseInsensitive))
                profile.forcedAnswers.push_back(forcedAnswer(key, PrefixAnswerWithoutDescription));
            else
                fail(SectionEmulator, key,
                    QCoreApplication::translate("RegisterProfile", "неизвестный ключ «%1» раздела «%2»")
                        .arg(textForMessage(key), SectionEmulator));
        }
    }

    QString recordForm(const QString &key, const QString &form) const
    {
        const QRegularExpression expression(form);
        if (form.isEmpty() || !expression.isValid())
            fail(SectionEmulator, key,
                QCoreApplication::translate("RegisterProfile", "«%1» не является регулярным выражением: %2")
                    .arg(textForMessage(form), expression.errorString()));
        return form;
    }

    int length(const QString &key) const
    {
        const int length = integer(SectionEmulator, key);
        if (length < 0)
            fail(SectionEmulator, key,
                QCoreApplication::translate("RegisterProfile", "длина строки %1 меньше нуля").arg(length));
        return length;
    }

    // "<prefix><method>" or "<prefix><method>.<purposes>"; the prefix tells
    // whether the answer comes with its description.
    ForcedAnswer forcedAnswer(const QString &key, const QString &prefix) const
    {
        const QString rule = key.mid(prefix.size());
        const qsizetype dot = rule.indexOf(QLatin1Char('.'));
        const std::optional<Member> member = findMember(rule.left(dot));
        if (!member || !memberInfo(*member).method)
            fail(SectionEmulator, key,
                QCoreApplication::translate("RegisterProfile", "«%1» не является методом ККМ")
                    .arg(textForMessage(rule.left(dot))));
        ForcedAnswer answer;
        answer.member = *member;
        if (dot >= 0) {
            if (memberInfo(*member).purpose == PurposeKind::None)
                fail(SectionEmulator, key,
                    QCoreApplication::translate("RegisterProfile", "метод «%1» не выбирает параметр по назначению")
                        .arg(memberName(*member)));
            answer.purposes = purposeSet(key, rule.mid(dot + 1));
            if (answer.purposes.isEmpty())
                fail(SectionEmulator, key,
                    QCoreApplication::translate("RegisterProfile", "в ключе «%1» не указаны назначения")
                        .arg(textForMessage(key)));
        }
        answer.code = integer(SectionEmulator, key);
        answer.described = prefix == PrefixAnswer;
        return answer;
    }
};

class ProfileWriter {
public:
    ProfileWriter(const RegisterProfile &profile, QIODevice *device) : m_profile(profile), m_file(device) { }

    void write(const QDateTime &when)
    {
        writeIdentity(when);
        for (const auto &[purpose, value] : m_profile.values)
            m_file.writeText(Exchange::SectionValues, QString::number(purpose), formatGeneral(value));
        for (const auto &[purpose, caption] : m_profile.captions)
            m_file.write(
                Exchange::SectionCaptions, QString::number(purpose), '"' + escapeControlChars(toCp1251(caption)) + '"');
        writePictures();
        writeEmulatorSection();
        m_file.checkStatus();
    }

private:
    const RegisterProfile &m_profile;
    ExchangeFileWriter m_file;

    void writeIdentity(const QDateTime &when)
    {
        const RegisterIdentity &identity = m_profile.identity;
        const QString &ecr = Exchange::SectionECR;
        m_file.writeText(ecr, QStringLiteral("ModelNumber"), QString::number(identity.model));
        m_file.writeText(ecr, QStringLiteral("ModelDescription"), identity.description);
        m_file.writeText(ecr, QStringLiteral("SerialNumber"), identity.serialNumber);
        m_file.writeText(
            ecr, QStringLiteral("Version"), QStringLiteral("%1.%2").arg(identity.romVersion).arg(identity.build));
        m_file.writeText(ecr, QStringLiteral("CodePage"), QString::number(identity.codePage));
        m_file.writeText(ecr, QStringLiteral("Fiscal"), identity.fiscal ? QStringLiteral("Yes") : QStringLiteral("No"));
        m_file.writeText(ecr, QStringLiteral("Date"), when.date().toString(QStringLiteral("dd.MM.yyyy")));
        m_file.writeText(ecr, QStringLiteral("Time"), when.time().toString(QStringLiteral("HH:mm:ss")));
    }

    void writePictures()
    {
        const PictureArray &pictures = m_profile.pictures;
        int entry = 0;
        for (qsizetype picture = 0; picture < pictures.size(); ++picture) {
            for (qsizetype record = 0; record < pictures.recordCount(picture); ++record)
                m_file.writeText(Exchange::SectionPictures, QString::number(++entry), pictures.record(picture, record));
            m_file.writeText(Exchange::SectionPictures, QString::number(++entry), QString());
        }
    }

    void writeEmulatorSection()
    {
        m_file.writeText(SectionEmulator, KeyCaptionLength, QString::number(m_profile.defaultCaptionLength));
        for (const auto &[purposes, length] : m_profile.captionLengths)
            m_file.writeText(SectionEmulator, PrefixCaptionLength + purposes.toText(), QString::number(length));
        writeSet(KeyReadOnlyValues, m_profile.readOnlyValues);
        writeSet(KeyReadOnlyCaptions, m_profile.readOnlyCaptions);
        writeSet(KeyUnavailableCaptions, m_profile.unavailableCaptions);
        if (!m_profile.pictureRecordForm.isEmpty())
            m_file.writeText(SectionEmulator, KeyPictureRecords, m_profile.pictureRecordForm);
        for (const ForcedAnswer &answer : m_profile.forcedAnswers) {
            QString key =
                (answer.described ? PrefixAnswer : PrefixAnswerWithoutDescription) + memberName(answer.member);
            if (!answer.purposes.isEmpty())
                key += QLatin1Char('.') + answer.purposes.toText();
            m_file.writeText(SectionEmulator, key, QString::number(answer.code));
        }
    }

    void writeSet(const QString &key, const PurposeSet &purposes)
    {
        if (!purposes.isEmpty())
            m_file.writeText(SectionEmulator, key, purposes.toText());
    }
};
}

// ---------------------------------------------------------------- purpose sets

PurposeSet::PurposeSet(std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto &[first, last] : ranges)
        add(first, last);
}

PurposeSet PurposeSet::parse(const QString &text)
{
    PurposeSet purposes;
    if (text.trimmed().isEmpty())
        return purposes;
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QStringList bounds = item.trimmed().split(QLatin1Char('-'));
        const std::optional<int> first = bounds.size() <= 2 ? parsePurpose(bounds.front()) : std::nullopt;
        const std::optional<int> last = bounds.size() == 2 ? parsePurpose(bounds.back()) : first;
        if (!first || !last || *last < *first)
            throw WizardError(QCoreApplication::translate(
                "RegisterProfile", "«%1» не является списком номеров и диапазонов вида «0-5,121»")
                                  .arg(textForMessage(text)));
        purposes.add(*first, *last);
    }
    return purposes;
}

void PurposeSet::add(int first, int last)
{
    std::pair<int, int> merged{first, last};
    std::vector<std::pair<int, int>> ranges;
    for (const auto &range : m_ranges) {
        const bool apart = qint64(range.second) + 1 < merged.first || qint64(merged.second) + 1 < range.first;
        if (apart) {
            ranges.push_back(range);
        } else {
            merged.first = std::min(merged.first, range.first);
            merged.second = std::max(merged.second, range.second);
        }
    }
    ranges.push_back(merged);
    std::sort(ranges.begin(), ranges.end());
    m_ranges = std::move(ranges);
}

bool PurposeSet::contains(int purpose) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
        [purpose](const auto &range) { return range.first <= purpose && purpose <= range.second; });
}

QString PurposeSet::toText() const
{
    QStringList items;
    for (const auto &[first, last] : m_ranges)
        items.append(first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    return items.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- profile

int RegisterProfile::captionLength(int purpose) const
{
    for (auto limit = captionLengths.rbegin(); limit != captionLengths.rend(); ++limit)
        if (limit->first.contains(purpose))
            return limit->second;
    return defaultCaptionLength;
}

void RegisterProfile::setCaptionLength(const PurposeSet &purposes, int length)
{
    for (auto &limit : captionLengths)
        if (limit.first == purposes) {
            limit.second = length;
            return;
        }
    captionLengths.emplace_back(purposes, length);
}

void RegisterProfile::forceAnswer(const ForcedAnswer &answer)
{
    for (ForcedAnswer &rule : forcedAnswers)
        if (rule.member == answer.member && rule.purposes == answer.purposes) {
            rule = answer;
            return;
        }
    forcedAnswers.push_back(answer);
}

RegisterProfile RegisterProfile::parse(const QByteArray &bytes, const QString &sourceName, ProfileRole role)
{
    return ProfileParser(bytes, sourceName, role).parse();
}

RegisterProfile RegisterProfile::load(const QString &path, ProfileRole role)
{
    const bool state = role == ProfileRole::State;
    const FileAccess::FileContents contents = FileAccess::readFileUpTo(path, Exchange::MaxFileSize);
    if (!contents.openFailure.isEmpty())
        throw WizardError(
            (state ? QCoreApplication::translate("RegisterProfile", "Не удалось открыть файл состояния «%1»: %2")
                   : QCoreApplication::translate("RegisterProfile", "Не удалось открыть профиль «%1»: %2"))
                .arg(path, contents.openFailure));
    if (!contents.readFailure.isEmpty())
        throw WizardError(
            (state ? QCoreApplication::translate("RegisterProfile", "Не удалось прочитать файл состояния «%1»: %2")
                   : QCoreApplication::translate("RegisterProfile", "Не удалось прочитать профиль «%1»: %2"))
                .arg(path, contents.readFailure));
    if (contents.tooLarge)
        throw WizardError((state
                ? QCoreApplication::translate(
                      "RegisterProfile", "Не удалось прочитать файл состояния «%1»: он больше %2 МиБ")
                : QCoreApplication::translate("RegisterProfile", "Не удалось прочитать профиль «%1»: он больше %2 МиБ"))
                              .arg(path)
                              .arg(Exchange::MaxFileSize / (1024 * 1024)));
    return parse(contents.bytes, path, role);
}

QByteArray RegisterProfile::builtInDefaultBytes()
{
    initProfileResources();
    QFile file(BuiltInDefaultPath);
    if (!file.open(QIODevice::ReadOnly))
        throw WizardError(QCoreApplication::translate("RegisterProfile", "Встроенный профиль по умолчанию недоступен"));
    return file.readAll();
}

RegisterProfile RegisterProfile::builtInDefault()
{
    return parse(builtInDefaultBytes(), QStringLiteral("default.xch"));
}

QByteArray RegisterProfile::toBytes(const QDateTime &when) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ProfileWriter(*this, &buffer).write(when);
    return bytes;
}

void RegisterProfile::save(const QString &path, const QDateTime &when) const
{
    writeFileAtomically(path, [&](QIODevice &device) {
        try {
            ProfileWriter(*this, &device).write(when);
        } catch (const WizardError &error) {
            throw WizardError(QCoreApplication::translate("RegisterProfile", "Не удалось записать файл «%1»: %2")
                                  .arg(path, error.message()));
        }
    });
}

bool RegisterProfile::takesPictureRecord(const QString &record) const
{
    if (pictureRecordForm.isEmpty())
        return !record.isEmpty() && record.size() % 2 == 0 && std::all_of(record.begin(), record.end(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        });
    return QRegularExpression(QRegularExpression::anchoredPattern(pictureRecordForm)).match(record).hasMatch() &&
        Exchange::readsBackAsWritten(record, Exchange::textValue(record));
}
