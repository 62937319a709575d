// A fiscal register behind its driver, as a late-bound automation object:
// settings by purpose number with result codes, modes, test prints onto a
// paper tape, identity and stored pictures, all from a register profile.
#pragma once

#include "DriverAutomation.h"
#include "RegisterProfile.h"
#include "ResultCodes.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// One invocation as the register saw it. Password captions are masked.
struct JournalEntry {
    QString member;  // the name as the caller looked it up
    InvokeKind kind = InvokeKind::Method;
    QVariant put;     // the value put, for a property put
    QVariant answer;  // what the call answered; invalid when it threw
    QString error;    // the exception's message when it threw

    // "put Mode 4", "call SetMode -> 0", "get Caption -> \"text\"".
    QString toText() const;
};

class VirtualRegister : public IAutomation {
public:
    // What the journal shows in place of a password.
    static inline const QString MaskedText = QStringLiteral("***");

    explicit VirtualRegister(RegisterProfile profile);

    int memberId(const QString &name) override;
    // Throws WizardError for an unknown id, a kind the member does not
    // take, or a put of the wrong type.
    QVariant invoke(int memberId, InvokeKind kind, const QVariant &value = QVariant()) override;

    // The register's settings, pictures and behaviour, for direct access.
    RegisterProfile &profile() { return m_profile; }
    const RegisterProfile &profile() const { return m_profile; }
    // Saves the current state as a profile that loads back identically.
    void saveState(const QString &path) const;

    // Makes a method answer a code, for every call or for one purpose.
    // Throws WizardError for a name that is not a method (or takes no purpose).
    void forceAnswer(const QString &method, int code);
    void forceAnswer(const QString &method, int purpose, int code);
    void clearForcedAnswers();
    // Makes a property read answer exactly this (for answers of a wrong type).
    void answerProperty(const QString &property, const QVariant &answer);
    // Makes the register lack a member: its name no longer looks up.
    void removeMember(const QString &name);

    // Every call takes at least this long.
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }
    // The clock behind the date and time members.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    const std::vector<JournalEntry> &journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    // Whether calls are kept in journal(); the sink sees them either way.
    void setJournalKept(bool kept) { m_journalKept = kept; }
    void setJournalSink(std::function<void(const JournalEntry &)> sink) { m_journalSink = std::move(sink); }
    // Sees every member lookup: the name as asked and the number answered (< 0: none).
    void setLookupSink(std::function<void(const QString &name, int id)> sink) { m_lookupSink = std::move(sink); }

    // Every line the test prints put on the paper tape, in order.
    const QStringList &paperTape() const { return m_paperTape; }
    void setPaperTapeSink(std::function<void(const QString &line)> sink) { m_paperTapeSink = std::move(sink); }

    int currentMode() const { return m_currentMode; }
    int captionTable() const { return m_captionTable; }

private:
    struct OpenReport {
        size_t picture = 0;
        qsizetype nextRecord = 0;
    };

    RegisterProfile m_profile;
    std::vector<Member> m_numbered;  // a member's number is its index, given at its first lookup
    std::vector<Member> m_removed;
    std::map<Member, QVariant> m_propertyAnswers;
    std::chrono::milliseconds m_latency{0};
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    std::vector<JournalEntry> m_journal;
    bool m_journalKept = true;
    std::function<void(const JournalEntry &)> m_journalSink;
    std::function<void(const QString &, int)> m_lookupSink;
    QStringList m_paperTape;
    std::function<void(const QString &)> m_paperTapeSink;

    int m_valuePurpose = 0;
    double m_value = 0;
    int m_captionPurpose = 0;
    QString m_caption;
    int m_resultCode = 0;
    QString m_resultDescription = describeResult(RegisterCode::Ok);
    int m_mode = 0;
    int m_currentMode = 0;
    int m_captionTable = 0;
    bool m_showProgress = true;
    int m_reportType = 0;
    int m_pictureNumber = 0;
    int m_recordType = 0;
    QString m_outboundStream;
    QString m_inboundStream;
    std::optional<OpenReport> m_report;
    bool m_adding = false;
    bool m_addedRecord = false;

    int idOf(const QString &name);
    QVariant dispatch(Member member, InvokeKind kind, const QVariant &value);
    QVariant read(Member member) const;
    void write(Member member, const QVariant &value);
    int call(Member member);
    int perform(Member member);
    // The rule that decides a call's answer; none when the call runs as usual.
    const ForcedAnswer *forcedAnswer(Member member) const;
    int answer(int code, const QString &description = QString());

    int getValue();
    int setValue();
    int getCaption();
    int setCaption();
    int printLines(int first, int last);
    int printFooter();
    int beginReport();
    int getRecord();
    int endReport();
    int clearPictureArray();
    int beginAdd();
    int setRecord();
    void closeTransfer();

    bool isPasswordCaption(int purpose) const;
    void record(JournalEntry entry);
};
