#include "CheckCommand.h"

#include "CommandResult.h"
#include "ExchangeFile.h"
#include "ExchangeFileFaults.h"
#include "HvtStrUtils.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {
static_assert(TExchangeFileReader::ListedFaults >= ListedCheckProblems &&
        TExchangeFileReader::MaxListedRepetitions >= ListedCheckProblems,
    "what the reader keeps holds every fault, lossy line and repetition the check lists");

// Counts every problem and keeps the ListedCheckProblems that come first in
// line order (a problem found earlier first on the same line), however many
// the file holds.
class TCheckProblems {
public:
    void push_back(TCheckProblem &&problem)
    {
        ++(problem.Severity == TCheckSeverity::Error ? m_errors : m_warnings);
        TRanked ranked{problem.Line, m_found++, std::move(problem)};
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
    void countUnlisted(TCheckSeverity severity, qsizetype count)
    {
        (severity == TCheckSeverity::Error ? m_errors : m_warnings) += count;
    }

    void moveInto(TCheckReport &report)
    {
        std::sort_heap(m_kept.begin(), m_kept.end(), comesFirst);
        report.Problems.clear();
        report.Problems.reserve(m_kept.size());
        for (TRanked &ranked : m_kept)
            report.Problems.push_back(std::move(ranked.Problem));
        m_kept.clear();
        report.Errors = m_errors;
        report.Warnings = m_warnings;
    }

private:
    struct TRanked {
        qsizetype Line;
        qsizetype Found;
        TCheckProblem Problem;
    };
    // A heap whose top is the problem listed last.
    std::vector<TRanked> m_kept;
    qsizetype m_found = 0;
    qsizetype m_errors = 0;
    qsizetype m_warnings = 0;

    static bool comesFirst(const TRanked &one, const TRanked &other)
    {
        return std::tie(one.Line, one.Found) < std::tie(other.Line, other.Found);
    }
};

// The faults of the file itself are those an import refuses (Exchange::findFaults);
// on top of them come the register's limits and what the model's controls show.
class TChecker {
public:
    TChecker(const TExchangeFileReader &file, const TRegisterProfile &limits) : m_file(file), m_limits(limits) { }

    TCheckProblems &problems() { return m_problems; }

    void faults()
    {
        Exchange::findFaults(m_file, [this](const Exchange::TFileFault &fault) {
            error(fault.Line, fault.Section, fault.Key, fault.Message);
            return true;
        });
    }

    void readingNotes()
    {
        for (const auto &lossy : m_file.lossyLines())
            warning(lossy.Line, {}, {}, lossy.Text);
        for (const auto &repeated : m_file.repetitions())
            repetition(repeated);
    }

    void values(const TSettingsCatalogue &catalogue)
    {
        const QString &section = Exchange::SectionValues;
        m_file.forEachEntry(section, [&](const TExchangeFileReader::TEntry &entry) {
            const std::optional<int> purpose = purposeOf(entry.Key, Exchange::LastValuePurpose);
            const std::optional<double> number = numberOf(entry.value());
            QString problem;
            if (purpose && number && !catalogue.CanShow(TSettingKind::Value, *purpose, *number, &problem))
                warning(entry.Line, section, entry.Key, placed(catalogue, TSettingKind::Value, *purpose, problem));
            return true;
        });
    }

    void captions()
    {
        const QString &section = Exchange::SectionCaptions;
        m_file.forEachEntry(section, [&](const TExchangeFileReader::TEntry &entry) {
            const std::optional<int> purpose = purposeOf(entry.Key, Exchange::LastCaptionPurpose);
            if (!purpose)
                return true;
            const QString text = Exchange::captionText(entry.RawValue);
            const int limit = m_limits.captionLength(*purpose);
            if (text.size() > limit)
                error(entry.Line, section, entry.Key,
                    QCoreApplication::translate(
                        "TCheckCommand", "текст длиной %1 символов длиннее предела ККМ в %2 символов")
                        .arg(text.size())
                        .arg(limit));
            return true;
        });
    }

private:
    const TExchangeFileReader &m_file;
    const TRegisterProfile &m_limits;
    TCheckProblems m_problems;

    void error(qsizetype line, const QString &section, const QString &key, const QString &message)
    {
        m_problems.push_back({TCheckSeverity::Error, line, section, key, message});
    }

    void warning(qsizetype line, const QString &section, const QString &key, const QString &message)
    {
        m_problems.push_back({TCheckSeverity::Warning, line, section, key, message});
    }

    void repetition(const TExchangeFileReader::TRepetition &repeated)
    {
        if (repeated.IsHeader)
            warning(repeated.Line, {}, {},
                QCoreApplication::translate(
                    "TCheckCommand", "раздел [%1] уже начат в строке %2; записи отсюда продолжают его")
                    .arg(repeated.Section)
                    .arg(repeated.FirstLine));
        else
            warning(repeated.Line, repeated.Section, repeated.Key,
                QCoreApplication::translate(
                    "TCheckCommand", "ключ уже задан в строке %1 этого раздела; действует первое значение")
                    .arg(repeated.FirstLine));
    }

    // The purpose of a key, none for a key the faults already name.
    static std::optional<int> purposeOf(const QString &key, int lastPurpose)
    {
        try {
            const int purpose = ParseInteger(key);
            return purpose >= 0 && purpose <= lastPurpose ? std::optional<int>(purpose) : std::nullopt;
        } catch (const EWizardError &) {
            return std::nullopt;
        }
    }

    static std::optional<double> numberOf(const QString &text)
    {
        try {
            return ParseFileNumber(text);
        } catch (const EWizardError &) {
            return std::nullopt;
        }
    }

    static QString placed(const TSettingsCatalogue &catalogue, TSettingKind kind, int purpose, const QString &problem)
    {
        const TCatalogueEntry *entry = catalogue.Find(kind, purpose);
        return entry ? TSettingsCatalogue::Place(*entry) + QStringLiteral(": ") + problem : problem;
    }
};

int modelOf(const TExchangeFileReader &file, std::optional<int> model, const TRegisterProfile &limits)
{
    if (model)
        return *model;
    bool isNumber = false;
    const int named = file.value(Exchange::SectionECR, QStringLiteral("ModelNumber")).toInt(&isNumber);
    return isNumber ? named : limits.identity.model;
}

QString problemLine(const TCheckProblem &problem)
{
    const QString severity = problem.Severity == TCheckSeverity::Error
        ? QCoreApplication::translate("TCheckCommand", "ошибка")
        : QCoreApplication::translate("TCheckCommand", "предупреждение");
    QString where = problem.Line > 0 ? QCoreApplication::translate("TCheckCommand", "строка %1").arg(problem.Line)
                                     : QCoreApplication::translate("TCheckCommand", "файл");
    if (!problem.Section.isEmpty())
        where += QStringLiteral(", [%1] %2").arg(problem.Section, TextForMessage(problem.Key));
    return TextForOutput(QStringLiteral("%1: %2: %3").arg(where, severity, problem.Message)) + QLatin1Char('\n');
}

QJsonArray problemsJson(const TCheckReport &report, TCheckSeverity severity)
{
    QJsonArray problems;
    for (const TCheckProblem &problem : report.Problems)
        if (problem.Severity == severity)
            problems.append(QJsonObject{{QStringLiteral("line"), qint64(problem.Line)},
                {QStringLiteral("section"), textOrNull(problem.Section)},
                {QStringLiteral("key"), textOrNull(problem.Key)}, {QStringLiteral("message"), problem.Message}});
    return problems;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}

TCheckReport CheckExchangeFile(
    const TExchangeFileReader &file, std::optional<int> Model, const TRegisterProfile &Limits)
{
    TCheckReport report;
    report.Model = modelOf(file, Model, Limits);
    TChecker checker(file, Limits);
    checker.faults();
    checker.readingNotes();
    checker.values(TSettingsCatalogue::ForModel(report.Model));
    checker.captions();
    checker.problems().countUnlisted(TCheckSeverity::Error, file.faultCount() - qsizetype(file.faults().size()));
    checker.problems().countUnlisted(TCheckSeverity::Warning,
        file.lossyLineCount() - qsizetype(file.lossyLines().size()) + file.repetitionCount() -
            qsizetype(file.repetitions().size()));
    checker.problems().moveInto(report);
    return report;
}

int RunCheckCommand(const THostOptions &options)
{
    TCommandResult result(QStringLiteral("check"));
    result.set(QStringLiteral("file"), options.exchangeFile);
    TCheckReport report;
    try {
        const TRegisterProfile limits =
            options.profile.isEmpty() ? TRegisterProfile::builtInDefault() : TRegisterProfile::load(options.profile);
        report = CheckExchangeFile(
            TExchangeFileReader::fromFile(options.exchangeFile, TFaultScan::ListAll), options.model, limits);
    } catch (const std::exception &fault) {
        const QString message = failureMessage(fault, options.exchangeFile);
        print(stderr, errorLine(message));
        result.fail(message, isOutOfMemory(fault) ? ExitError : ExitUsage);
        if (options.json)
            printResult(result);
        return result.exitCode();
    }
    result.set(QStringLiteral("model"), report.Model);
    result.set(QStringLiteral("errors"), problemsJson(report, TCheckSeverity::Error));
    result.set(QStringLiteral("warnings"), problemsJson(report, TCheckSeverity::Warning));
    result.set(QStringLiteral("errorCount"), qint64(report.Errors));
    result.set(QStringLiteral("warningCount"), qint64(report.Warnings));
    result.set(QStringLiteral("unlisted"), qint64(report.Unlisted()));
    if (report.HasErrors())
        result.fail(QCoreApplication::translate("TCheckCommand", "Файл «%1»: ошибок %2, предупреждений %3")
                        .arg(options.exchangeFile)
                        .arg(report.Errors)
                        .arg(report.Warnings),
            ExitError);
    if (options.json) {
        printResult(result);
        return result.exitCode();
    }
    QString text;
    for (const TCheckProblem &problem : report.Problems)
        text += problemLine(problem);
    if (report.Unlisted() > 0)
        text +=
            QCoreApplication::translate("TCheckCommand", "… и ещё ошибок и предупреждений: %1 (показаны первые %2)\n")
                .arg(report.Unlisted())
                .arg(ListedCheckProblems);
    text += QCoreApplication::translate("TCheckCommand", "%1: модель %2, ошибок %3, предупреждений %4\n")
                .arg(TextForOutput(options.exchangeFile))
                .arg(report.Model)
                .arg(report.Errors)
                .arg(report.Warnings);
    print(stdout, text);
    return result.exitCode();
}
