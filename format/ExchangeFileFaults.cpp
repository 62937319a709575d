#include "ExchangeFileFaults.h"

#include "ExchangeFile.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace {
using Exchange::FileFault;

class FaultWalk {
public:
    FaultWalk(const ExchangeFileReader &file, const Exchange::FaultSink &report) : m_file(file), m_report(report) { }

    void structure()
    {
        for (const auto &fault : m_file.faults()) {
            if (m_stopped)
                return;
            report({fault.line, {}, {}, fault.text});
        }
        for (const QString &section :
            {Exchange::SectionECR, Exchange::SectionValues, Exchange::SectionCaptions, Exchange::SectionPictures})
            if (m_file.hasSection(section))
                return;
        report({0, {}, {},
            QCoreApplication::translate("ExchangeFileFaults",
                "не содержит данных обмена: в нём нет ни одного из разделов [ECR], [Values], [Captions], [Pictures]")});
    }

    void values()
    {
        const QString &section = Exchange::SectionValues;
        m_file.forEachEntry(section, [&](const ExchangeFileReader::Entry &entry) {
            purpose(section, entry, Exchange::LastValuePurpose);
            try {
                parseFileNumber(entry.value());
            } catch (const WizardError &fault) {
                entryFault(section, entry, fault.message());
            }
            return !m_stopped;
        });
    }

    void captions()
    {
        m_file.forEachEntry(Exchange::SectionCaptions, [&](const ExchangeFileReader::Entry &entry) {
            purpose(Exchange::SectionCaptions, entry, Exchange::LastCaptionPurpose);
            return !m_stopped;
        });
    }

    void pictures()
    {
        const QString &section = Exchange::SectionPictures;
        std::optional<ExchangeFileReader::Entry> last;
        m_file.forEachEntry(section, [&](const ExchangeFileReader::Entry &entry) {
            const QString record = entry.value();
            if (pictureKey(entry.key) < 1)
                entryFault(section, entry,
                    QCoreApplication::translate("ExchangeFileFaults", "ключ картинки должен быть целым числом от 1"));
            if (!record.isEmpty() && !isPictureRecord(record))
                entryFault(section, entry,
                    QCoreApplication::translate(
                        "ExchangeFileFaults", "запись картинки должна быть чётным числом шестнадцатеричных цифр"));
            last = entry;
            return !m_stopped;
        });
        if (!m_stopped && last && !last->rawValue.isEmpty())
            entryFault(section, *last,
                QCoreApplication::translate("ExchangeFileFaults", "картинка не завершена пустой записью"));
    }

private:
    const ExchangeFileReader &m_file;
    const Exchange::FaultSink &m_report;
    bool m_stopped = false;

    void report(const FileFault &fault)
    {
        if (!m_stopped)
            m_stopped = !m_report(fault);
    }

    void entryFault(const QString &section, const ExchangeFileReader::Entry &entry, const QString &message)
    {
        report({entry.line, section, entry.key, message});
    }

    void purpose(const QString &section, const ExchangeFileReader::Entry &entry, int lastPurpose)
    {
        int purpose = 0;
        try {
            purpose = parseInteger(entry.key);
        } catch (const WizardError &fault) {
            entryFault(section, entry, fault.message());
            return;
        }
        if (purpose < 0 || purpose > lastPurpose)
            entryFault(section, entry,
                QCoreApplication::translate(
                    "ExchangeFileFaults", "номер настройки %1 вне пределов 0…%2, которые пишет выгрузка")
                    .arg(purpose)
                    .arg(lastPurpose));
    }

    // The key's number; 0 for a key that is no integer.
    static int pictureKey(const QString &key)
    {
        try {
            return parseInteger(key);
        } catch (const WizardError &) {
            return 0;
        }
    }

    static bool isPictureRecord(const QString &record)
    {
        return record.size() % 2 == 0 && std::all_of(record.begin(), record.end(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        });
    }
};
}

void Exchange::findFaults(const ExchangeFileReader &file, const FaultSink &report)
{
    FaultWalk walk(file, report);
    walk.structure();
    walk.values();
    walk.captions();
    walk.pictures();
}
