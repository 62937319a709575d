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

namespace {
// The faults of the file itself are those an import refuses (Exchange::findFaults);
// on top of them come the register's limits and what the model's controls show.
class TChecker {
public:
    TChecker(const TExchangeFileReader &file, const TRegisterProfile &limits) : m_file(file), m_limits(limits) { }

    std::vector<TCheckProblem> &problems() { return m_problems; }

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
        const qsizetype unlisted = m_file.repetitionCount() - qsizetype(m_file.repetitions().size());
        if (unlisted > 0)
            warning(0, {}, {},
                QCoreApplication::translate("TCheckCommand", "ещё %1 повторов ключей и разделов не перечислены")
                    .arg(unlisted));
    }

    void values(const TSettingsCatalogue &catalogue)
    {
        const QString &section = Exchange::SectionValues;
        for (const QString &key : m_file.keys(section)) {
            const std::optional<int> purpose = purposeOf(key, Exchange::LastValuePurpose);
            const std::optional<double> number = numberOf(m_file.value(section, key));
            QString problem;
            if (purpose && number && !catalogue.CanShow(TSettingKind::Value, *purpose, *number, &problem))
                warning(m_file.lineOf(section, key), section, key,
                    placed(catalogue, TSettingKind::Value, *purpose, problem));
        }
    }

    void captions()
    {
        const QString &section = Exchange::SectionCaptions;
        for (const QString &key : m_file.keys(section)) {
            const std::optional<int> purpose = purposeOf(key, Exchange::LastCaptionPurpose);
            if (!purpose)
                continue;
            const QString text = Exchange::captionText(m_file.rawValue(section, key));
            const int limit = m_limits.captionLength(*purpose);
            if (text.size() > limit)
                error(m_file.lineOf(section, key), section, key,
                    QCoreApplication::translate(
                        "TCheckCommand", "текст длиной %1 символов длиннее предела ККМ в %2 символов")
                        .arg(text.size())
                        .arg(limit));
        }
    }

private:
    const TExchangeFileReader &m_file;
    const TRegisterProfile &m_limits;
    std::vector<TCheckProblem> m_problems;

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

bool TCheckReport::HasErrors() const
{
    return std::any_of(Problems.begin(), Problems.end(),
        [](const TCheckProblem &problem) { return problem.Severity == TCheckSeverity::Error; });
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
    report.Problems = std::move(checker.problems());
    std::stable_sort(report.Problems.begin(), report.Problems.end(),
        [](const TCheckProblem &one, const TCheckProblem &other) { return one.Line < other.Line; });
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
        report = CheckExchangeFile(TExchangeFileReader::fromFile(options.exchangeFile), options.model, limits);
    } catch (const std::exception &fault) {
        print(stderr, errorLine(errorMessage(fault)));
        result.fail(errorMessage(fault), ExitUsage);
        if (options.json)
            printResult(result);
        return ExitUsage;
    }
    const QJsonArray errors = problemsJson(report, TCheckSeverity::Error);
    const QJsonArray warnings = problemsJson(report, TCheckSeverity::Warning);
    result.set(QStringLiteral("model"), report.Model);
    result.set(QStringLiteral("errors"), errors);
    result.set(QStringLiteral("warnings"), warnings);
    if (report.HasErrors())
        result.fail(QCoreApplication::translate("TCheckCommand", "Файл «%1»: ошибок %2, предупреждений %3")
                        .arg(options.exchangeFile)
                        .arg(errors.size())
                        .arg(warnings.size()),
            ExitError);
    if (options.json) {
        printResult(result);
        return result.exitCode();
    }
    QString text;
    for (const TCheckProblem &problem : report.Problems)
        text += problemLine(problem);
    text += QCoreApplication::translate("TCheckCommand", "%1: модель %2, ошибок %3, предупреждений %4\n")
                .arg(TextForOutput(options.exchangeFile))
                .arg(report.Model)
                .arg(errors.size())
                .arg(warnings.size());
    print(stdout, text);
    return result.exitCode();
}
