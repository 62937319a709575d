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
class EditGuard;

// Attaches to an edit, which owns it, and detaches when freed. Several
// filters on one edit chain: a change stands only if every filter accepts it.
class EditFilter : public QObject {
    Q_OBJECT
public:
    explicit EditFilter(QLineEdit *control);
    ~EditFilter() override;

    QLineEdit *filteredControl() const;

    // Judges the control's text after a user change; false puts the
    // previous text back.
    virtual bool acceptsText() const = 0;

private:
    void attach(QLineEdit *control);

    QPointer<QLineEdit> m_control;
    QPointer<EditGuard> m_guard;
};

// Numbers: at most MaxIntDigits digits before the locale's decimal separator
// and MaxFracDigits after it (0 forbids the separator), an optional leading
// minus, optional leading zeros, optionally empty.
class NumericFilter : public EditFilter {
    Q_OBJECT
public:
    NumericFilter(QLineEdit *control, int maxIntDigits, int maxFracDigits, bool allowMinus, bool allowLeadingZeros,
        bool allowEmpty);

    // Length receives the length of the control's text.
    bool isTextValid(int &length) const;
    virtual bool isValueValid() const;
    bool acceptsText() const override;

protected:
    QString controlText() const;
    bool allowsEmpty() const { return m_allowEmpty; }

private:
    int m_maxIntDigits;
    int m_maxFracDigits;
    bool m_allowMinus;
    bool m_allowLeadingZeros;
    bool m_allowEmpty;
};

// Decimal numbers whose value must also lie in [LowLimit, HighLimit]. Every
// intermediate text is judged, so a value whose leading digits alone lie
// below LowLimit cannot be typed digit by digit.
class DoubleFilter : public NumericFilter {
    Q_OBJECT
public:
    DoubleFilter(QLineEdit *control, int maxIntDigits, int maxFracDigits, bool allowMinus, bool allowLeadingZeros,
        bool allowEmpty, double lowLimit, double highLimit);

    bool isValueValid() const override;

private:
    double m_lowLimit;
    double m_highLimit;
};

// ---------------------------------------------------------------- filters as data

// What a filter lets the user type, declared with the setting it guards so
// that it can be read as data as well as attached. No kind allows a sign.
enum class FilterKind {
    Integer,  // a whole number without leading zeros
    Digits,   // a string of digits kept as typed, leading zeros too (a code, a password)
    Decimal,  // a number with a fraction, within Limits when there are any
};

struct FilterLimits {
    double low;
    double high;
};

struct InputFilter {
    FilterKind kind;
    int intDigits;       // most digits before the decimal separator
    int fracDigits = 0;  // most digits after it
    bool emptyAllowed = false;
    std::optional<FilterLimits> limits;  // the closed range a value must lie in
};

// A whole number of at most Digits digits, never empty.
InputFilter integerFilter(int digits);
// At most Digits digits, leading zeros kept, never empty.
InputFilter digitsFilter(int digits);
// At most Digits digits, leading zeros kept, or nothing at all.
InputFilter optionalDigitsFilter(int digits);
// At most intDigits and fracDigits digits, never empty.
InputFilter decimalFilter(int intDigits, int fracDigits);
// At most intDigits and fracDigits digits, the value from Low to High, never empty.
InputFilter decimalFilter(int intDigits, int fracDigits, double low, double high);

// Attaches the filter Filter describes to Edit, which owns it.
NumericFilter *attachInputFilter(QLineEdit *edit, const InputFilter &filter);
