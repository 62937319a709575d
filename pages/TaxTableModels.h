// The register models that keep a tax table: their departments carry a tax
// number and their taxes a rate and a tag.
#pragma once

#include "DriverAutomation.h"

// True when the model's low eight bits name a tax-table model (so 313 counts as 57).
bool isTaxTableModel(int model);
// Reads the driver's Model and tests it.
bool driverHasTaxTable(const DriverRef &driver);
