/*
 * Edits the cashiers' passwords in a grid whose cells hold the real text while a style paints them
 * as password characters. The grid table moves the texts to and from the driver, so masking
 * affects neither reading nor writing. The style's flag is the one record of whether passwords are
 * shown: the check box sets it, painting consults it, and an editor takes its echo mode from it
 * when it opens. The style must therefore exist before the edit handler can run.
 */
#include "Wizard_PasswordsWithOutNamesProp.h"
#include "ui_Wizard_PasswordsWithOutNamesProp.h"

#include "ErrorGuard.h"
#include "HvtWndProcs.h"
#include "StringGrid.h"
#include "Wizard_GridTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

namespace {
constexpr int PasswordCount = 30;
constexpr int PasswordColumn = 1;
constexpr int UnlimitedLength = 32767;  // a line edit's own maximum

// Row 1 is caption 1 + 5 = 6 and row 30 is caption 35.
const TGridDeclaration PasswordTable = {
    "SGPasswords",
    1,
    PasswordCount,
    QT_TRANSLATE_NOOP("SettingTables", "Кассир %1"),
    {{PasswordColumn, {{PasswordCount, 5}}, TCellKind::Caption, TCellConversion::Text, TLimitSource::Heading,
        QT_TRANSLATE_NOOP("SettingTables", "Пароль"), {}}},
};
}

// Paints every body cell of the grid it is set on as a row of password
// characters while masking is on; the cells keep the passwords themselves.
class TPasswordMaskStyle : public QProxyStyle {
public:
    // A proxy style takes ownership of the style it wraps, so it is given a new instance of the
    // same name; wrapping the application's own style object would take that away from the
    // application.
    explicit TPasswordMaskStyle(QObject *Parent) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        // A widget does not own the style set on it, so the parent is what deletes this object.
        setParent(Parent);
    }

    bool Masked = true;

    void drawControl(
        ControlElement Element, const QStyleOption *Option, QPainter *Painter, const QWidget *Widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(Option);
        // Other elements, headers among them, are drawn unchanged, as is an option that is not a
        // view item, for which the cast gives null.
        if (Element != CE_ItemViewItem || !Masked || !item) {
            QProxyStyle::drawControl(Element, Option, Painter, Widget);
            return;
        }
        // The option is const and describes the real cell, so the text is replaced in a copy. A
        // text of 1234 is drawn as four password characters, and an empty cell stays empty.
        QStyleOptionViewItem masked(*item);
        masked.text = QString(item->text.size(), PasswordCharacter(Widget));
        QProxyStyle::drawControl(Element, &masked, Painter, Widget);
    }

    QChar PasswordCharacter(const QWidget *Widget) const
    {
        // Uses the hint that line edits use for their own masking.
        return QChar(styleHint(SH_LineEdit_PasswordCharacter, nullptr, Widget));
    }
};

TfrmWizard_PasswordsWithOutNamesProp::TfrmWizard_PasswordsWithOutNamesProp(TWizardPageOwner *Owner)
    : TCustomWizardForm(Owner), ui(std::make_unique<Ui::TfrmWizard_PasswordsWithOutNamesProp>())
{
    ui->setupUi(this);
    // Set before FormCreate connects the handlers, because they read the flag through this
    // pointer.
    m_maskStyle = new TPasswordMaskStyle(ui->SGPasswords);
    ui->SGPasswords->setStyle(m_maskStyle);
    m_passwords = std::make_unique<TGridTable>(this, PasswordTable);
    m_passwords->ConnectChanges([this] { ControlChange(); });
    FormCreate();
}

TfrmWizard_PasswordsWithOutNamesProp::~TfrmWizard_PasswordsWithOutNamesProp() = default;

void TfrmWizard_PasswordsWithOutNamesProp::FormCreate()
{
    TStringGrid *grid = ui->SGPasswords;
    grid->setColCount(2);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    // One row more than the passwords, for the heading.
    grid->setGridRowCount(PasswordCount + 1);
    grid->setColWidth(0, 90);
    grid->setColWidth(1, 242);
    grid->setDefaultRowHeight(18);
    grid->setEditing(true);

    grid->onGetEditMask = [this](int Col, int Row) { return SGPasswordsGetEditMask(Col, Row); };
    // The clicked signal comes from the user's action, not from setChecked, so code that ticks the
    // box must call ShowPasswords itself.
    connectGuarded(
        ui->chkShowCashierPasswords, &QCheckBox::clicked, this, [this](bool) { chkShowCashierPasswordsClick(); });
}

int TfrmWizard_PasswordsWithOutNamesProp::OperationCount()
{
    return m_passwords->Count();
}

void TfrmWizard_PasswordsWithOutNamesProp::ReadSettings(THvtProgressForm *Progress)
{
    m_passwords->Read(Driver(), Progress);
    // Has to follow the read, because it counts rows from the end of the grid as the read left it
    // and replaces the labels of the last two.
    LabelAdministrators();
}

// The last two rows the register has belong to its administrators.
void TfrmWizard_PasswordsWithOutNamesProp::LabelAdministrators()
{
    TStringGrid *grid = ui->SGPasswords;
    // The count includes the heading: with thirty passwords it is 31, and the labels go to rows 29
    // and 30.
    const int rowCount = grid->gridRowCount();
    grid->setCell(0, rowCount - 2, QCoreApplication::translate("Wizard_PasswordsWithOutNamesProp", "Админ."));
    grid->setCell(0, rowCount - 1, QCoreApplication::translate("Wizard_PasswordsWithOutNamesProp", "Сис.админ."));
}

void TfrmWizard_PasswordsWithOutNamesProp::WriteSettings(THvtProgressForm *Progress)
{
    m_passwords->Write(Driver(), Progress);
}

QString TfrmWizard_PasswordsWithOutNamesProp::SGPasswordsGetEditMask(int Col, int /*Row*/)
{
    TStringGrid *grid = ui->SGPasswords;
    QLineEdit *editor = grid->editor();
    if (!editor)
        return QString();
    // An editor that is reused keeps the filter of its previous cell: replace it.
    qDeleteAll(editor->findChildren<THvtEditFilter *>(Qt::FindDirectChildrenOnly));
    // The filter attached below carries the password's length limit, so the editor's own limit is
    // opened up.
    editor->setMaxLength(UnlimitedLength);
    // Set at each opening, since ShowPasswords can reach only an editor that exists at that
    // moment.
    editor->setEchoMode(PasswordsShown() ? QLineEdit::Normal : QLineEdit::Password);
    if (Col == PasswordColumn)
        AttachInputFilter(editor, OptionalDigitsFilter(m_passwords->EditorLimit(PasswordColumn)));
    return QString();
}

void TfrmWizard_PasswordsWithOutNamesProp::chkShowCashierPasswordsClick()
{
    ShowPasswords(ui->chkShowCashierPasswords->isChecked());
}

bool TfrmWizard_PasswordsWithOutNamesProp::PasswordsShown() const
{
    return !m_maskStyle->Masked;
}

void TfrmWizard_PasswordsWithOutNamesProp::ShowPasswords(bool Shown)
{
    m_maskStyle->Masked = !Shown;
    // An open editor paints its own text and is not covered by the style, so its echo mode is
    // switched separately.
    if (QLineEdit *editor = ui->SGPasswords->editor())
        editor->setEchoMode(Shown ? QLineEdit::Normal : QLineEdit::Password);
    // Changing the flag does not repaint anything by itself; the cells are drawn on the viewport,
    // so that is what gets updated.
    ui->SGPasswords->viewport()->update();
}
