#include "SelectSettingsDialog.h"
#include "ui_SelectSettingsDialog.h"

#include "CheckTree.h"
#include "ErrorGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {
bool hasBox(NodeCheck state)
{
    return state == NodeCheck::Checked || state == NodeCheck::Unchecked || state == NodeCheck::PartlyChecked;
}
}

bool selectSettings(const SettingNodeList &nodes, int lastIndex, bool allowPictureRows, SettingsSelection &selection)
{
    SettingGroupItems topLevel = settingGroupTree(nodes, lastIndex, allowPictureRows);
    SelectSettingsDialog dialog(QApplication::activeWindow());
    for (auto &node : topLevel)
        dialog.tree()->addTopLevelItem(node.release());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.tree()->topLevelItemCount() > 0)
        selection = checkedSettings(*dialog.tree(), nodes);
    return true;
}

SelectSettingsDialog::SelectSettingsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::SelectSettingsDialog>())
{
    ui->setupUi(this);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->TVSettings->installEventFilter(this);
    ui->TVSettings->viewport()->installEventFilter(this);
}

SelectSettingsDialog::~SelectSettingsDialog() = default;

QTreeWidget *SelectSettingsDialog::tree() const
{
    return ui->TVSettings;
}

void SelectSettingsDialog::updateOkButton()
{
    const QTreeWidgetItem *top = ui->TVSettings->topLevelItem(0);
    ui->btnOK->setEnabled(!top || nodeCheck(top) != NodeCheck::Unchecked);
}

void SelectSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runGuarded(this, [this] { showExpanded(); });
}

void SelectSettingsDialog::showExpanded()
{
    ui->TVSettings->expandAll();
    updateOkButton();
}

bool SelectSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->TVSettings && event->type() == QEvent::KeyPress)
        runGuarded(this, [&] { settingsTreeKeyPress(static_cast<QKeyEvent *>(event)); });
    else if (watched == ui->TVSettings->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        runGuarded(this, [&] { settingsTreeMousePress(static_cast<QMouseEvent *>(event)); });
    return QDialog::eventFilter(watched, event);
}

void SelectSettingsDialog::settingsTreeKeyPress(const QKeyEvent *event)
{
    const bool plainSpace =
        event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QTreeWidgetItem *selected = ui->TVSettings->currentItem();
    if (!plainSpace || !selected)
        return;
    toggleNodeCheck(selected);
    updateOkButton();
}

void SelectSettingsDialog::settingsTreeMousePress(const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem *node = ui->TVSettings->itemAt(position);
    if (!node || !isOnCheckBox(node, position))
        return;
    toggleNodeCheck(node);
    updateOkButton();
}

bool SelectSettingsDialog::isOnCheckBox(const QTreeWidgetItem *item, const QPoint &position) const
{
    if (!hasBox(nodeCheck(item)))
        return false;
    QStyleOptionViewItem option;
    option.initFrom(ui->TVSettings->viewport());
    option.rect = ui->TVSettings->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    const QRect box =
        ui->TVSettings->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, ui->TVSettings);
    return box.contains(position);
}
