// The result codes the virtual register answers and their Russian texts.
#pragma once

#include "DriverCodes.h"

#include <QString>

namespace RegisterCode {
// The codes the library knows by name.
constexpr int Ok = DriverCode::Ok;
constexpr int NotSupported = DriverCode::NotSupported;
constexpr int NoMoreRecords = DriverCode::NoMoreRecords;
constexpr int MissingSetting = DriverCode::MissingSetting;
constexpr int Unavailable = DriverCode::CaptionUnavailable;
constexpr int ReadOnly = DriverCode::ReadOnly;
// The register's own answers to a request it refuses.
constexpr int TextTooLong = -3808;      // a text beyond the purpose's length limit
constexpr int InvalidValue = -3809;     // a number the register cannot hold
constexpr int WrongMode = -3810;        // the command is not allowed in the current mode
constexpr int WrongSequence = -3811;    // a report or picture command out of its order
constexpr int NoSuchPicture = -3812;    // a picture number the register does not hold
constexpr int WrongReportType = -3813;  // a report of a type the register cannot deliver
constexpr int WrongRecordType = -3814;  // records of a type the register cannot take
constexpr int InvalidRecord = -3815;    // a picture record not in the register's form
}

// The register's text for a code; a code it does not know gets a general text.
QString describeResult(int code);
