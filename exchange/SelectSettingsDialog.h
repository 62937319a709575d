// The groups of settings an export can take, and the dialog in which the
// user checks the groups that go into the file.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <bitset>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class SelectSettingsDialog;
}

using PurposeBits = std::bitset<256>;           // purposes 0 to 255
using ExtCaptionPurposeBits = std::bitset<47>;  // caption purposes 256 + i
using ExtValuePurposeBits = std::bitset<91>;    // value purposes 256 + i

struct SettingExtras {
    bool pictures = false;  // the group stands for the register's stored pictures
};

// One settings group. A parent row stands before its children.
struct SettingNode {
    QString title;
    quint8 parentIndex = 255;  // 255: a top-level node
    PurposeBits captionPurposes;
    ExtCaptionPurposeBits extCaptionPurposes;
    PurposeBits valuePurposes;
    ExtValuePurposeBits extValuePurposes;
    SettingExtras extras;
};
using SettingNodeList = std::vector<SettingNode>;

inline constexpr quint8 TopLevelNode = 255;

// The groups the main dialog offers: "Настройки" with eleven groups below it.
extern const SettingNodeList SettingNodes;

// The index of the last row of Nodes: the dialog offers every row of its table.
int lastNodeIndex(const SettingNodeList &nodes);
// The title shown for Node, in the language in force; Node.Title is the Russian one.
QString settingGroupTitle(const SettingNode &node);

// Every title Node is found by: the Russian, the English and the shown one.
QStringList settingGroupTitles(const SettingNode &node);

// What the user chose: every node checked (All), or the union of the checked
// leaf groups' purposes.
struct SettingsSelection {
    bool all = false;
    PurposeBits captionPurposes;
    ExtCaptionPurposeBits extCaptionPurposes;
    PurposeBits valuePurposes;
    ExtValuePurposeBits extValuePurposes;
    bool pictures = false;
};

// Shows the groups of rows 0 to lastIndex, all checked; rows flagged Pictures
// only when allowPictureRows. True when the user closed the dialog with OK;
// only then is Selection filled. Throws WizardError for a malformed table.
bool selectSettings(const SettingNodeList &nodes, int lastIndex, bool allowPictureRows, SettingsSelection &selection);

// The selection the dialog yields when exactly the groups titled Titles (and
// everything below them) are checked. Throws WizardError for an unknown
// title or an empty list. A title may be given in Russian or in English.
SettingsSelection selectSettingsByTitles(
    const SettingNodeList &nodes, int lastIndex, bool allowPictureRows, const QStringList &titles);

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
