#include "CashiersPage.h"
#include "ui_CashiersPage.h"

#include "ErrorGuard.h"
#include "GridTable.h"
#include "InputFilter.h"
#include "StringGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

namespace {
constexpr int PasswordCount = 30;
constexpr int PasswordColumn = 1;
constexpr int UnlimitedLength = 32767;  // a line edit's own maximum

const GridDeclaration PasswordTable = {
    "SGPasswords",
    1,
    PasswordCount,
    QT_TRANSLATE_NOOP("SettingTables", "Кассир %1"),
    {{PasswordColumn, {{PasswordCount, 5}}, SettingKind::Caption, Conversion::CaptionText, LimitSource::Heading,
        QT_TRANSLATE_NOOP("SettingTables", "Пароль"), {}}},
};
}

// Paints every body cell of the grid it is set on as a row of password
// characters while masking is on; the cells keep the passwords themselves.
class PasswordMaskStyle : public QProxyStyle {
public:
    explicit PasswordMaskStyle(QObject *parent) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        setParent(parent);
    }

    bool masked = true;

    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (element != CE_ItemViewItem || !masked || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionViewItem maskedItem(*item);
        maskedItem.text = QString(item->text.size(), passwordCharacter(widget));
        QProxyStyle::drawControl(element, &maskedItem, painter, widget);
    }

    QChar passwordCharacter(const QWidget *widget) const
    {
        return QChar(styleHint(SH_LineEdit_PasswordCharacter, nullptr, widget));
    }
};

CashiersPage::CashiersPage(PageOwner *owner) : SettingsPage(owner), ui(std::make_unique<Ui::CashiersPage>())
{
    ui->setupUi(this);
    m_maskStyle = new PasswordMaskStyle(ui->SGPasswords);
    ui->SGPasswords->setStyle(m_maskStyle);
    prepareGrid();
    m_passwords = std::make_unique<GridTable>(this, PasswordTable);
    m_passwords->connectChanges([this] { controlChange(); });
    addSettingsTable(*m_passwords);
}

CashiersPage::~CashiersPage() = default;

void CashiersPage::prepareGrid()
{
    StringGrid *grid = ui->SGPasswords;
    grid->setColCount(2);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    grid->setGridRowCount(PasswordCount + 1);
    grid->setColWidth(1, 242);
    grid->setDefaultRowHeight(18);
    grid->setEditing(true);

    grid->connectEditorReady(this, [this](int col, int) { preparePasswordEditor(col); });
    connectGuarded(ui->chkShowCashierPasswords, &QCheckBox::clicked, this, [this](bool) { showCashierPasswords(); });
}

void CashiersPage::readSettings(ProgressDialog *progress)
{
    SettingsPage::readSettings(progress);
    labelAdministrators();
}

// The last two rows the register has belong to its administrators.
void CashiersPage::labelAdministrators()
{
    StringGrid *grid = ui->SGPasswords;
    const int rowCount = grid->gridRowCount();
    grid->setCell(0, rowCount - 2, QCoreApplication::translate("CashiersPage", "Админ."));
    grid->setCell(0, rowCount - 1, QCoreApplication::translate("CashiersPage", "Сис.админ."));
}

void CashiersPage::preparePasswordEditor(int col)
{
    StringGrid *grid = ui->SGPasswords;
    QLineEdit *editor = grid->editor();
    if (!editor)
        return;
    // An editor that is reused keeps the filter of its previous cell: replace it.
    qDeleteAll(editor->findChildren<EditFilter *>(Qt::FindDirectChildrenOnly));
    editor->setMaxLength(UnlimitedLength);
    editor->setEchoMode(passwordsShown() ? QLineEdit::Normal : QLineEdit::Password);
    if (col == PasswordColumn)
        attachInputFilter(editor, optionalDigitsFilter(m_passwords->editorLimit(PasswordColumn)));
}

void CashiersPage::showCashierPasswords()
{
    showPasswords(ui->chkShowCashierPasswords->isChecked());
}

bool CashiersPage::passwordsShown() const
{
    return !m_maskStyle->masked;
}

void CashiersPage::showPasswords(bool shown)
{
    m_maskStyle->masked = !shown;
    if (QLineEdit *editor = ui->SGPasswords->editor())
        editor->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    ui->SGPasswords->viewport()->update();
}
