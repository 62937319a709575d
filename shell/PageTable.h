// The settings pages of the main dialog, created in the order they are read and written.
#pragma once

class MainDialog;

void createSettingsPages(MainDialog *dialog);
