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
class TfrmWizard_SelectSettings;
}

using TPurposeBits = std::bitset<256>;           // purposes 0 to 255
using TExtCaptionPurposeBits = std::bitset<47>;  // caption purposes 256 + i
using TExtValuePurposeBits = std::bitset<91>;    // value purposes 256 + i

struct TSettingExtras {
    bool Pictures = false;  // the group stands for the register's stored pictures
};

// One settings group. A parent row stands before its children.
struct RSettingNode {
    QString Title;
    quint8 ParentIndex = 255;  // 255: a top-level node
    TPurposeBits CaptionPurposes;
    TExtCaptionPurposeBits ExtCaptionPurposes;
    TPurposeBits ValuePurposes;
    TExtValuePurposeBits ExtValuePurposes;
    TSettingExtras Extras;
};
using TSettingNodes = std::vector<RSettingNode>;

inline constexpr quint8 TopLevelNode = 255;

// The groups the main dialog offers: "Настройки" with eleven groups below it.
extern const TSettingNodes SettingNodes;

// The index of the last row of Nodes: the dialog offers every row of its table.
int LastNodeIndex(const TSettingNodes &Nodes);
// The title shown for Node, in the language in force; Node.Title is the Russian one.
QString SettingGroupTitle(const RSettingNode &Node);

// Every title Node is found by: the Russian, the English and the shown one.
QStringList SettingGroupTitles(const RSettingNode &Node);

// What the user chose: every node checked (All), or the union of the checked
// leaf groups' purposes.
struct TSettingsSelection {
    bool All = false;
    TPurposeBits CaptionPurposes;
    TExtCaptionPurposeBits ExtCaptionPurposes;
    TPurposeBits ValuePurposes;
    TExtValuePurposeBits ExtValuePurposes;
    bool Pictures = false;
};

// Shows the groups of rows 0 to LastIndex, all checked; rows flagged Pictures
// only when AllowPictureRows. True when the user closed the dialog with OK;
// only then is Selection filled. Throws EWizardError for a malformed table.
bool SelectSettings(const TSettingNodes &Nodes, int LastIndex, bool AllowPictureRows, TSettingsSelection &Selection);

// The selection the dialog yields when exactly the groups titled Titles (and
// everything below them) are checked. Throws EWizardError for an unknown
// title or an empty list. A title may be given in Russian or in English.
TSettingsSelection SelectSettingsByTitles(
    const TSettingNodes &Nodes, int LastIndex, bool AllowPictureRows, const QStringList &Titles);

class TfrmWizard_SelectSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWizard_SelectSettings(QWidget *parent = nullptr);
    ~TfrmWizard_SelectSettings() override;

    QTreeWidget *Tree() const;
    // OK is enabled unless the top node is Unchecked.
    void UpdateOkButton();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TfrmWizard_SelectSettings> ui;

    void FormShow();
    void TVSettingsKeyDown(const QKeyEvent *event);
    void TVSettingsMouseDown(const QMouseEvent *event);
    bool isOnCheckBox(const QTreeWidgetItem *item, const QPoint &position) const;
};
