#include "CheckCommand.h"

#include "CommandResult.h"
#include "ExchangeFile.h"
#include "HvtStrUtils.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <algorithm>
#include <cstdio>

namespace {
// The purposes an export writes: values 0 to 346, captions 0 to 302.
constexpr int LastValuePurpose = 346;
constexpr int LastCaptionPurpose = 302;

class TChecker {
public:
    TChecker(const TExchangeFileReader &file, const TRegisterProfile &limits) : m_file(file), m_limits(limits) { }

    std::vector<TCheckProblem> &problems() { return m_problems; }

    void structure()
    {
        for (const auto &fault : m_file.faults())
            error(fault.Line, {}, {}, fault.Text);
        for (const auto &lossy : m_file.lossyLines())
            error(lossy.Line, {}, {}, lossy.Text);
        if (!m_file.hasSection(Exchange::SectionECR) && !m_file.hasSection(Exchange::SectionValues) &&
            !m_file.hasSection(Exchange::SectionCaptions) && !m_file.hasSection(Exchange::SectionPictures))
            error(0, {}, {},
                QCoreApplication::translate(
                    "TCheckCommand", "в файле нет ни одного из разделов [ECR], [Values], [Captions], [Pictures]"));
    }

    void values(const TSettingsCatalogue &catalogue)
    {
        const QString &section = Exchange::SectionValues;
        for (const QString &key : m_file.keys(section)) {
            const std::optional<int> purpose = purposeOf(section, key, LastValuePurpose);
            double number = 0;
            try {
                number = ParseFileNumber(m_file.value(section, key));
            } catch (const EWizardError &fault) {
                error(m_file.lineOf(section, key), section, key, fault.message());
                continue;
            }
            QString problem;
            if (purpose && !catalogue.CanShow(TSettingKind::Value, *purpose, number, &problem))
                warning(m_file.lineOf(section, key), section, key,
                    placed(catalogue, TSettingKind::Value, *purpose, problem));
        }
    }

    void captions()
    {
        const QString &section = Exchange::SectionCaptions;
        for (const QString &key : m_file.keys(section)) {
            const std::optional<int> purpose = purposeOf(section, key, LastCaptionPurpose);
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

    void pictures()
    {
        const QString &section = Exchange::SectionPictures;
        const QStringList keys = m_file.keys(section);
        bool pictureOpen = false;
        for (const QString &key : keys) {
            const qsizetype line = m_file.lineOf(section, key);
            const QString record = m_file.value(section, key);
            bool isNumber = false;
            if (key.toInt(&isNumber) < 1 || !isNumber)
                error(line, section, key,
                    QCoreApplication::translate("TCheckCommand", "ключ картинки должен быть целым числом от 1"));
            if (!record.isEmpty() && !isPictureRecord(record))
                error(line, section, key,
                    QCoreApplication::translate(
                        "TCheckCommand", "запись картинки должна быть чётным числом шестнадцатеричных цифр"));
            pictureOpen = !record.isEmpty();
        }
        if (pictureOpen)
            error(m_file.lineOf(section, keys.back()), section, keys.back(),
                QCoreApplication::translate("TCheckCommand", "картинка не завершена пустой записью"));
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

    std::optional<int> purposeOf(const QString &section, const QString &key, int lastPurpose)
    {
        int purpose = 0;
        try {
            purpose = ParseInteger(key);
        } catch (const EWizardError &fault) {
            error(m_file.lineOf(section, key), section, key, fault.message());
            return std::nullopt;
        }
        if (purpose < 0 || purpose > lastPurpose) {
            error(m_file.lineOf(section, key), section, key,
                QCoreApplication::translate(
                    "TCheckCommand", "номер настройки %1 вне пределов 0…%2, которые пишет выгрузка")
                    .arg(purpose)
                    .arg(lastPurpose));
            return std::nullopt;
        }
        return purpose;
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
    checker.structure();
    checker.values(TSettingsCatalogue::ForModel(report.Model));
    checker.captions();
    checker.pictures();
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
