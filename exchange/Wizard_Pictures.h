// Copies the register's stored pictures to and from the "Pictures" section of
// an exchange file, record by record, without looking into the records.
#pragma once

#include "DriverAutomation.h"

#include <QStringList>
#include <functional>

class TExchangeFileWriter;

// Advances the progress display of an export or import by one unit of work.
using TProgressStep = std::function<void()>;

// Writes every picture's records as entries 1, 2, 3, ... numbered across the
// pictures, with an empty entry ending each picture. A register without
// pictures writes nothing. Throws EWizardError with the driver's message when
// a picture call fails, and for a record that would not read back as it is.
void ExportPictures(const DriverRef &Driver, TExchangeFileWriter &File);

// As ExportPictures, for a copy that is to restore the register: a register
// that supports pictures but holds none writes one empty entry, which
// ImportPictures reads as clearing every picture and adding none.
void ExportPicturesForRestore(const DriverRef &Driver, TExchangeFileWriter &File);

// Clears the register's pictures and adds them again from Records, the
// values of section "Pictures" in file order: an empty record ends a picture.
// No records: no driver call at all. One step per record.
void ImportPictures(const DriverRef &Driver, const QStringList &Records, const TProgressStep &Step);
