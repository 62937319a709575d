// Export: the register's settings, all of them or the chosen groups, into an
// exchange file.
#pragma once

#include "DriverAutomation.h"
#include "Wizard_Pictures.h"
#include "Wizard_SelectSettings.h"

#include <QByteArray>
#include <QString>
#include <set>

// One step per value purpose 0 to 346, per caption purpose 0 to 302, and one
// for the pictures.
inline constexpr int ExportStepCount = 651;

// Models whose selection offers no rows flagged Pictures.
bool IsNoPictureModel(int Model);

// Asks for the groups (rows 0 to LastIndex of Nodes) and the file name, then
// writes the file under the progress dialog. False when the user cancelled
// either dialog; nothing is written then. Throws EWizardError when the export
// fails; the chosen file is then left as it was.
bool ExportSettings(const DriverRef &Driver, const TSettingNodes &Nodes, int LastIndex);

// How many entries an export wrote into each section of settings.
struct TExportedEntries {
    int Values = 0;
    int Captions = 0;
    int PictureEntries = 0;
};

// Writes the exchange file of the settings chosen by Selection (the pictures
// too when it is All or has Pictures) to Path. The file is written beside Path
// under a temporary name, synced and put in place only when complete, so on an
// error Path keeps what it held and no temporary file is left. A new file is
// readable by its owner only (it holds passwords), a replaced one keeps its
// mode; a Path that is not a regular file is refused. Calls Step
// ExportStepCount times. Returns the entries written, counted as they were.
TExportedEntries ExportSettingsToFile(
    const DriverRef &Driver, const TSettingsSelection &Selection, const QString &Path, const TProgressStep &Step);

// The same export into memory: the bytes ExportSettingsToFile would write.
QByteArray ExportSettingsToBytes(
    const DriverRef &Driver, const TSettingsSelection &Selection, const TProgressStep &Step);

// The settings an import of a file will overwrite: its value and caption
// purposes and, when it has pictures, every stored picture.
struct TSettingsToKeep {
    std::set<int> ValuePurposes;
    std::set<int> CaptionPurposes;
    bool Pictures = false;
};

// An exchange file of what the register holds now for Keep, which imported
// puts those settings back: the identification, the values and captions the
// register has, and with Pictures the stored pictures (see
// ExportPicturesForRestore). A setting the register lacks has no entry, as an
// import passes it over too. Any other refusal to read one, -3905 for a
// caption included, throws EWizardError naming the setting: a copy without it
// could not put it back. One Step per purpose and one for the pictures.
QByteArray ExportSettingsForRestore(const DriverRef &Driver, const TSettingsToKeep &Keep, const TProgressStep &Step);
