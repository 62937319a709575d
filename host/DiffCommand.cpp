#include "DiffCommand.h"

#include "CommandResult.h"
#include "Console.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "SnapshotSources.h"
#include "TextConversions.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <algorithm>
#include <map>
#include <set>

namespace {

const QString Absent = QStringLiteral("—");
const QString Arrow = QStringLiteral(" → ");

// One setting whose two sides differ; an empty side is a setting that side lacks.
struct Difference {
    QString section;
    QString key;
    QString place;
    std::optional<QString> before;
    std::optional<QString> after;

    // One line, whatever the texts hold: their control characters are escaped.
    QString line() const
    {
        return textForOutput(place + QStringLiteral(": ") + before.value_or(Absent) + Arrow + after.value_or(Absent)) +
            QLatin1Char('\n');
    }
    QJsonObject toJson() const
    {
        const auto side = [](const std::optional<QString> &text) {
            return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
        };
        return {{QStringLiteral("section"), section}, {QStringLiteral("key"), key}, {QStringLiteral("place"), place},
            {QStringLiteral("before"), side(before)}, {QStringLiteral("after"), side(after)}};
    }
};

// Date and Time tell when the file was made, not what the register holds.
bool isIgnoredIdentity(const QString &key)
{
    return key.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> identityValue(const SettingsSnapshot &snapshot, const QString &key)
{
    for (const auto &[name, value] : snapshot.identity)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return identityText(key, value);
    return std::nullopt;
}

void compareIdentity(
    const SettingsSnapshot &before, const SettingsSnapshot &after, std::vector<Difference> &differences)
{
    QStringList keys;
    for (const SettingsSnapshot *side : {&before, &after})
        for (const auto &[key, value] : side->identity)
            if (!isIgnoredIdentity(key) && !keys.contains(key, Qt::CaseInsensitive))
                keys.append(key);
    for (const QString &key : keys) {
        const std::optional<QString> was = identityValue(before, key);
        const std::optional<QString> is = identityValue(after, key);
        if (was != is)
            differences.push_back({QStringLiteral("ECR"), key,
                QCoreApplication::translate("DiffCommand", "ККМ") + PlaceSeparator + identityLabel(key), was, is});
    }
}

// The catalogue for a side: its own model, else the other side's, else the built-in register's.
const SettingsCatalogue &catalogueFor(const SettingsSnapshot &side, const SettingsSnapshot &other)
{
    const auto builtInModel = [] { return RegisterProfile::builtInDefault().identity.model; };
    const std::optional<int> model = side.model() ? side.model() : other.model();
    return SettingsCatalogue::forModel(model ? *model : builtInModel());
}

struct SettingKey {
    SettingKind kind;
    int purpose;

    auto operator<=>(const SettingKey &) const = default;
};

// A side's setting as the user sees it; none when the side lacks it.
std::optional<QString> shownValue(
    const SettingsSnapshot &side, const SettingsCatalogue &catalogue, const SettingKey &key)
{
    if (key.kind == SettingKind::Value) {
        const auto value = side.values.find(key.purpose);
        if (value == side.values.end())
            return std::nullopt;
        return catalogue.printableText(key.kind, key.purpose, value->second.text);
    }
    const auto caption = side.captions.find(key.purpose);
    if (caption == side.captions.end())
        return std::nullopt;
    return catalogue.printableText(key.kind, key.purpose, caption->second);
}

bool sameSetting(const SettingsSnapshot &before, const SettingsSnapshot &after, const SettingKey &key)
{
    if (key.kind == SettingKind::Value) {
        const auto was = before.values.find(key.purpose);
        const auto is = after.values.find(key.purpose);
        if (was == before.values.end() || is == after.values.end())
            return (was == before.values.end()) == (is == after.values.end());
        return was->second.number == is->second.number;
    }
    const auto was = before.captions.find(key.purpose);
    const auto is = after.captions.find(key.purpose);
    if (was == before.captions.end() || is == after.captions.end())
        return (was == before.captions.end()) == (is == after.captions.end());
    return was->second == is->second;
}

std::vector<SettingKey> differingSettings(const SettingsSnapshot &before, const SettingsSnapshot &after)
{
    std::set<SettingKey> keys;
    for (const SettingsSnapshot *side : {&before, &after}) {
        for (const auto &[purpose, value] : side->values)
            keys.insert({SettingKind::Value, purpose});
        for (const auto &[purpose, text] : side->captions)
            keys.insert({SettingKind::Caption, purpose});
    }
    std::vector<SettingKey> differing;
    for (const SettingKey &key : keys)
        if (!sameSetting(before, after, key))
            differing.push_back(key);
    return differing;
}

// The place as the start of a line "place: before → after", without the label's own colon.
QString placeOf(const SettingsCatalogue &catalogue, const SettingKey &key)
{
    if (const CatalogueEntry *entry = catalogue.find(key.kind, key.purpose)) {
        QString place = SettingsCatalogue::place(*entry);
        while (place.endsWith(QLatin1Char(':')) || place.endsWith(QLatin1Char(' ')))
            place.chop(1);
        return place;
    }
    const QString section = key.kind == SettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions");
    return QStringLiteral("[%1] %2").arg(section).arg(key.purpose);
}

// Where both sides show alike the numbers they hold differently (0.4 and 1
// are both "включено", 1.4 and 1 both "1"), each shown text carries its
// stored number. Passwords are captions, never told apart so.
void tellApartAlike(
    const SettingKey &key, const SettingsSnapshot &before, const SettingsSnapshot &after, Difference &difference)
{
    if (key.kind != SettingKind::Value || !difference.before || difference.before != difference.after)
        return;
    *difference.before += QStringLiteral(" (%1)").arg(before.values.at(key.purpose).text);
    *difference.after += QStringLiteral(" (%1)").arg(after.values.at(key.purpose).text);
}

// The differing settings in the order of the dialog's tabs and controls, as
// the first side's catalogue lists them; purposes it does not list come last.
void compareSettings(
    const SettingsSnapshot &before, const SettingsSnapshot &after, std::vector<Difference> &differences)
{
    const SettingsCatalogue &beforeCatalogue = catalogueFor(before, after);
    const SettingsCatalogue &afterCatalogue = catalogueFor(after, before);
    std::map<SettingKey, size_t> order;
    for (const CatalogueEntry &entry : beforeCatalogue.entries())
        order.emplace(SettingKey{entry.kind, entry.purpose}, order.size());
    std::vector<SettingKey> differing = differingSettings(before, after);
    const auto rank = [&order](const SettingKey &key) {
        const auto found = order.find(key);
        return std::pair(found == order.end() ? order.size() : found->second, key);
    };
    std::stable_sort(differing.begin(), differing.end(),
        [&rank](const SettingKey &one, const SettingKey &other) { return rank(one) < rank(other); });
    for (const SettingKey &key : differing) {
        Difference difference{key.kind == SettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions"),
            QString::number(key.purpose), placeOf(beforeCatalogue, key), shownValue(before, beforeCatalogue, key),
            shownValue(after, afterCatalogue, key)};
        tellApartAlike(key, before, after, difference);
        differences.push_back(std::move(difference));
    }
}

std::optional<QString> picturesText(const SettingsSnapshot &side)
{
    if (!side.pictures)
        return std::nullopt;
    return QCoreApplication::translate("DiffCommand", "%1 шт. (SHA-256 %2)")
        .arg(side.pictures->count)
        .arg(side.pictures->digest());
}

void comparePictures(
    const SettingsSnapshot &before, const SettingsSnapshot &after, std::vector<Difference> &differences)
{
    if (before.pictures == after.pictures)
        return;
    differences.push_back({QStringLiteral("Pictures"), QString(),
        QCoreApplication::translate("DiffCommand", "Картинки"), picturesText(before), picturesText(after)});
}

std::vector<Difference> differencesOf(const SettingsSnapshot &before, const SettingsSnapshot &after)
{
    std::vector<Difference> differences;
    compareIdentity(before, after, differences);
    compareSettings(before, after, differences);
    comparePictures(before, after, differences);
    return differences;
}

void showDifferences(const std::vector<Difference> &differences, const HostOptions &options, CommandResult &result)
{
    QJsonArray list;
    for (const Difference &difference : differences) {
        list.append(difference.toJson());
        if (!options.json)
            Console::print(difference.line());
    }
    result.set(QStringLiteral("equal"), differences.empty());
    result.set(QStringLiteral("differences"), list);
    if (!differences.empty())
        result.finishWith(ExitDiffers);
}

CommandResult startResult(const HostOptions &options)
{
    CommandResult result(QStringLiteral("diff"));
    result.set(QStringLiteral("file"), options.exchangeFile);
    result.set(QStringLiteral("other"), textOrNull(options.otherFile));
    result.set(QStringLiteral("state"), textOrNull(options.state));
    result.set(QStringLiteral("equal"), QJsonValue::Null);
    result.set(QStringLiteral("differences"), QJsonValue::Null);
    return result;
}
}

int runDiffCommand(const HostOptions &options)
{
    CommandResult result = startResult(options);
    try {
        const SettingsSnapshot before = snapshotOfFile(options.exchangeFile);
        const SettingsSnapshot after =
            options.otherFile.isEmpty() ? snapshotOfRegister(options) : snapshotOfFile(options.otherFile);
        showDifferences(differencesOf(before, after), options, result);
    } catch (const std::exception &error) {
        // Exit 1 says that the sides differ: every failure is 2, running out of memory too.
        const QString message = failureMessage(error, options.exchangeFile);
        Console::printError(errorLine(message));
        result.fail(message, ExitUsage);
    }
    if (options.json)
        Console::printResult(result);
    // Exit 1 would say that the sides differ.
    return Console::finish(result.exitCode(), ExitUsage);
}
