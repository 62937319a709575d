// The dialog in which the user checks the groups of settings that go into an
// export.
#pragma once

#include "SettingGroups.h"

#include <QDialog>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class SelectSettingsDialog;
}

// Shows the groups of rows 0 to lastIndex, all checked; rows flagged Pictures
// only when allowPictureRows. True when the user closed the dialog with OK;
// only then is Selection filled. Throws WizardError for a malformed table.
bool selectSettings(const SettingNodeList &nodes, int lastIndex, bool allowPictureRows, SettingsSelection &selection);

class SelectSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectSettingsDialog(QWidget *parent = nullptr);
    ~SelectSettingsDialog() override;

    QTreeWidget *tree() const;
    // OK is enabled unless the top node is Unchecked.
    void updateOkButton();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::SelectSettingsDialog> ui;

    void showExpanded();
    void settingsTreeKeyPress(const QKeyEvent *event);
    void settingsTreeMousePress(const QMouseEvent *event);
    bool isOnCheckBox(const QTreeWidgetItem *item, const QPoint &position) const;
};
