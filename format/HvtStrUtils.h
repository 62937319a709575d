// Text and number helpers shared by the library and the virtual register.
#pragma once

#include <QByteArray>
#include <QString>

// Dest := Source with every character of CharSet replaced by Ch.
void ReplaceChars(const QString &Source, const QString &CharSet, QChar Ch, QString &Dest);

// Folds a text to the Windows-1251 repertoire: a character the code page lacks
// becomes '?'. Length and embedded NULs are kept, so one character is one byte.
void WideToAnsi(const QString &Source, QString &Dest);

// Windows-1251 bytes <-> text.
QByteArray toCp1251(const QString &text);
QString fromCp1251(const QByteArray &bytes);

// True when Text holds a CR, an LF or a NUL, so that it would not stay on one
// line of a text file.
bool BreaksLine(QByteArrayView Text);
// True when every character of Text is ASCII.
bool IsAscii(QStringView Text);

// Control characters (and DEL) as DEL + (code + 32), so a text stays on one line.
QByteArray EscapeControlChars(const QByteArray &text);
QByteArray UnescapeControlChars(const QByteArray &text);

// Doubles in the general format: 15 significant digits, trailing zeros dropped,
// the locale's decimal separator, no group separators.
QString FormatGeneral(double value);
// Strict parse of FormatGeneral's form under the current locale; throws EWizardError.
// A text beyond the double range by less than half a unit of its 15th digit
// (the form FormatGeneral gives the largest doubles) reads as that largest double.
double ParseGeneral(const QString &text);
// The same parse for a number read from a file, with either '.' or ',' as
// the decimal separator: the form has no digit grouping, so a file written
// under any locale reads the same everywhere.
double ParseFileNumber(const QString &text);
// Strict decimal integer parse; throws EWizardError quoting the text.
int ParseInteger(const QString &text);
// A text as the program prints it to a terminal, a log or a sheet: every
// control character escaped ("\n", "\r", "\x1b", "\x7f"), so the text
// stays on one line and sends a terminal no command.
QString TextForOutput(QStringView text);
// A text as an error message shows it: escaped as TextForOutput does, and
// after about 60 characters cut off with "…".
QString TextForMessage(const QString &text);
// Nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);
