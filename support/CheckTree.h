// Three-state check boxes on any tree whose nodes carry a check state: toggle
// a node, spread a state to its subtree, recompute its ancestors.
#pragma once

#include <bitset>

class QTreeWidgetItem;

// A node's check state, shown as its box: Checked, Unchecked and PartlyChecked
// have a box; None and Locked have none. Toggling never changes a Locked node.
enum class NodeCheck { None = 0, Checked = 1, Unchecked = 2, PartlyChecked = 3, Locked = 4 };

// A set of check states; bit 0 stands for None and any state outside 1 to 4.
using NodeCheckSet = std::bitset<5>;
void includeCheck(NodeCheckSet &states, NodeCheck state);

NodeCheck nodeCheck(const QTreeWidgetItem *node);
// Keeps the state and shows it through the item's check-state role.
void setNodeCheck(QTreeWidgetItem *node, NodeCheck state);

// Checked or PartlyChecked unchecks the subtree, Unchecked checks it, any
// other state leaves it; then the ancestors are recomputed.
void toggleNodeCheck(QTreeWidgetItem *node);
// Gives State to Node and every descendant, skipping Locked nodes themselves
// (their children still change).
void setSubtreeCheck(NodeCheck state, QTreeWidgetItem *node);
// Recomputes Node from its direct children, then its parent, up to the top.
void updateParentCheck(QTreeWidgetItem *node);
// The state of a parent whose children have the given states.
NodeCheck checkFromChildren(const NodeCheckSet &states);
