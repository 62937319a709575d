// The result codes the virtual register answers and their Russian texts.
#pragma once

#include <QString>

namespace RegisterCode {
constexpr int Ok = 0;
constexpr int NotSupported = -12;        // the register has no such function (pictures)
constexpr int NoMoreRecords = -17;       // a report's record sequence has ended
constexpr int MissingSetting = -6;       // the register has no setting of that purpose
constexpr int Unavailable = -3905;       // a caption the register does not offer
constexpr int ReadOnly = -4056;          // a setting that can only be read
constexpr int TextTooLong = -3808;       // a text beyond the purpose's length limit
constexpr int InvalidValue = -3809;      // a number the register cannot hold
constexpr int WrongMode = -3810;         // the command is not allowed in the current mode
constexpr int WrongSequence = -3811;     // a report or picture command out of its order
constexpr int NoSuchPicture = -3812;     // a picture number the register does not hold
constexpr int WrongReportType = -3813;   // a report of a type the register cannot deliver
constexpr int WrongRecordType = -3814;   // records of a type the register cannot take
constexpr int InvalidRecord = -3815;     // a picture record not in the register's form
}

// The register's text for a code; a code it does not know gets a general text.
QString describeResult(int code);
