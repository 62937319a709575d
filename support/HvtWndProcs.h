// Input filters: keep an edit (a plain QLineEdit or a grid's in-place editor)
// from ever holding malformed text. The edit handles every change as usual
// (keys, paste, cut, the context menu, drag and drop, input methods); the
// filter then judges the resulting text and puts the previous text and
// selection back when it fails. A rejected change never reaches textEdited,
// an accepted one reaches it once. Texts set by code are not judged.
#pragma once

#include <QObject>
#include <QPointer>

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
    THvtNumericFilter(QLineEdit *Control, int MaxIntDigits, int MaxFracDigits, bool AllowMinus,
                      bool AllowLeadingZeros, bool AllowEmpty);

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
    THvtDoubleFilter(QLineEdit *Control, int MaxIntDigits, int MaxFracDigits, bool AllowMinus,
                     bool AllowLeadingZeros, bool AllowEmpty, double LowLimit, double HighLimit);

    bool IsValueValid() const override;

private:
    double LowLimit;
    double HighLimit;
};
