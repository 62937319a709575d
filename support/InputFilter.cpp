#include "InputFilter.h"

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
class EditGuard final : public QValidator {
public:
    static EditGuard *of(QLineEdit *edit);

    void add(EditFilter *filter) { m_filters.append(filter); }
    void remove(EditFilter *filter);

    State validate(QString &input, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct EditState {
        QString text;
        int selectionStart = 0;
        int selectionLength = 0;
        int cursor = 0;
    };

    explicit EditGuard(QLineEdit *edit);
    void detach();
    bool isUserChange() const;
    bool filtersAccept() const;
    void putBack(bool emptied) const;
    void remember() const;
    void rememberSelection() const;

    QLineEdit *m_edit;
    QPointer<const QValidator> m_replacedValidator;
    QList<EditFilter *> m_filters;
    // The edit as it was before the change under way.
    mutable EditState m_before;
    // Set while an input event is delivered: the edit may move its caret
    // before it changes the text (a drop, a word deletion), and the state to
    // put back is the one from before the event.
    mutable bool m_frozen = false;
    mutable bool m_restoring = false;
};

EditGuard *EditGuard::of(QLineEdit *edit)
{
    for (QObject *child : edit->children()) {
        if (auto *guard = dynamic_cast<EditGuard *>(child))
            return guard;
    }
    return new EditGuard(edit);
}

EditGuard::EditGuard(QLineEdit *edit) : QValidator(edit), m_edit(edit), m_replacedValidator(edit->validator())
{
    edit->setValidator(this);
    edit->installEventFilter(this);
    // A dying edit has already lost its line control when its children go.
    connect(edit, &QObject::destroyed, this, [this] { m_edit = nullptr; });
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (!m_restoring)
            remember();
    });
    connect(m_edit, &QLineEdit::selectionChanged, this, [this] { rememberSelection(); });
    connect(m_edit, &QLineEdit::cursorPositionChanged, this, [this] { rememberSelection(); });
    remember();
}

void EditGuard::remove(EditFilter *filter)
{
    m_filters.removeOne(filter);
    if (m_filters.isEmpty() && m_edit) {
        detach();
        delete this;
    }
}

void EditGuard::detach()
{
    m_edit->removeEventFilter(this);
    if (m_edit->validator() == this)
        m_edit->setValidator(m_replacedValidator);
}

QValidator::State EditGuard::validate(QString &input, int &) const
{
    if (m_restoring || !m_edit || !isUserChange() || filtersAccept())
        return Acceptable;
    putBack(input.isEmpty());
    return Invalid;
}

// A text set by code clears the edit's modified flag, and a user change sets
// it again. The edit also asks its validator about its current text (on
// Enter, on focus loss, when an item view commits it as its editor); with a
// text set by code the answer is then yes, and after a user change that text
// has already been judged.
bool EditGuard::isUserChange() const
{
    return m_edit->isModified();
}

bool EditGuard::filtersAccept() const
{
    // Oldest first, as each newer filter passes the change on to the older ones.
    return std::all_of(
        m_filters.cbegin(), m_filters.cend(), [](const EditFilter *filter) { return filter->acceptsText(); });
}

// Runs inside the edit's own handling of the change; setText empties its
// undo history, so the edit has nothing left to undo after Invalid.
void EditGuard::putBack(bool emptied) const
{
    {
        const QScopedValueRollback guard(m_restoring, true);
        m_edit->setText(m_before.text);
        if (emptied) {
            // The next key then replaces the whole text.
            m_edit->selectAll();
        } else if (m_before.selectionLength > 0 && m_before.cursor == m_before.selectionStart) {
            m_edit->setSelection(m_before.selectionStart + m_before.selectionLength, -m_before.selectionLength);
        } else if (m_before.selectionLength > 0) {
            m_edit->setSelection(m_before.selectionStart, m_before.selectionLength);
        } else {
            m_edit->setCursorPosition(m_before.cursor);
        }
    }
    remember();
}

void EditGuard::remember() const
{
    m_frozen = false;
    m_before.text = m_edit->text();
    m_before.selectionStart = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    m_before.selectionLength = int(m_edit->selectedText().size());
    m_before.cursor = m_edit->cursorPosition();
}

// Caret moves between changes; one under way leaves the text differing
// from the remembered one, and is not taken.
void EditGuard::rememberSelection() const
{
    if (!m_restoring && !m_frozen && m_edit && m_edit->text() == m_before.text)
        remember();
}

bool EditGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
        remember();
        m_frozen = true;
        break;
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        // Also catches up with a text set by code while the edit's signals
        // were blocked, before the context menu's actions can change it.
        remember();
        break;
    default:
        break;
    }
    return false;
}

EditFilter::EditFilter(QLineEdit *control) : QObject(control)
{
    attach(control);
}

EditFilter::~EditFilter()
{
    if (m_guard)
        m_guard->remove(this);
}

void EditFilter::attach(QLineEdit *control)
{
    m_control = control;
    if (control) {
        m_guard = EditGuard::of(control);
        m_guard->add(this);
    }
}

QLineEdit *EditFilter::filteredControl() const
{
    return m_control;
}

NumericFilter::NumericFilter(
    QLineEdit *control, int maxIntDigits, int maxFracDigits, bool allowMinus, bool allowLeadingZeros, bool allowEmpty)
    : EditFilter(control), m_maxIntDigits(maxIntDigits), m_maxFracDigits(maxFracDigits), m_allowMinus(allowMinus),
      m_allowLeadingZeros(allowLeadingZeros), m_allowEmpty(allowEmpty)
{
}

QString NumericFilter::controlText() const
{
    const QLineEdit *edit = filteredControl();
    return edit ? edit->text() : QString();
}

bool NumericFilter::acceptsText() const
{
    int length = 0;
    return isTextValid(length);
}

bool NumericFilter::isTextValid(int &length) const
{
    const QString text = controlText();
    const QString separator = QLocale().decimalPoint();
    length = int(text.size());
    if (length == 0 && !m_allowEmpty)
        return false;

    bool negative = false;
    int separatorAt = -1;  // index of the separator's first character
    for (int I = 0; I < length;) {
        const QChar ch = text.at(I);
        if (ch == u'-') {
            if (!m_allowMinus || I != 0)
                return false;
            negative = true;
            ++I;
        } else if (ch >= u'0' && ch <= u'9') {
            ++I;
        } else if (separatorAt < 0 && I != 0 && QStringView(text).sliced(I).startsWith(separator)) {
            separatorAt = I;
            I += int(separator.size());
        } else {
            return false;
        }
    }

    const int signLength = negative ? 1 : 0;
    const int intDigits = (separatorAt >= 0 ? separatorAt : length) - signLength;
    const int fracDigits = separatorAt >= 0 ? length - separatorAt - int(separator.size()) : 0;
    if (!m_allowLeadingZeros && intDigits > 1 && text.at(signLength) == u'0')
        return false;
    if (intDigits > m_maxIntDigits || fracDigits > m_maxFracDigits || (separatorAt >= 0 && m_maxFracDigits == 0))
        return false;
    return isValueValid();
}

bool NumericFilter::isValueValid() const
{
    return true;
}

DoubleFilter::DoubleFilter(QLineEdit *control, int maxIntDigits, int maxFracDigits, bool allowMinus,
    bool allowLeadingZeros, bool allowEmpty, double lowLimit, double highLimit)
    : NumericFilter(control, maxIntDigits, maxFracDigits, allowMinus, allowLeadingZeros, allowEmpty),
      m_lowLimit(lowLimit), m_highLimit(highLimit)
{
}

bool DoubleFilter::isValueValid() const
{
    const QString text = controlText();
    if (allowsEmpty() && text.isEmpty())
        return true;
    bool converted = false;
    const double value = QLocale().toDouble(text, &converted);
    return converted && m_lowLimit <= value && value <= m_highLimit;
}

InputFilter integerFilter(int digits)
{
    return {FilterKind::Integer, digits, 0, false, std::nullopt};
}

InputFilter digitsFilter(int digits)
{
    return {FilterKind::Digits, digits, 0, false, std::nullopt};
}

InputFilter optionalDigitsFilter(int digits)
{
    return {FilterKind::Digits, digits, 0, true, std::nullopt};
}

InputFilter decimalFilter(int intDigits, int fracDigits)
{
    return {FilterKind::Decimal, intDigits, fracDigits, false, std::nullopt};
}

InputFilter decimalFilter(int intDigits, int fracDigits, double low, double high)
{
    return {FilterKind::Decimal, intDigits, fracDigits, false, FilterLimits{low, high}};
}

NumericFilter *attachInputFilter(QLineEdit *edit, const InputFilter &filter)
{
    const bool leadingZeros = filter.kind == FilterKind::Digits;
    const int fracDigits = filter.kind == FilterKind::Decimal ? filter.fracDigits : 0;
    if (filter.limits)
        return new DoubleFilter(edit, filter.intDigits, fracDigits, false, leadingZeros, filter.emptyAllowed,
            filter.limits->low, filter.limits->high);
    return new NumericFilter(edit, filter.intDigits, fracDigits, false, leadingZeros, filter.emptyAllowed);
}
