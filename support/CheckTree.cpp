#include "CheckTree.h"

#include <QTreeWidgetItem>

namespace {
// The role that keeps the state; Qt::CheckStateRole only shows it.
constexpr int NodeCheckRole = Qt::UserRole + 0x4e43;

QVariant shownCheck(NodeCheck state)
{
    switch (state) {
    case NodeCheck::Checked:
        return Qt::Checked;
    case NodeCheck::Unchecked:
        return Qt::Unchecked;
    case NodeCheck::PartlyChecked:
        return Qt::PartiallyChecked;
    default:
        return QVariant();
    }
}

NodeCheckSet checksOf(std::initializer_list<NodeCheck> states)
{
    NodeCheckSet set;
    for (NodeCheck state : states)
        includeCheck(set, state);
    return set;
}

bool isSubsetOf(const NodeCheckSet &states, const NodeCheckSet &allowed)
{
    return (states & ~allowed).none();
}
}

void includeCheck(NodeCheckSet &states, NodeCheck state)
{
    const int value = int(state);
    states.set(value >= 1 && value <= 4 ? size_t(value) : 0);
}

NodeCheck nodeCheck(const QTreeWidgetItem *node)
{
    return NodeCheck(node->data(0, NodeCheckRole).toInt());
}

void setNodeCheck(QTreeWidgetItem *node, NodeCheck state)
{
    node->setData(0, NodeCheckRole, int(state));
    node->setData(0, Qt::CheckStateRole, shownCheck(state));
}

void toggleNodeCheck(QTreeWidgetItem *node)
{
    switch (nodeCheck(node)) {
    case NodeCheck::Checked:
    case NodeCheck::PartlyChecked:
        setSubtreeCheck(NodeCheck::Unchecked, node);
        break;
    case NodeCheck::Unchecked:
        setSubtreeCheck(NodeCheck::Checked, node);
        break;
    default:
        break;
    }
    updateParentCheck(node->parent());
}

void setSubtreeCheck(NodeCheck state, QTreeWidgetItem *node)
{
    if (nodeCheck(node) != NodeCheck::Locked)
        setNodeCheck(node, state);
    for (int child = 0; child < node->childCount(); ++child)
        setSubtreeCheck(state, node->child(child));
}

void updateParentCheck(QTreeWidgetItem *node)
{
    for (; node; node = node->parent()) {
        NodeCheckSet states;
        for (int child = 0; child < node->childCount(); ++child)
            includeCheck(states, nodeCheck(node->child(child)));
        setNodeCheck(node, checkFromChildren(states));
    }
}

NodeCheck checkFromChildren(const NodeCheckSet &states)
{
    const NodeCheckSet locked = checksOf({NodeCheck::Locked});
    if (states == locked)
        return NodeCheck::Locked;
    if (states.test(size_t(NodeCheck::Checked)) &&
        isSubsetOf(states, checksOf({NodeCheck::Checked, NodeCheck::Locked})))
        return NodeCheck::Checked;
    if (isSubsetOf(states, checksOf({NodeCheck::Unchecked, NodeCheck::Locked})))
        return NodeCheck::Unchecked;
    return NodeCheck::PartlyChecked;
}
