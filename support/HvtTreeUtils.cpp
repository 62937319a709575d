/*
 * Keeps a check state on tree nodes in a private role and mirrors it to the visible check box. A
 * toggle first pushes the new state down the subtree, then recomputes the ancestors from their
 * children, bottom up. Locked nodes are passed over on the way down.
 */
#include "HvtTreeUtils.h"

#include <QTreeWidgetItem>

namespace {
// The role that keeps the state; Qt::CheckStateRole only shows it.
constexpr int NodeCheckRole = Qt::UserRole + 0x4e43;

QVariant shownCheck(TNodeCheck State)
{
    switch (State) {
    case TNodeCheck::Checked:
        return Qt::Checked;
    case TNodeCheck::Unchecked:
        return Qt::Unchecked;
    case TNodeCheck::PartlyChecked:
        return Qt::PartiallyChecked;
    default:
        // An empty value removes the check box, so a locked node shows none.
        return QVariant();
    }
}

TNodeCheckSet checksOf(std::initializer_list<TNodeCheck> States)
{
    TNodeCheckSet set;
    for (TNodeCheck state : States)
        IncludeCheck(set, state);
    return set;
}

bool isSubsetOf(const TNodeCheckSet &States, const TNodeCheckSet &Allowed)
{
    return (States & ~Allowed).none();
}
}

void IncludeCheck(TNodeCheckSet &States, TNodeCheck State)
{
    const int value = int(State);
    // Bit 0 collects values outside 1 to 4, which keeps the index within the set.
    States.set(value >= 1 && value <= 4 ? size_t(value) : 0);
}

TNodeCheck NodeCheck(const QTreeWidgetItem *Node)
{
    // A node that was never given a state reads as 0.
    return TNodeCheck(Node->data(0, NodeCheckRole).toInt());
}

void SetNodeCheck(QTreeWidgetItem *Node, TNodeCheck State)
{
    Node->setData(0, NodeCheckRole, int(State));
    Node->setData(0, Qt::CheckStateRole, shownCheck(State));
}

void ToggleNodeCheck(QTreeWidgetItem *Node)
{
    switch (NodeCheck(Node)) {
    case TNodeCheck::Checked:
    case TNodeCheck::PartlyChecked:
        SetSubtreeCheck(TNodeCheck::Unchecked, Node);
        break;
    case TNodeCheck::Unchecked:
        SetSubtreeCheck(TNodeCheck::Checked, Node);
        break;
    default:
        break;
    }
    UpdateParentCheck(Node->parent());
}

void SetSubtreeCheck(TNodeCheck State, QTreeWidgetItem *Node)
{
    if (NodeCheck(Node) != TNodeCheck::Locked)
        SetNodeCheck(Node, State);
    // Children of a locked node are still visited and may change.
    for (int child = 0; child < Node->childCount(); ++child)
        SetSubtreeCheck(State, Node->child(child));
}

void UpdateParentCheck(QTreeWidgetItem *Node)
{
    // Each level reads only its direct children, so the lower level must be settled first; a null
    // Node ends the loop at once.
    for (; Node; Node = Node->parent()) {
        TNodeCheckSet states;
        for (int child = 0; child < Node->childCount(); ++child)
            IncludeCheck(states, NodeCheck(Node->child(child)));
        SetNodeCheck(Node, CheckFromChildren(states));
    }
}

TNodeCheck CheckFromChildren(const TNodeCheckSet &States)
{
    const TNodeCheckSet locked = checksOf({TNodeCheck::Locked});
    // Tested first because a set of only Locked would also pass the Unchecked test below.
    if (States == locked)
        return TNodeCheck::Locked;
    if (States.test(size_t(TNodeCheck::Checked)) &&
        isSubsetOf(States, checksOf({TNodeCheck::Checked, TNodeCheck::Locked})))
        return TNodeCheck::Checked;
    // Checked with Locked has already returned Checked. Unchecked with Locked gives Unchecked, as
    // does an empty set, while Checked with Unchecked falls through to PartlyChecked.
    if (isSubsetOf(States, checksOf({TNodeCheck::Unchecked, TNodeCheck::Locked})))
        return TNodeCheck::Unchecked;
    return TNodeCheck::PartlyChecked;
}
