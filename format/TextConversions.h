// Text and number helpers shared by the library and the virtual register.
#pragma once

#include <QByteArray>
#include <QString>

// Dest := Source with every character of charSet replaced by Ch.
void replaceChars(const QString &source, const QString &charSet, QChar ch, QString &dest);

// Folds a text to the Windows-1251 repertoire: a character the code page lacks
// becomes '?'. Length and embedded NULs are kept, so one character is one byte.
void wideToAnsi(const QString &source, QString &dest);

// Windows-1251 bytes <-> text.
QByteArray toCp1251(const QString &text);
QString fromCp1251(const QByteArray &bytes);

// True when Text holds a CR, an LF or a NUL, so that it would not stay on one
// line of a text file.
bool breaksLine(QByteArrayView text);
// True when every character of Text is ASCII.
bool isAscii(QStringView text);

// Control characters (and DEL) as DEL + (code + 32), so a text stays on one line.
QByteArray escapeControlChars(const QByteArray &text);
QByteArray unescapeControlChars(const QByteArray &text);

// Doubles in the general format: 15 significant digits, trailing zeros dropped,
// the locale's decimal separator, no group separators.
QString formatGeneral(double value);
// Strict parse of formatGeneral's form under the current locale; throws WizardError.
// A text beyond the double range by less than half a unit of its 15th digit
// (the form formatGeneral gives the largest doubles) reads as that largest double.
double parseGeneral(const QString &text);
// The same parse for a number read from a file, with either '.' or ',' as
// the decimal separator: the form has no digit grouping, so a file written
// under any locale reads the same everywhere.
double parseFileNumber(const QString &text);
// Strict decimal integer parse; throws WizardError quoting the text.
int parseInteger(const QString &text);
// A text as the program prints it to a terminal, a log or a sheet: every
// control character escaped ("\n", "\r", "\x1b", "\x7f"), so the text
// stays on one line and sends a terminal no command.
QString textForOutput(QStringView text);
// A text as an error message shows it: escaped as textForOutput does, and
// after about 60 characters cut off with "…".
QString textForMessage(const QString &text);
// Name (a file, a section, a key) as a message quotes it, in the quotation
// marks of the language in force: «name».
QString quotedName(const QString &name);
// Nearest integer, halves to the even neighbour; throws WizardError where
// there is no int to round to (roundsToInt).
int roundHalfEven(double value);
// Whether Value rounds to an int: false for NaN, the infinities and anything
// beyond int's range.
bool roundsToInt(double value);
