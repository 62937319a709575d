// The driver's result codes and register modes by name, and what each part
// of the library makes of a code.
#pragma once

#include "DriverAutomation.h"

namespace DriverCode {
constexpr int Ok = 0;
constexpr int MissingSetting = -6;  // the register has no setting of that purpose
constexpr int NotSupported = -12;   // the register has no such function (pictures, some settings)
constexpr int NoMoreRecords = -17;  // a report's record sequence has ended
// Further codes by which the driver says the register lacks the selected setting.
constexpr int SettingLacking = -3841;
constexpr int SettingLackingOnModel = -3840;
constexpr int SettingLackingInTable = -3839;
constexpr int SettingNotApplicable = -3837;
constexpr int CaptionUnavailable = -3905;  // a caption line the register does not offer
constexpr int ReadOnly = -4056;            // a setting that can only be read
}

namespace DriverMode {
// The mode the register is put in after settings were written, and back in
// after the footer's test print.
constexpr int Settings = 4;
// The mode in which the register prints its receipt footer as a test.
constexpr int FooterPrint = 2;
}

// The caption table selected after settings were written.
constexpr int DefaultCaptionTable = 0;

// What a code other than DriverCode::Ok means differs by who asked:
// - A page (reading or writing one setting) greys out whatever the register
//   may lack, SettingNotApplicable included, and its writes ignore the same
//   codes: the user sees what the register has and edits nothing else.
// - An export walks every purpose number and must not silently leave out a
//   setting the register has: only the codes that certainly mean "no such
//   setting" leave the entry out; SettingNotApplicable stops the export with
//   the driver's text.
// - An import writes a file that may come from another register: it passes
//   over the settings this register lacks and the read-only ones (a full
//   export holds those too), and stops on SettingNotApplicable like the export.
bool isUnsupportedCode(int code);
bool isLackingOnExport(int code);
bool isPassedOverOnImport(int code);
// Caption purposes for which CaptionUnavailable also means the register lacks the line,
// on the pages and in the export alike.
bool isOptionalCaptionPurpose(int purpose);

// Raises the driver's ResultDescription (or, when it is empty, the result
// code) as the error.
[[noreturn]] void raiseDriverError(const DriverRef &driver);
