// Three-state check boxes on any tree whose nodes carry a check state: toggle
// a node, spread a state to its subtree, recompute its ancestors.
#pragma once

#include <bitset>

class QTreeWidgetItem;

// A node's check state, shown as its box: Checked, Unchecked and PartlyChecked
// have a box; None and Locked have none. Toggling never changes a Locked node.
enum class TNodeCheck { None = 0, Checked = 1, Unchecked = 2, PartlyChecked = 3, Locked = 4 };

// A set of check states; bit 0 stands for None and any state outside 1 to 4.
using TNodeCheckSet = std::bitset<5>;
void IncludeCheck(TNodeCheckSet &States, TNodeCheck State);

TNodeCheck NodeCheck(const QTreeWidgetItem *Node);
// Keeps the state and shows it through the item's check-state role.
void SetNodeCheck(QTreeWidgetItem *Node, TNodeCheck State);

// Checked or PartlyChecked unchecks the subtree, Unchecked checks it, any
// other state leaves it; then the ancestors are recomputed.
void ToggleNodeCheck(QTreeWidgetItem *Node);
// Gives State to Node and every descendant, skipping Locked nodes themselves
// (their children still change).
void SetSubtreeCheck(TNodeCheck State, QTreeWidgetItem *Node);
// Recomputes Node from its direct children, then its parent, up to the top.
void UpdateParentCheck(QTreeWidgetItem *Node);
// The state of a parent whose children have the given states.
TNodeCheck CheckFromChildren(const TNodeCheckSet &States);
