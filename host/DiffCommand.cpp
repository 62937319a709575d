#include "DiffCommand.h"

#include "CommandResult.h"
#include "HvtStrUtils.h"
#include "RegisterProfile.h"
#include "SettingsCatalogue.h"
#include "SettingsSnapshot.h"
#include "WizardError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

const QString Absent = QStringLiteral("—");
const QString Arrow = QStringLiteral(" → ");
const QString PlaceSeparator = QStringLiteral(" › ");

// One setting whose two sides differ; an empty side is a setting that side lacks.
struct TDifference {
    QString Section;
    QString Key;
    QString Place;
    std::optional<QString> Before;
    std::optional<QString> After;

    // One line, whatever the texts hold: their control characters are escaped.
    QString line() const
    {
        return TextForOutput(Place + QStringLiteral(": ") + Before.value_or(Absent) + Arrow + After.value_or(Absent)) +
            QLatin1Char('\n');
    }
    QJsonObject toJson() const
    {
        const auto side = [](const std::optional<QString> &text) {
            return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
        };
        return {{QStringLiteral("section"), Section}, {QStringLiteral("key"), Key}, {QStringLiteral("place"), Place},
            {QStringLiteral("before"), side(Before)}, {QStringLiteral("after"), side(After)}};
    }
};

// Date and Time tell when the file was made, not what the register holds.
bool isIgnoredIdentity(const QString &key)
{
    return key.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> identityValue(const TSettingsSnapshot &snapshot, const QString &key)
{
    for (const auto &[name, value] : snapshot.Identity)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

void compareIdentity(
    const TSettingsSnapshot &before, const TSettingsSnapshot &after, std::vector<TDifference> &differences)
{
    QStringList keys;
    for (const TSettingsSnapshot *side : {&before, &after})
        for (const auto &[key, value] : side->Identity)
            if (!isIgnoredIdentity(key) && !keys.contains(key, Qt::CaseInsensitive))
                keys.append(key);
    for (const QString &key : keys) {
        const std::optional<QString> was = identityValue(before, key);
        const std::optional<QString> is = identityValue(after, key);
        if (was != is)
            differences.push_back({QStringLiteral("ECR"), key,
                QCoreApplication::translate("DiffCommand", "ККМ") + PlaceSeparator + IdentityLabel(key), was, is});
    }
}

// The catalogue for a side: its own model, else the other side's, else the built-in register's.
const TSettingsCatalogue &catalogueFor(const TSettingsSnapshot &side, const TSettingsSnapshot &other)
{
    const auto builtInModel = [] { return TRegisterProfile::builtInDefault().identity.model; };
    const std::optional<int> model = side.Model() ? side.Model() : other.Model();
    return TSettingsCatalogue::ForModel(model ? *model : builtInModel());
}

struct TSettingKey {
    TSettingKind Kind;
    int Purpose;

    auto operator<=>(const TSettingKey &) const = default;
};

// A side's setting as the user sees it; none when the side lacks it.
std::optional<QString> shownValue(
    const TSettingsSnapshot &side, const TSettingsCatalogue &catalogue, const TSettingKey &key)
{
    if (key.Kind == TSettingKind::Value) {
        const auto value = side.Values.find(key.Purpose);
        if (value == side.Values.end())
            return std::nullopt;
        return catalogue.PrintableText(key.Kind, key.Purpose, value->second.Text);
    }
    const auto caption = side.Captions.find(key.Purpose);
    if (caption == side.Captions.end())
        return std::nullopt;
    return catalogue.PrintableText(key.Kind, key.Purpose, caption->second);
}

bool sameSetting(const TSettingsSnapshot &before, const TSettingsSnapshot &after, const TSettingKey &key)
{
    if (key.Kind == TSettingKind::Value) {
        const auto was = before.Values.find(key.Purpose);
        const auto is = after.Values.find(key.Purpose);
        if (was == before.Values.end() || is == after.Values.end())
            return (was == before.Values.end()) == (is == after.Values.end());
        return was->second.Number == is->second.Number;
    }
    const auto was = before.Captions.find(key.Purpose);
    const auto is = after.Captions.find(key.Purpose);
    if (was == before.Captions.end() || is == after.Captions.end())
        return (was == before.Captions.end()) == (is == after.Captions.end());
    return was->second == is->second;
}

std::vector<TSettingKey> differingSettings(const TSettingsSnapshot &before, const TSettingsSnapshot &after)
{
    std::set<TSettingKey> keys;
    for (const TSettingsSnapshot *side : {&before, &after}) {
        for (const auto &[purpose, value] : side->Values)
            keys.insert({TSettingKind::Value, purpose});
        for (const auto &[purpose, text] : side->Captions)
            keys.insert({TSettingKind::Caption, purpose});
    }
    std::vector<TSettingKey> differing;
    for (const TSettingKey &key : keys)
        if (!sameSetting(before, after, key))
            differing.push_back(key);
    return differing;
}

// The place as the start of a line "place: before → after", without the label's own colon.
QString placeOf(const TSettingsCatalogue &catalogue, const TSettingKey &key)
{
    if (const TCatalogueEntry *entry = catalogue.Find(key.Kind, key.Purpose)) {
        QString place = TSettingsCatalogue::Place(*entry);
        while (place.endsWith(QLatin1Char(':')) || place.endsWith(QLatin1Char(' ')))
            place.chop(1);
        return place;
    }
    const QString section = key.Kind == TSettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions");
    return QStringLiteral("[%1] %2").arg(section).arg(key.Purpose);
}

// The differing settings in the order of the dialog's tabs and controls, as
// the first side's catalogue lists them; purposes it does not list come last.
void compareSettings(
    const TSettingsSnapshot &before, const TSettingsSnapshot &after, std::vector<TDifference> &differences)
{
    const TSettingsCatalogue &beforeCatalogue = catalogueFor(before, after);
    const TSettingsCatalogue &afterCatalogue = catalogueFor(after, before);
    std::map<TSettingKey, size_t> order;
    for (const TCatalogueEntry &entry : beforeCatalogue.Entries())
        order.emplace(TSettingKey{entry.Kind, entry.Purpose}, order.size());
    std::vector<TSettingKey> differing = differingSettings(before, after);
    const auto rank = [&order](const TSettingKey &key) {
        const auto found = order.find(key);
        return std::pair(found == order.end() ? order.size() : found->second, key);
    };
    std::stable_sort(differing.begin(), differing.end(),
        [&rank](const TSettingKey &one, const TSettingKey &other) { return rank(one) < rank(other); });
    for (const TSettingKey &key : differing)
        differences.push_back({key.Kind == TSettingKind::Value ? QStringLiteral("Values") : QStringLiteral("Captions"),
            QString::number(key.Purpose), placeOf(beforeCatalogue, key), shownValue(before, beforeCatalogue, key),
            shownValue(after, afterCatalogue, key)});
}

std::optional<QString> picturesText(const TSettingsSnapshot &side)
{
    if (!side.Pictures)
        return std::nullopt;
    return QCoreApplication::translate("DiffCommand", "%1 шт. (SHA-256 %2)")
        .arg(side.Pictures->Count)
        .arg(side.Pictures->Digest());
}

void comparePictures(
    const TSettingsSnapshot &before, const TSettingsSnapshot &after, std::vector<TDifference> &differences)
{
    if (before.Pictures == after.Pictures)
        return;
    differences.push_back({QStringLiteral("Pictures"), QString(),
        QCoreApplication::translate("DiffCommand", "Картинки"), picturesText(before), picturesText(after)});
}

std::vector<TDifference> differencesOf(const TSettingsSnapshot &before, const TSettingsSnapshot &after)
{
    std::vector<TDifference> differences;
    compareIdentity(before, after, differences);
    compareSettings(before, after, differences);
    comparePictures(before, after, differences);
    return differences;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void showDifferences(const std::vector<TDifference> &differences, const THostOptions &options, TCommandResult &result)
{
    QJsonArray list;
    for (const TDifference &difference : differences) {
        list.append(difference.toJson());
        if (!options.json)
            print(stdout, difference.line());
    }
    result.set(QStringLiteral("equal"), differences.empty());
    result.set(QStringLiteral("differences"), list);
    if (!differences.empty())
        result.finishWith(ExitDiffers);
}

TCommandResult startResult(const THostOptions &options)
{
    TCommandResult result(QStringLiteral("diff"));
    result.set(QStringLiteral("file"), options.exchangeFile);
    result.set(QStringLiteral("other"), textOrNull(options.otherFile));
    result.set(QStringLiteral("state"), textOrNull(options.state));
    result.set(QStringLiteral("equal"), QJsonValue::Null);
    result.set(QStringLiteral("differences"), QJsonValue::Null);
    return result;
}
}

int RunDiffCommand(const THostOptions &options)
{
    TCommandResult result = startResult(options);
    try {
        const TSettingsSnapshot before = SnapshotOfFile(options.exchangeFile);
        const TSettingsSnapshot after =
            options.otherFile.isEmpty() ? SnapshotOfRegister(options) : SnapshotOfFile(options.otherFile);
        showDifferences(differencesOf(before, after), options, result);
    } catch (const std::exception &error) {
        // Exit 1 says that the sides differ: every failure is 2, running out of memory too.
        const QString message = failureMessage(error, options.exchangeFile);
        print(stderr, errorLine(message));
        result.fail(message, ExitUsage);
    }
    if (options.json)
        printResult(result);
    return result.exitCode();
}
