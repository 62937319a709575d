// A register profile: one register's identity, settings, pictures and the
// behaviour of the virtual register, kept as an exchange file plus a section
// "Emulator" of its own.
#pragma once

#include "PictureArray.h"
#include "RegisterMembers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

// Purpose numbers kept as sorted, disjoint ranges; written as "0-5,121".
class PurposeSet {
public:
    PurposeSet() = default;
    PurposeSet(std::initializer_list<std::pair<int, int>> ranges);

    // Throws WizardError for anything but non-negative numbers and ranges
    // separated by commas.
    static PurposeSet parse(const QString &text);

    void add(int first, int last);
    void add(int purpose) { add(purpose, purpose); }
    bool contains(int purpose) const;
    bool isEmpty() const { return m_ranges.empty(); }
    QString toText() const;

    bool operator==(const PurposeSet &) const = default;

private:
    std::vector<std::pair<int, int>> m_ranges;
};

struct RegisterIdentity {
    int model = 0;
    QString description;
    QString serialNumber;
    QString romVersion;
    int build = 0;
    int codePage = 1251;
    bool fiscal = false;

    bool operator==(const RegisterIdentity &) const = default;
};

// Makes a method answer a code: for the given purposes, or for every call
// when the set is empty; with the code's description, or with an empty one.
struct ForcedAnswer {
    Member member = Member::GetValue;
    PurposeSet purposes;
    int code = 0;
    bool described = true;

    bool operator==(const ForcedAnswer &) const = default;
};

// What a file holding a register is to the one who reads it: a profile to
// start from, or the state a run saved.
enum class ProfileRole { Profile, State };

struct RegisterProfile {
    static constexpr int DefaultCaptionLength = 40;

    RegisterIdentity identity;
    std::map<int, double> values;     // value purpose -> value
    std::map<int, QString> captions;  // caption purpose -> text
    PictureArray pictures;            // each picture's records, none empty
    PurposeSet readOnlyValues;        // writes answer -4056
    PurposeSet readOnlyCaptions;
    PurposeSet unavailableCaptions;  // reads answer -3905
    int defaultCaptionLength = DefaultCaptionLength;
    // Length limits for sets of caption purposes; the last set that holds a
    // purpose decides.
    std::vector<std::pair<PurposeSet, int>> captionLengths;
    // The last rule that matches a call decides its answer.
    std::vector<ForcedAnswer> forcedAnswers;
    // The form of a picture record the register takes, as a regular
    // expression a record matches whole; empty for pairs of hexadecimal
    // digits, one line of dots.
    QString pictureRecordForm;

    int captionLength(int purpose) const;
    // Replaces the limit of exactly that set, or adds it.
    void setCaptionLength(const PurposeSet &purposes, int length);
    // Replaces the rule of exactly that member and set, or adds it.
    void forceAnswer(const ForcedAnswer &answer);
    // True when Record has the register's form and its state file keeps it
    // as it is.
    bool takesPictureRecord(const QString &record) const;

    // Throws WizardError naming the source (and line) of the first fault,
    // as a profile or as a state file by the role it plays.
    static RegisterProfile parse(
        const QByteArray &bytes, const QString &sourceName, ProfileRole role = ProfileRole::Profile);
    static RegisterProfile load(const QString &path, ProfileRole role = ProfileRole::Profile);
    // The profile built into the program.
    static RegisterProfile builtInDefault();
    static QByteArray builtInDefaultBytes();

    // The profile as an exchange file; "Date" and "Time" of section "ECR" tell when.
    QByteArray toBytes(const QDateTime &when) const;
    // Replaces the file at path as an export does (see AtomicFile): whole or
    // not at all, owner-only for a new file; throws WizardError naming the file.
    void save(const QString &path, const QDateTime &when) const;

    bool operator==(const RegisterProfile &) const = default;
};
