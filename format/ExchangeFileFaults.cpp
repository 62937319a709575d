#include "ExchangeFileFaults.h"

#include "ExchangeFile.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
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
            purpose(section, entry);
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
            purpose(Exchange::SectionCaptions, entry);
            return !m_stopped;
        });
    }

    // A record is the driver's text and its key only places it: of the
    // section, the file itself needs only that its last picture is closed.
    void pictures()
    {
        if (m_stopped)
            return;
        const QString &section = Exchange::SectionPictures;
        std::optional<ExchangeFileReader::Entry> last;
        m_file.forEachEntry(section, [&](const ExchangeFileReader::Entry &entry) {
            last = entry;
            return true;
        });
        if (last && !last->rawValue.isEmpty())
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

    // Any integer is a purpose: the register answers for the ones it lacks.
    void purpose(const QString &section, const ExchangeFileReader::Entry &entry)
    {
        try {
            parseInteger(entry.key);
        } catch (const WizardError &fault) {
            entryFault(section, entry, fault.message());
        }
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
