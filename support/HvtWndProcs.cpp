#include "HvtWndProcs.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QValidator>

#include <algorithm>

// One guard per filtered edit, shared by all the filters attached to it. It
// takes the edit's validator slot: QLineEdit asks the validator about every
// change it makes, whatever caused it, and a change the validator calls
// Invalid never reaches textEdited or textChanged. The guard puts the
// previous text and selection back itself, so it relies neither on the
// edit's undo history (which is empty for deletions in password mode) nor on
// the edit's memory of whether its last text was valid (which a text set by
// code may have cleared).
class THvtEditGuard final : public QValidator {
public:
    static THvtEditGuard *Of(QLineEdit *Edit);

    void Add(THvtEditFilter *Filter) { Filters.append(Filter); }
    void Remove(THvtEditFilter *Filter);

    State validate(QString &Input, int &Pos) const override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct TEditState {
        QString Text;
        int SelectionStart = 0;
        int SelectionLength = 0;
        int Cursor = 0;
    };

    explicit THvtEditGuard(QLineEdit *Edit);
    void Detach();
    bool IsUserChange() const;
    bool FiltersAccept() const;
    void PutBack(bool Emptied) const;
    void Remember() const;
    void RememberSelection() const;

    QLineEdit *Edit;
    QPointer<const QValidator> ReplacedValidator;
    QList<THvtEditFilter *> Filters;
    // The edit as it was before the change under way.
    mutable TEditState Before;
    // Set while an input event is delivered: the edit may move its caret
    // before it changes the text (a drop, a word deletion), and the state to
    // put back is the one from before the event.
    mutable bool Frozen = false;
    mutable bool Restoring = false;
};

THvtEditGuard *THvtEditGuard::Of(QLineEdit *Edit)
{
    for (QObject *Child : Edit->children()) {
        if (auto *Guard = dynamic_cast<THvtEditGuard *>(Child))
            return Guard;
    }
    return new THvtEditGuard(Edit);
}

THvtEditGuard::THvtEditGuard(QLineEdit *edit) : QValidator(edit), Edit(edit), ReplacedValidator(edit->validator())
{
    edit->setValidator(this);
    edit->installEventFilter(this);
    // A dying edit has already lost its line control when its children go.
    connect(edit, &QObject::destroyed, this, [this] { Edit = nullptr; });
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!Restoring)
            Remember();
    });
    connect(Edit, &QLineEdit::selectionChanged, this, [this] { RememberSelection(); });
    connect(Edit, &QLineEdit::cursorPositionChanged, this, [this] { RememberSelection(); });
    Remember();
}

void THvtEditGuard::Remove(THvtEditFilter *Filter)
{
    Filters.removeOne(Filter);
    if (Filters.isEmpty() && Edit) {
        Detach();
        delete this;
    }
}

void THvtEditGuard::Detach()
{
    Edit->removeEventFilter(this);
    if (Edit->validator() == this)
        Edit->setValidator(ReplacedValidator);
}

QValidator::State THvtEditGuard::validate(QString &Input, int &) const
{
    if (Restoring || !Edit || !IsUserChange() || FiltersAccept())
        return Acceptable;
    PutBack(Input.isEmpty());
    return Invalid;
}

// A text set by code clears the edit's modified flag, and a user change sets
// it again. The edit also asks its validator about its current text (on
// Enter, on focus loss, when an item view commits it as its editor); with a
// text set by code the answer is then yes, and after a user change that text
// has already been judged.
bool THvtEditGuard::IsUserChange() const
{
    return Edit->isModified();
}

bool THvtEditGuard::FiltersAccept() const
{
    // Oldest first, as each newer filter passes the change on to the older ones.
    return std::all_of(
        Filters.cbegin(), Filters.cend(), [](const THvtEditFilter *Filter) { return Filter->AcceptsText(); });
}

// Runs inside the edit's own handling of the change; setText empties its
// undo history, so the edit has nothing left to undo after Invalid.
void THvtEditGuard::PutBack(bool Emptied) const
{
    {
        const QScopedValueRollback Guard(Restoring, true);
        Edit->setText(Before.Text);
        if (Emptied) {
            // The next key then replaces the whole text.
            Edit->selectAll();
        } else if (Before.SelectionLength > 0 && Before.Cursor == Before.SelectionStart) {
            Edit->setSelection(Before.SelectionStart + Before.SelectionLength, -Before.SelectionLength);
        } else if (Before.SelectionLength > 0) {
            Edit->setSelection(Before.SelectionStart, Before.SelectionLength);
        } else {
            Edit->setCursorPosition(Before.Cursor);
        }
    }
    Remember();
}

void THvtEditGuard::Remember() const
{
    Frozen = false;
    Before.Text = Edit->text();
    Before.SelectionStart = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
    Before.SelectionLength = int(Edit->selectedText().size());
    Before.Cursor = Edit->cursorPosition();
}

// Caret moves between changes; one under way leaves the text differing
// from the remembered one, and is not taken.
void THvtEditGuard::RememberSelection() const
{
    if (!Restoring && !Frozen && Edit && Edit->text() == Before.Text)
        Remember();
}

bool THvtEditGuard::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched != Edit)
        return false;
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
        Remember();
        Frozen = true;
        break;
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        // Also catches up with a text set by code while the edit's signals
        // were blocked, before the context menu's actions can change it.
        Remember();
        break;
    default:
        break;
    }
    return false;
}

THvtEditFilter::THvtEditFilter(QLineEdit *control) : QObject(control)
{
    Attach(control);
}

THvtEditFilter::~THvtEditFilter()
{
    if (Guard)
        Guard->Remove(this);
}

void THvtEditFilter::Attach(QLineEdit *control)
{
    Control = control;
    if (control) {
        Guard = THvtEditGuard::Of(control);
        Guard->Add(this);
    }
}

QLineEdit *THvtEditFilter::FilteredControl() const
{
    return Control;
}

THvtNumericFilter::THvtNumericFilter(
    QLineEdit *control, int maxIntDigits, int maxFracDigits, bool allowMinus, bool allowLeadingZeros, bool allowEmpty)
    : THvtEditFilter(control), MaxIntDigits(maxIntDigits), MaxFracDigits(maxFracDigits), AllowMinus(allowMinus),
      AllowLeadingZeros(allowLeadingZeros), AllowEmpty(allowEmpty)
{
}

QString THvtNumericFilter::ControlText() const
{
    const QLineEdit *Edit = FilteredControl();
    return Edit ? Edit->text() : QString();
}

bool THvtNumericFilter::AcceptsText() const
{
    int Length = 0;
    return IsTextValid(Length);
}

bool THvtNumericFilter::IsTextValid(int &Length) const
{
    const QString Text = ControlText();
    const QString Separator = QLocale().decimalPoint();
    Length = int(Text.size());
    if (Length == 0 && !AllowEmpty)
        return false;

    bool Negative = false;
    int SeparatorAt = -1;  // index of the separator's first character
    for (int I = 0; I < Length;) {
        const QChar Ch = Text.at(I);
        if (Ch == u'-') {
            if (!AllowMinus || I != 0)
                return false;
            Negative = true;
            ++I;
        } else if (Ch >= u'0' && Ch <= u'9') {
            ++I;
        } else if (SeparatorAt < 0 && I != 0 && QStringView(Text).sliced(I).startsWith(Separator)) {
            SeparatorAt = I;
            I += int(Separator.size());
        } else {
            return false;
        }
    }

    const int SignLength = Negative ? 1 : 0;
    const int IntDigits = (SeparatorAt >= 0 ? SeparatorAt : Length) - SignLength;
    const int FracDigits = SeparatorAt >= 0 ? Length - SeparatorAt - int(Separator.size()) : 0;
    if (!AllowLeadingZeros && IntDigits > 1 && Text.at(SignLength) == u'0')
        return false;
    if (IntDigits > MaxIntDigits || FracDigits > MaxFracDigits || (SeparatorAt >= 0 && MaxFracDigits == 0))
        return false;
    return IsValueValid();
}

bool THvtNumericFilter::IsValueValid() const
{
    return true;
}

THvtDoubleFilter::THvtDoubleFilter(QLineEdit *control, int maxIntDigits, int maxFracDigits, bool allowMinus,
    bool allowLeadingZeros, bool allowEmpty, double lowLimit, double highLimit)
    : THvtNumericFilter(control, maxIntDigits, maxFracDigits, allowMinus, allowLeadingZeros, allowEmpty),
      LowLimit(lowLimit), HighLimit(highLimit)
{
}

bool THvtDoubleFilter::IsValueValid() const
{
    const QString Text = ControlText();
    if (AllowsEmpty() && Text.isEmpty())
        return true;
    bool Converted = false;
    const double Value = QLocale().toDouble(Text, &Converted);
    return Converted && LowLimit <= Value && Value <= HighLimit;
}

TInputFilter IntegerFilter(int Digits)
{
    return {TFilterKind::Integer, Digits, 0, false, std::nullopt};
}

TInputFilter DigitsFilter(int Digits)
{
    return {TFilterKind::Digits, Digits, 0, false, std::nullopt};
}

TInputFilter OptionalDigitsFilter(int Digits)
{
    return {TFilterKind::Digits, Digits, 0, true, std::nullopt};
}

TInputFilter DecimalFilter(int IntDigits, int FracDigits)
{
    return {TFilterKind::Decimal, IntDigits, FracDigits, false, std::nullopt};
}

TInputFilter DecimalFilter(int IntDigits, int FracDigits, double Low, double High)
{
    return {TFilterKind::Decimal, IntDigits, FracDigits, false, TFilterLimits{Low, High}};
}

THvtNumericFilter *AttachInputFilter(QLineEdit *Edit, const TInputFilter &Filter)
{
    const bool leadingZeros = Filter.Kind == TFilterKind::Digits;
    const int fracDigits = Filter.Kind == TFilterKind::Decimal ? Filter.FracDigits : 0;
    if (Filter.Limits)
        return new THvtDoubleFilter(Edit, Filter.IntDigits, fracDigits, false, leadingZeros, Filter.EmptyAllowed,
            Filter.Limits->Low, Filter.Limits->High);
    return new THvtNumericFilter(Edit, Filter.IntDigits, fracDigits, false, leadingZeros, Filter.EmptyAllowed);
}
