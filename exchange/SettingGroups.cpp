#include "SettingGroups.h"

#include "CheckTree.h"
#include "WizardError.h"
#include "WizardLanguage.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <algorithm>
#include <initializer_list>

namespace {
// A run of purpose numbers, or a single one.
struct Span {
    int first;
    int last;
    Span(int only) : first(only), last(only) { }
    Span(int from, int to) : first(from), last(to) { }
};

PurposeBits purposes(std::initializer_list<Span> spans)
{
    PurposeBits set;
    for (const Span &span : spans)
        for (int purpose = span.first; purpose <= span.last; ++purpose)
            set.set(size_t(purpose));
    return set;
}

SettingNode group(const char *title, quint8 parent, PurposeBits values, PurposeBits captions)
{
    SettingNode node;
    node.title = QString::fromUtf8(title);
    node.parentIndex = parent;
    node.valuePurposes = values;
    node.captionPurposes = captions;
    return node;
}
}

const SettingNodeList SettingNodes = {
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Настройки"), TopLevelNode, {}, {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Основные"), 0, purposes({0, 8, 40, 46, 51, 55, 58}), {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Порты"), 0, purposes({{31, 36}, 44}), {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Дополнительные"), 0,
        purposes({1, {4, 6}, 43, 47, 49, 50, 167, 168, {172, 174}, 195}), {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Оплата"), 0, purposes({2, 3, 41}), purposes({{66, 68}})),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Скидки"), 0, purposes({{11, 14}}), {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Клише/реклама"), 0, purposes({45}), purposes({{0, 5}, {69, 72}})),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Налоги"), 0, purposes({9, {15, 30}, {84, 166}}), {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Печать"), 0, purposes({10, {37, 39}, 48, {169, 171}}), {}),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Кассиры"), 0, {}, purposes({{6, 35}})),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Секции"), 0, {}, purposes({{36, 65}, {122, 190}})),
    group(QT_TRANSLATE_NOOP("SelectSettingsDialog", "Валюта"), 0, purposes({{175, 194}}), purposes({{191, 200}})),
};

int lastNodeIndex(const SettingNodeList &nodes)
{
    return int(nodes.size()) - 1;
}

namespace {
// The table row a node was made from.
constexpr int RowRole = Qt::UserRole + 1;
// Every title the group answers to when it is looked up by title.
constexpr int TitlesRole = Qt::UserRole + 2;

void checkTable(const SettingNodeList &nodes, int lastIndex)
{
    if (lastIndex >= int(nodes.size()))
        throw WizardError(QCoreApplication::translate("SelectSettingsDialog", "Таблица групп настроек: нет строки %1")
                              .arg(lastIndex));
    for (int row = 0; row <= lastIndex; ++row) {
        const int parent = nodes[size_t(row)].parentIndex;
        if (parent != TopLevelNode && parent >= row)
            throw WizardError(QCoreApplication::translate("SelectSettingsDialog",
                "Таблица групп настроек: строка %1 ссылается на строку %2, "
                "которая не стоит перед ней")
                                  .arg(row)
                                  .arg(parent));
    }
}

QTreeWidgetItem *makeNode(const SettingNode &row, int rowIndex, QTreeWidgetItem *parent)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
    // Not user-checkable: the dialog toggles the boxes itself, with its own rules.
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    node->setText(0, settingGroupTitle(row));
    node->setData(0, TitlesRole, settingGroupTitles(row));
    node->setData(0, RowRole, rowIndex);
    setNodeCheck(node, NodeCheck::Checked);
    return node;
}
}

SettingGroupItems settingGroupTree(const SettingNodeList &nodes, int lastIndex, bool allowPictureRows)
{
    checkTable(nodes, lastIndex);
    SettingGroupItems topLevel;
    std::vector<QTreeWidgetItem *> nodeOfRow(size_t(std::max(lastIndex + 1, 0)), nullptr);
    for (int row = 0; row <= lastIndex; ++row) {
        const SettingNode &node = nodes[size_t(row)];
        if (node.extras.pictures && !allowPictureRows)
            continue;
        if (node.parentIndex == TopLevelNode) {
            topLevel.emplace_back(makeNode(node, row, nullptr));
            nodeOfRow[size_t(row)] = topLevel.back().get();
        } else if (QTreeWidgetItem *parent = nodeOfRow[node.parentIndex]) {
            nodeOfRow[size_t(row)] = makeNode(node, row, parent);
        }
    }
    return topLevel;
}

namespace {
void addLeafGroup(const SettingNode &row, SettingsSelection &selection)
{
    selection.captionPurposes |= row.captionPurposes;
    selection.extCaptionPurposes |= row.extCaptionPurposes;
    selection.valuePurposes |= row.valuePurposes;
    selection.extValuePurposes |= row.extValuePurposes;
    selection.pictures = selection.pictures || row.extras.pictures;
}

void collectSubtree(const QTreeWidgetItem *node, const SettingNodeList &nodes, SettingsSelection &selection)
{
    const bool checked = nodeCheck(node) == NodeCheck::Checked;
    if (!checked)
        selection.all = false;
    if (checked && node->childCount() == 0)
        addLeafGroup(nodes[size_t(node->data(0, RowRole).toInt())], selection);
    for (int child = 0; child < node->childCount(); ++child)
        collectSubtree(node->child(child), nodes, selection);
}

template <class TopLevelNodes>
SettingsSelection collectSelection(const TopLevelNodes &topLevel, const SettingNodeList &nodes)
{
    SettingsSelection selection;
    selection.all = true;
    for (const auto &node : topLevel)
        collectSubtree(&*node, nodes, selection);
    return selection;
}

QTreeWidgetItem *findTitled(QTreeWidgetItem *node, const QString &title)
{
    if (node->data(0, TitlesRole).toStringList().contains(title))
        return node;
    for (int child = 0; child < node->childCount(); ++child)
        if (QTreeWidgetItem *found = findTitled(node->child(child), title))
            return found;
    return nullptr;
}

QTreeWidgetItem *findTitled(const SettingGroupItems &topLevel, const QString &title)
{
    for (const auto &node : topLevel)
        if (QTreeWidgetItem *found = findTitled(node.get(), title))
            return found;
    throw WizardError(QCoreApplication::translate("SelectSettingsDialog", "Нет группы настроек «%1»").arg(title));
}
}

QString settingGroupTitle(const SettingNode &node)
{
    return QCoreApplication::translate("SelectSettingsDialog", node.title.toUtf8().constData());
}

QStringList settingGroupTitles(const SettingNode &node)
{
    QStringList titles = {node.title, englishText("SelectSettingsDialog", node.title), settingGroupTitle(node)};
    titles.removeDuplicates();
    return titles;
}

SettingsSelection checkedSettings(const QTreeWidget &tree, const SettingNodeList &nodes)
{
    QList<QTreeWidgetItem *> topLevel;
    for (int index = 0; index < tree.topLevelItemCount(); ++index)
        topLevel.append(tree.topLevelItem(index));
    return collectSelection(topLevel, nodes);
}

SettingsSelection selectSettingsByTitles(
    const SettingNodeList &nodes, int lastIndex, bool allowPictureRows, const QStringList &titles)
{
    if (titles.isEmpty())
        throw WizardError(QCoreApplication::translate("SelectSettingsDialog", "Не указано ни одной группы настроек"));
    const SettingGroupItems topLevel = settingGroupTree(nodes, lastIndex, allowPictureRows);
    for (const auto &node : topLevel)
        setSubtreeCheck(NodeCheck::Unchecked, node.get());
    for (const QString &title : titles) {
        QTreeWidgetItem *node = findTitled(topLevel, title);
        setSubtreeCheck(NodeCheck::Checked, node);
        updateParentCheck(node->parent());
    }
    return collectSelection(topLevel, nodes);
}
