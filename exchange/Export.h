// Export: the register's settings, all of them or the chosen groups, into an
// exchange file.
#pragma once

#include "DriverAutomation.h"
#include "Pictures.h"
#include "SettingGroups.h"

#include <QByteArray>
#include <QString>
#include <set>

// One step per value purpose and per caption purpose an export walks, and one
// for the pictures.
inline constexpr int ExportStepCount = (Exchange::LastValuePurpose + 1) + (Exchange::LastCaptionPurpose + 1) + 1;

// Models whose selection offers no rows flagged Pictures.
bool isNoPictureModel(int model);

// Asks for the groups (rows 0 to lastIndex of Nodes) and the file name, then
// writes the file under the progress dialog. False when the user cancelled
// either dialog; nothing is written then. Throws WizardError when the export
// fails; the chosen file is then left as it was.
bool exportSettings(const DriverRef &driver, const SettingNodeList &nodes, int lastIndex);

// How many entries an export wrote into each section of settings.
struct ExportedEntries {
    int values = 0;
    int captions = 0;
    int pictureEntries = 0;
};

// Writes the exchange file of the settings chosen by Selection (the pictures
// too when it is All or has Pictures) to Path. The file is written beside Path
// under a temporary name, synced and put in place only when complete, so on an
// error Path keeps what it held and no temporary file is left. A new file is
// readable by its owner only (it holds passwords), a replaced one keeps its
// mode; a Path that is not a regular file is refused. Calls Step
// ExportStepCount times. Returns the entries written, counted as they were.
ExportedEntries exportSettingsToFile(
    const DriverRef &driver, const SettingsSelection &selection, const QString &path, const ProgressStep &step);

// The same export into memory: the bytes exportSettingsToFile would write.
QByteArray exportSettingsToBytes(const DriverRef &driver, const SettingsSelection &selection, const ProgressStep &step);

// The settings an import of a file will overwrite: its value and caption
// purposes and, when it has pictures, every stored picture.
struct SettingsToKeep {
    std::set<int> valuePurposes;
    std::set<int> captionPurposes;
    bool pictures = false;
};

// An exchange file of what the register holds now for Keep, which imported
// puts those settings back: the identification, the values and captions the
// register has, and with Pictures the stored pictures (see
// exportPicturesForRestore). A setting the register lacks has no entry, as an
// import passes it over too. Any other refusal to read one, -3905 for a
// caption included, throws WizardError naming the setting: a copy without it
// could not put it back. One Step per purpose and one for the pictures.
QByteArray exportSettingsForRestore(const DriverRef &driver, const SettingsToKeep &keep, const ProgressStep &step);
