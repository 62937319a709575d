// The dialog's start on a register that answers at once, beside a plain
// dialog that loads the same page forms into the same tabs: each timed from
// the call to the first paint of the current tab.
#pragma once

struct StartupTimes {
    double dialogMs = 0;  // WizardShow until its first tab is painted with its settings read
    double plainMs = 0;   // a plain QDialog of the same forms until its first tab is painted
};

// Medians of Runs runs of each, interleaved, after a few runs to warm up.
// Needs a QApplication.
StartupTimes measureDialogStartup(int runs);
