// Copies the register's stored pictures to and from the "Pictures" section of
// an exchange file, record by record, without looking into the records.
#pragma once

#include "DriverAutomation.h"

#include <QStringList>
#include <functional>

class ExchangeFileReader;
class ExchangeFileWriter;

// Advances the progress display of an export or import by one unit of work.
using ProgressStep = std::function<void()>;

// Writes every picture's records as entries 1, 2, 3, ... numbered across the
// pictures, with an empty entry ending each picture. A register without
// pictures writes nothing. Throws WizardError with the driver's message when
// a picture call fails, and for a record that would not read back as it is.
void exportPictures(const DriverRef &driver, ExchangeFileWriter &file);

// As exportPictures, for a copy that is to restore the register: a register
// that supports pictures but holds none writes one empty entry, which
// importPictures reads as clearing every picture and adding none.
void exportPicturesForRestore(const DriverRef &driver, ExchangeFileWriter &file);

// Clears the register's pictures and adds them again from the values of
// File's section "Pictures", record by record in file order: an empty record
// ends a picture. No records: no driver call at all. One step per record.
void importPictures(const DriverRef &driver, const ExchangeFileReader &file, const ProgressStep &step);
