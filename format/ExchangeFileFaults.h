// What makes an exchange file malformed, decided in one place: the check of a
// file lists these faults, and an import refuses a file that has any of them
// before it writes anything. Only the file itself is judged here; what a
// particular register can hold (a text's length limit) is not.
#pragma once

#include <QString>
#include <functional>

class ExchangeFileReader;

namespace Exchange {
struct FileFault {
    qsizetype line;   // from 1; 0 for the file as a whole
    QString section;  // empty for a fault of the file's structure or of the whole file
    QString key;
    QString message;
};

// Called with each fault; returning false ends the walk.
using FaultSink = std::function<bool(const FileFault &)>;

// Walks the faults of File: those of its structure in line order, a file
// without any exchange section, then the entries of [Values], [Captions] and
// [Pictures], each section in file order: a key of [Values] or [Captions]
// that is no integer, a value that is no number, and a last picture without
// its closing empty entry. A picture's keys and records are the driver's and
// are not judged, nor whether a purpose is one an export writes.
void findFaults(const ExchangeFileReader &file, const FaultSink &report);
}
