// The settings sheet as a PDF: A4 pages, each below a head line naming the
// register and with its number at its foot.
#pragma once

#include <QString>
#include <functional>

class QIODevice;
class SettingsSheet;

// Writes Sheet's pages into Device below RegisterLine. The PDF writer does
// not report a device's failure: CheckDevice is called after each part of
// the pages is painted, to throw when the device failed.
void writePdfSheet(QIODevice &device, const SettingsSheet &sheet, const QString &registerLine,
    const std::function<void()> &checkDevice);
