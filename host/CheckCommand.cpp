#include "CheckCommand.h"

#include "CommandResult.h"
#include "Console.h"
#include "ExchangeFile.h"
#include "ExchangeFileFaults.h"
#include "ProfileLookup.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <algorithm>
#include <tuple>

namespace {
static_assert(ExchangeFileReader::ListedFaults >= ListedCheckProblems &&
        ExchangeFileReader::MaxListedRepetitions >= ListedCheckProblems,
    "what the reader keeps holds every fault, lossy line and repetition the check lists");

// Counts every problem and keeps the ListedCheckProblems that come first in
// line order (a problem found earlier first on the same line), however many
// the file holds.
class CheckProblems {
public:
    void push_back(CheckProblem &&problem)
    {
        ++(problem.severity == CheckSeverity::Error ? m_errors : m_warnings);
        Ranked ranked{problem.line, m_found++, std::move(problem)};
        if (qsizetype(m_kept.size()) == ListedCheckProblems) {
            if (!comesFirst(ranked, m_kept.front()))
                return;
            std::pop_heap(m_kept.begin(), m_kept.end(), comesFirst);
            m_kept.pop_back();
        }
        m_kept.push_back(std::move(ranked));
        std::push_heap(m_kept.begin(), m_kept.end(), comesFirst);
    }
    // Faults, lossy lines and repetitions the file's reader counted without
    // keeping them: each comes after the ListedCheckProblems of its kind that
    // it kept, so none of them is among the listed.
    void countUnlisted(CheckSeverity severity, qsizetype count)
    {
        (severity == CheckSeverity::Error ? m_errors : m_warnings) += count;
    }

    void moveInto(CheckReport &report)
    {
        std::sort_heap(m_kept.begin(), m_kept.end(), comesFirst);
        report.problems.clear();
        report.problems.reserve(m_kept.size());
        for (Ranked &ranked : m_kept)
            report.problems.push_back(std::move(ranked.problem));
        m_kept.clear();
        report.errors = m_errors;
        report.warnings = m_warnings;
    }

private:
    struct Ranked {
        qsizetype line;
        qsizetype found;
        CheckProblem problem;
    };
    // A heap whose top is the problem listed last.
    std::vector<Ranked> m_kept;
    qsizetype m_found = 0;
    qsizetype m_errors = 0;
    qsizetype m_warnings = 0;

    static bool comesFirst(const Ranked &one, const Ranked &other)
    {
        return std::tie(one.line, one.found) < std::tie(other.line, other.found);
    }
};

// The faults of the file itself are those an import refuses (Exchange::findFaults);
// on top of them come the register's limits and what the model's controls show.
class Checker {
public:
    Checker(const ExchangeFileReader &file, const RegisterProfile &limits) : m_file(file), m_limits(limits) { }

    CheckProblems &problems() { return m_problems; }

    void faults()
    {
        Exchange::findFaults(m_file, [this](const Exchange::FileFault &fault) {
            error(fault.line, fault.section, fault.key, fault.message);
            return true;
        });
    }

    void readingNotes()
    {
        for (const auto &lossy : m_file.lossyLines())
            warning(lossy.line, {}, {}, lossy.text);
        for (const auto &repeated : m_file.repetitions())
            repetition(repeated);
    }

    void values(const SettingsCatalogue &catalogue)
    {
        const QString &section = Exchange::SectionValues;
        m_file.forEachEntry(section, [&](const ExchangeFileReader::Entry &entry) {
            const std::optional<int> purpose = exportedPurpose(section, entry, Exchange::LastValuePurpose);
            const std::optional<double> number = numberOf(entry.value());
            QString problem;
            if (purpose && number && !catalogue.canShow(SettingKind::Value, *purpose, *number, &problem))
                warning(entry.line, section, entry.key, placed(catalogue, SettingKind::Value, *purpose, problem));
            return true;
        });
    }

    void captions()
    {
        const QString &section = Exchange::SectionCaptions;
        m_file.forEachEntry(section, [&](const ExchangeFileReader::Entry &entry) {
            const std::optional<int> purpose = exportedPurpose(section, entry, Exchange::LastCaptionPurpose);
            if (!purpose)
                return true;
            const QString text = Exchange::captionText(entry.rawValue);
            const int limit = m_limits.captionLength(*purpose);
            if (text.size() > limit)
                error(entry.line, section, entry.key,
                    QCoreApplication::translate(
                        "CheckCommand", "текст длиной %1 символов длиннее предела ККМ в %2 символов")
                        .arg(text.size())
                        .arg(limit));
            return true;
        });
    }

private:
    const ExchangeFileReader &m_file;
    const RegisterProfile &m_limits;
    CheckProblems m_problems;

    void error(qsizetype line, const QString &section, const QString &key, const QString &message)
    {
        m_problems.push_back({CheckSeverity::Error, line, section, key, message});
    }

    void warning(qsizetype line, const QString &section, const QString &key, const QString &message)
    {
        m_problems.push_back({CheckSeverity::Warning, line, section, key, message});
    }

    void repetition(const ExchangeFileReader::Repetition &repeated)
    {
        if (repeated.isHeader)
            warning(repeated.line, {}, {},
                QCoreApplication::translate(
                    "CheckCommand", "раздел [%1] уже начат в строке %2; записи отсюда продолжают его")
                    .arg(repeated.section)
                    .arg(repeated.firstLine));
        else
            warning(repeated.line, repeated.section, repeated.key,
                QCoreApplication::translate(
                    "CheckCommand", "ключ уже задан в строке %1 этого раздела; действует первое значение")
                    .arg(repeated.firstLine));
    }

    // The purpose of a key among those an export writes; none for a key the
    // faults already name, and for a purpose beyond them, which is warned of:
    // the import writes it, and the register answers for it.
    std::optional<int> exportedPurpose(const QString &section, const ExchangeFileReader::Entry &entry, int lastPurpose)
    {
        int purpose = 0;
        try {
            purpose = parseInteger(entry.key);
        } catch (const WizardError &) {
            return std::nullopt;
        }
        if (purpose >= 0 && purpose <= lastPurpose)
            return purpose;
        warning(entry.line, section, entry.key,
            QCoreApplication::translate("CheckCommand",
                "номер настройки %1 вне пределов 0…%2, которые пишет выгрузка: импорт передаст его ККМ, "
                "а ККМ без такой настройки его пропустит")
                .arg(purpose)
                .arg(lastPurpose));
        return std::nullopt;
    }

    static std::optional<double> numberOf(const QString &text)
    {
        try {
            return parseFileNumber(text);
        } catch (const WizardError &) {
            return std::nullopt;
        }
    }

    static QString placed(const SettingsCatalogue &catalogue, SettingKind kind, int purpose, const QString &problem)
    {
        const CatalogueEntry *entry = catalogue.find(kind, purpose);
        return entry ? SettingsCatalogue::place(*entry) + QStringLiteral(": ") + problem : problem;
    }
};

int modelOf(const ExchangeFileReader &file, std::optional<int> model, const RegisterProfile &limits)
{
    if (model)
        return *model;
    bool isNumber = false;
    const int named = file.value(Exchange::SectionECR, QStringLiteral("ModelNumber")).toInt(&isNumber);
    return isNumber ? named : limits.identity.model;
}

QString problemLine(const CheckProblem &problem)
{
    const QString severity = problem.severity == CheckSeverity::Error
        ? QCoreApplication::translate("CheckCommand", "ошибка")
        : QCoreApplication::translate("CheckCommand", "предупреждение");
    QString where = problem.line > 0 ? QCoreApplication::translate("CheckCommand", "строка %1").arg(problem.line)
                                     : QCoreApplication::translate("CheckCommand", "файл");
    if (!problem.section.isEmpty())
        where += QStringLiteral(", [%1] %2").arg(problem.section, textForMessage(problem.key));
    return textForOutput(QStringLiteral("%1: %2: %3").arg(where, severity, problem.message)) + QLatin1Char('\n');
}

QJsonArray problemsJson(const CheckReport &report, CheckSeverity severity)
{
    QJsonArray problems;
    for (const CheckProblem &problem : report.problems)
        if (problem.severity == severity)
            problems.append(QJsonObject{{QStringLiteral("line"), qint64(problem.line)},
                {QStringLiteral("section"), textOrNull(problem.section)},
                {QStringLiteral("key"), textOrNull(problem.key)}, {QStringLiteral("message"), problem.message}});
    return problems;
}

}

CheckReport checkExchangeFile(const ExchangeFileReader &file, std::optional<int> model, const RegisterProfile &limits)
{
    CheckReport report;
    report.model = modelOf(file, model, limits);
    Checker checker(file, limits);
    checker.faults();
    checker.readingNotes();
    checker.values(SettingsCatalogue::forModel(report.model));
    checker.captions();
    checker.problems().countUnlisted(CheckSeverity::Error, file.faultCount() - qsizetype(file.faults().size()));
    checker.problems().countUnlisted(CheckSeverity::Warning,
        file.lossyLineCount() - qsizetype(file.lossyLines().size()) + file.repetitionCount() -
            qsizetype(file.repetitions().size()));
    checker.problems().moveInto(report);
    return report;
}

int runCheckCommand(const HostOptions &options)
{
    CommandResult result(QStringLiteral("check"));
    result.set(QStringLiteral("file"), options.exchangeFile);
    CheckReport report;
    try {
        const RegisterProfile limits = options.profile.isEmpty() ? RegisterProfile::builtInDefault()
                                                                 : RegisterProfile::load(profileFile(options.profile));
        report = checkExchangeFile(
            ExchangeFileReader::fromFile(options.exchangeFile, FaultScan::ListAll), options.model, limits);
    } catch (const std::exception &fault) {
        const QString message = failureMessage(fault, options.exchangeFile);
        Console::printError(errorLine(message));
        result.fail(message, isOutOfMemory(fault) ? ExitError : ExitUsage);
        if (options.json)
            Console::printResult(result);
        return Console::finish(result.exitCode());
    }
    result.set(QStringLiteral("model"), report.model);
    result.set(QStringLiteral("errors"), problemsJson(report, CheckSeverity::Error));
    result.set(QStringLiteral("warnings"), problemsJson(report, CheckSeverity::Warning));
    result.set(QStringLiteral("errorCount"), qint64(report.errors));
    result.set(QStringLiteral("warningCount"), qint64(report.warnings));
    result.set(QStringLiteral("unlisted"), qint64(report.unlisted()));
    if (report.hasErrors())
        result.fail(QCoreApplication::translate("CheckCommand", "Файл «%1»: ошибок %2, предупреждений %3")
                        .arg(options.exchangeFile)
                        .arg(report.errors)
                        .arg(report.warnings),
            ExitError);
    if (options.json) {
        Console::printResult(result);
        return Console::finish(result.exitCode());
    }
    QString text;
    for (const CheckProblem &problem : report.problems)
        text += problemLine(problem);
    if (report.unlisted() > 0)
        text +=
            QCoreApplication::translate("CheckCommand", "… и ещё ошибок и предупреждений: %1 (показаны первые %2)\n")
                .arg(report.unlisted())
                .arg(ListedCheckProblems);
    text += QCoreApplication::translate("CheckCommand", "%1: модель %2, ошибок %3, предупреждений %4\n")
                .arg(textForOutput(options.exchangeFile))
                .arg(report.model)
                .arg(report.errors)
                .arg(report.warnings);
    Console::print(text);
    return Console::finish(result.exitCode());
}
