// Input filters: keep an edit (a plain QLineEdit or a grid's in-place editor)
// from ever holding malformed text. The edit handles every change as usual
// (keys, paste, cut, the context menu, drag and drop, input methods); the
// filter then judges the resulting text and puts the previous text and
// selection back when it fails. A rejected change never reaches textEdited,
// an accepted one reaches it once. Texts set by code are not judged.
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QLineEdit;
class THvtEditGuard;

// Attaches to an edit, which owns it, and detaches when freed. Several
// filters on one edit chain: a change stands only if every filter accepts it.
class THvtEditFilter : public QObject {
    Q_OBJECT
public:
    explicit THvtEditFilter(QLineEdit *Control);
    ~THvtEditFilter() override;

    QLineEdit *FilteredControl() const;

    // Judges the control's text after a user change; false puts the
    // previous text back.
    virtual bool AcceptsText() const = 0;

private:
    void Attach(QLineEdit *Control);

    QPointer<QLineEdit> Control;
    QPointer<THvtEditGuard> Guard;
};

// Numbers: at most MaxIntDigits digits before the locale's decimal separator
// and MaxFracDigits after it (0 forbids the separator), an optional leading
// minus, optional leading zeros, optionally empty.
class THvtNumericFilter : public THvtEditFilter {
    Q_OBJECT
public:
    THvtNumericFilter(QLineEdit *Control, int MaxIntDigits, int MaxFracDigits, bool AllowMinus, bool AllowLeadingZeros,
        bool AllowEmpty);

    // Length receives the length of the control's text.
    bool IsTextValid(int &Length) const;
    virtual bool IsValueValid() const;
    bool AcceptsText() const override;

protected:
    QString ControlText() const;
    bool AllowsEmpty() const { return AllowEmpty; }

private:
    int MaxIntDigits;
    int MaxFracDigits;
    bool AllowMinus;
    bool AllowLeadingZeros;
    bool AllowEmpty;
};

// Decimal numbers whose value must also lie in [LowLimit, HighLimit]. Every
// intermediate text is judged, so a value whose leading digits alone lie
// below LowLimit cannot be typed digit by digit.
class THvtDoubleFilter : public THvtNumericFilter {
    Q_OBJECT
public:
    THvtDoubleFilter(QLineEdit *Control, int MaxIntDigits, int MaxFracDigits, bool AllowMinus, bool AllowLeadingZeros,
        bool AllowEmpty, double LowLimit, double HighLimit);

    bool IsValueValid() const override;

private:
    double LowLimit;
    double HighLimit;
};

// ---------------------------------------------------------------- filters as data

// What a filter lets the user type, declared with the setting it guards so
// that it can be read as data as well as attached. No kind allows a sign.
enum class TFilterKind {
    Integer,  // a whole number without leading zeros
    Digits,   // a string of digits kept as typed, leading zeros too (a code, a password)
    Decimal,  // a number with a fraction, within Limits when there are any
};

struct TFilterLimits {
    double Low;
    double High;
};

struct TInputFilter {
    TFilterKind Kind;
    int IntDigits;       // most digits before the decimal separator
    int FracDigits = 0;  // most digits after it
    bool EmptyAllowed = false;
    std::optional<TFilterLimits> Limits;  // the closed range a value must lie in
};

// A whole number of at most Digits digits, never empty.
TInputFilter IntegerFilter(int Digits);
// At most Digits digits, leading zeros kept, never empty.
TInputFilter DigitsFilter(int Digits);
// At most Digits digits, leading zeros kept, or nothing at all.
TInputFilter OptionalDigitsFilter(int Digits);
// At most IntDigits and FracDigits digits, never empty.
TInputFilter DecimalFilter(int IntDigits, int FracDigits);
// At most IntDigits and FracDigits digits, the value from Low to High, never empty.
TInputFilter DecimalFilter(int IntDigits, int FracDigits, double Low, double High);

// Attaches the filter Filter describes to Edit, which owns it.
THvtNumericFilter *AttachInputFilter(QLineEdit *Edit, const TInputFilter &Filter);
