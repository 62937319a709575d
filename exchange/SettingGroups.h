// The groups of settings an export can take: the table the selection offers,
// the tree of check boxes made from it, and the settings its checked boxes
// select.
#pragma once

#include "ExchangeFile.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The purposes of a group or a selection: those below FirstExtPurpose in one
// set, each kind's purposes from there to the last one an export writes in a
// set of their own.
inline constexpr int FirstExtPurpose = 256;
static_assert(Exchange::LastValuePurpose >= FirstExtPurpose && Exchange::LastCaptionPurpose >= FirstExtPurpose);
using PurposeBits = std::bitset<FirstExtPurpose>;
using ExtCaptionPurposeBits = std::bitset<Exchange::LastCaptionPurpose + 1 - FirstExtPurpose>;  // purposes 256 + i
using ExtValuePurposeBits = std::bitset<Exchange::LastValuePurpose + 1 - FirstExtPurpose>;      // purposes 256 + i

struct SettingExtras {
    bool pictures = false;  // the group stands for the register's stored pictures
};

inline constexpr quint8 TopLevelNode = 255;

// One settings group. A parent row stands before its children.
struct SettingNode {
    QString title;
    quint8 parentIndex = TopLevelNode;
    PurposeBits captionPurposes;
    ExtCaptionPurposeBits extCaptionPurposes;
    PurposeBits valuePurposes;
    ExtValuePurposeBits extValuePurposes;
    SettingExtras extras;
};
using SettingNodeList = std::vector<SettingNode>;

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

// The tree of rows 0 to lastIndex of Nodes, every node Checked: its top-level
// nodes, owned by the caller until a view takes them. Rows flagged Pictures
// are left out unless allowPictureRows, and so is a row whose parent row was
// left out. Throws WizardError for a malformed table.
using SettingGroupItems = std::vector<std::unique_ptr<QTreeWidgetItem>>;
SettingGroupItems settingGroupTree(const SettingNodeList &nodes, int lastIndex, bool allowPictureRows);

// What Tree's boxes select: All when every node is checked, and the purposes
// of every checked leaf group.
SettingsSelection checkedSettings(const QTreeWidget &tree, const SettingNodeList &nodes);

// The selection the dialog yields when exactly the groups titled Titles (and
// everything below them) are checked. Throws WizardError for an unknown
// title or an empty list. A title may be given in Russian or in English.
SettingsSelection selectSettingsByTitles(
    const SettingNodeList &nodes, int lastIndex, bool allowPictureRows, const QStringList &titles);
