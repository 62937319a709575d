// The settings selection: the three-state tree as a user clicks and presses
// keys in the real dialog, and the selection that comes out of it.
#include "CheckTree.h"
#include "SelectSettingsDialog.h"
#include "WizardError.h"
#include "test_exchange_support.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace ExchangeTest;

namespace {
// Both ends are included: span<256>(11, 14) sets bits 11, 12, 13 and 14. If first is greater than
// last the set stays empty, and a purpose of N or more makes std::bitset throw.
template <size_t N> std::bitset<N> span(int first, int last)
{
    std::bitset<N> set;
    for (int purpose = first; purpose <= last; ++purpose)
        set.set(size_t(purpose));
    return set;
}

std::vector<NodeCheck> groupChecks(QTreeWidget *tree)
{
    std::vector<NodeCheck> checks;
    QTreeWidgetItem *top = tree->topLevelItem(0);
    for (int child = 0; child < top->childCount(); ++child)
        checks.push_back(nodeCheck(top->child(child)));
    return checks;
}

const std::vector<NodeCheck> allChecked(11, NodeCheck::Checked);
const std::vector<NodeCheck> allUnchecked(11, NodeCheck::Unchecked);

// Runs the dialog over SettingNodes; during it, act is called with the dialog.
bool runSelection(std::function<void(QDialog *)> act, SettingsSelection &selection,
    const SettingNodeList &nodes = SettingNodes, bool allowPictures = true)
{
    onNextModal(std::move(act));
    return selectSettings(nodes, lastNodeIndex(nodes), allowPictures, selection);
}
}

TEST(SelectSettingsDialog, OpensWithEveryGroupCheckedAndOkGivesAll)
{
    SettingsSelection selection;
    const bool accepted = runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Выбор настроек"));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(tree)->text(QAccessible::Name).toStdString(),
                "Группы настроек для экспорта");
            EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            QTreeWidgetItem *top = tree->topLevelItem(0);
            EXPECT_EQ(top->text(0), QStringLiteral("Настройки"));
            EXPECT_TRUE(top->isExpanded());
            EXPECT_EQ(nodeCheck(top), NodeCheck::Checked);
            EXPECT_EQ(top->data(0, Qt::CheckStateRole), QVariant(Qt::Checked));
            EXPECT_EQ(groupChecks(tree), allChecked);
            EXPECT_EQ(top->child(8)->text(0), QStringLiteral("Кассиры"));
            EXPECT_TRUE(buttonOf(dialog, "btnOK")->isEnabled());
            clickButton(dialog, "btnOK");
        },
        selection);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(selection.all);
    EXPECT_FALSE(selection.pictures);
}

TEST(SelectSettingsDialog, ClickingAGroupsBoxLeavesItOut)
{
    SettingsSelection selection;
    runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            clickBox(tree, nodeTitled(tree, "Налоги"));
            EXPECT_EQ(nodeCheck(nodeTitled(tree, "Налоги")), NodeCheck::Unchecked);
            EXPECT_EQ(nodeCheck(tree->topLevelItem(0)), NodeCheck::PartlyChecked);
            EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant(Qt::PartiallyChecked));
            clickButton(dialog, "btnOK");
        },
        selection);
    EXPECT_FALSE(selection.all);
    SettingsSelection expected;
    for (const SettingNode &row : SettingNodes)
        if (row.title != QStringLiteral("Налоги")) {
            expected.valuePurposes |= row.valuePurposes;
            expected.captionPurposes |= row.captionPurposes;
        }
    EXPECT_EQ(selection.valuePurposes, expected.valuePurposes);
    EXPECT_EQ(selection.captionPurposes, expected.captionPurposes);
    EXPECT_FALSE(selection.valuePurposes.test(9));
    EXPECT_FALSE(selection.valuePurposes.test(100));
    EXPECT_TRUE(selection.valuePurposes.test(31));
    EXPECT_TRUE(selection.extValuePurposes.none());
    EXPECT_TRUE(selection.extCaptionPurposes.none());
}

TEST(SelectSettingsDialog, UncheckingEveryGroupDisablesOkUntilOneIsCheckedAgain)
{
    SettingsSelection selection;
    selection.valuePurposes.set(300 - 256);
    const bool accepted = runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            QTreeWidgetItem *top = tree->topLevelItem(0);
            for (int child = 0; child < top->childCount(); ++child)
                clickBox(tree, top->child(child));
            EXPECT_EQ(nodeCheck(top), NodeCheck::Unchecked);
            EXPECT_FALSE(buttonOf(dialog, "btnOK")->isEnabled());
            clickBox(tree, nodeTitled(tree, "Валюта"));
            EXPECT_EQ(nodeCheck(top), NodeCheck::PartlyChecked);
            EXPECT_TRUE(buttonOf(dialog, "btnOK")->isEnabled());
            clickButton(dialog, "btnCancel");
        },
        selection);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(selection.valuePurposes.test(300 - 256)) << "a cancelled selection is left as it was";
}

TEST(SelectSettingsDialog, SpaceOnTheTopNodeUnchecksThenChecksTheWholeTree)
{
    SettingsSelection selection;
    runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            QTreeWidgetItem *top = tree->topLevelItem(0);
            clickBox(tree, nodeTitled(tree, "Скидки"));
            ASSERT_EQ(nodeCheck(top), NodeCheck::PartlyChecked);
            pressSpaceOn(tree, top);
            EXPECT_EQ(nodeCheck(top), NodeCheck::Unchecked);
            EXPECT_EQ(groupChecks(tree), allUnchecked);
            EXPECT_FALSE(buttonOf(dialog, "btnOK")->isEnabled());
            pressSpaceOn(tree, top);
            EXPECT_EQ(nodeCheck(top), NodeCheck::Checked);
            EXPECT_EQ(groupChecks(tree), allChecked);
            EXPECT_TRUE(buttonOf(dialog, "btnOK")->isEnabled());
            pressSpaceOn(tree, nodeTitled(tree, "Кассиры"));
            EXPECT_EQ(nodeCheck(nodeTitled(tree, "Кассиры")), NodeCheck::Unchecked);
            clickButton(dialog, "btnOK");
        },
        selection);
    EXPECT_FALSE(selection.all);
    EXPECT_TRUE(selection.captionPurposes.test(0));
    EXPECT_FALSE(selection.captionPurposes.test(6));
}

TEST(SelectSettingsDialog, OnlyAPlainSpaceOrALeftClickOnTheBoxToggles)
{
    SettingsSelection selection;
    runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            QTreeWidgetItem *group = nodeTitled(tree, "Печать");
            for (Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
                pressSpaceOn(tree, group, modifiers);
                EXPECT_EQ(nodeCheck(group), NodeCheck::Checked) << int(modifiers);
            }
            clickBox(tree, group, Qt::RightButton);
            EXPECT_EQ(nodeCheck(group), NodeCheck::Checked) << "right click";
            const QRect row = tree->visualItemRect(group);
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.right() - 2, row.center().y()));
            EXPECT_EQ(nodeCheck(group), NodeCheck::Checked) << "click beside the text";
            EXPECT_TRUE(group->isSelected()) << "the click selects the node all the same";
            const QRect topRow = tree->visualItemRect(tree->topLevelItem(0));
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(topRow.left() - 5, topRow.center().y()));
            EXPECT_EQ(nodeCheck(tree->topLevelItem(0)), NodeCheck::Checked) << "click on the expand button";
            EXPECT_FALSE(tree->topLevelItem(0)->isExpanded()) << "the click hit the expand button";
            tree->expandAll();
            clickBox(tree, group);
            EXPECT_EQ(nodeCheck(group), NodeCheck::Unchecked) << "left click on the box";
            EXPECT_EQ(group->data(0, Qt::CheckStateRole), QVariant(Qt::Unchecked)) << "and the box shows it";
            clickButton(dialog, "btnCancel");
        },
        selection);
}

TEST(SelectSettingsDialog, PictureRowsAreOfferedOnlyWhenAllowed)
{
    SettingNodeList nodes = {SettingNodes[0], SettingNodes[9]};
    SettingNode pictures;
    pictures.title = QStringLiteral("Рисунки");
    pictures.parentIndex = 0;
    pictures.extras.pictures = true;
    nodes.push_back(pictures);
    SettingNode below = pictures;
    below.title = QStringLiteral("Логотип");
    below.parentIndex = 2;
    nodes.push_back(below);
    for (bool allowed : {false, true}) {
        SettingsSelection selection;
        runSelection(
            [allowed](QDialog *dialog) {
                QTreeWidget *tree = treeOf(dialog);
                const bool offered = !tree->findItems(QStringLiteral("Рисунки"), Qt::MatchRecursive).isEmpty();
                const bool childOffered = !tree->findItems(QStringLiteral("Логотип"), Qt::MatchRecursive).isEmpty();
                EXPECT_EQ(offered, allowed);
                EXPECT_EQ(childOffered, allowed);
                clickButton(dialog, "btnOK");
            },
            selection, nodes, allowed);
        EXPECT_EQ(selection.pictures, allowed);
        EXPECT_TRUE(selection.all);
    }
}

TEST(SettingsSelectionByTitles, GivesWhatTheDialogGivesForTheseGroups)
{
    const SettingsSelection cashiers =
        selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), true, {QStringLiteral("Кассиры")});
    EXPECT_FALSE(cashiers.all);
    EXPECT_EQ(cashiers.captionPurposes, span<256>(6, 35));
    EXPECT_TRUE(cashiers.valuePurposes.none());
    EXPECT_FALSE(cashiers.pictures);

    const SettingsSelection two = selectSettingsByTitles(
        SettingNodes, lastNodeIndex(SettingNodes), true, {QStringLiteral("Скидки"), QStringLiteral("Валюта")});
    EXPECT_EQ(two.valuePurposes, span<256>(11, 14) | span<256>(175, 194));
    EXPECT_EQ(two.captionPurposes, span<256>(191, 200));

    EXPECT_TRUE(
        selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), true, {QStringLiteral("Настройки")}).all);
    QStringList everyGroup;
    for (size_t row = 1; row < SettingNodes.size(); ++row)
        everyGroup.append(SettingNodes[row].title);
    EXPECT_TRUE(selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), true, everyGroup).all);

    EXPECT_THROW(selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), true, {QStringLiteral("Нет такой")}),
        WizardError);
    EXPECT_THROW(selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes), true, {}), WizardError);
}

TEST(SettingsSelectionByTitles, RefusesAMalformedTable)
{
    EXPECT_THROW(
        selectSettingsByTitles(SettingNodes, lastNodeIndex(SettingNodes) + 1, true, {QStringLiteral("Кассиры")}),
        WizardError);
    SettingNodeList forward = {SettingNodes[1], SettingNodes[0]};
    forward[0].parentIndex = 1;
    EXPECT_THROW(selectSettingsByTitles(forward, 1, true, {QStringLiteral("Настройки")}), WizardError);
}

// ---------------------------------------------------------------- tree functions

TEST(TreeChecks, ParentStateFromChildStates)
{
    using S = NodeCheck;
    struct Case {
        std::vector<S> children;
        S parent;
    };
    const Case cases[] = {
        {{}, S::Unchecked},
        {{S::Locked}, S::Locked},
        {{S::Locked, S::Locked}, S::Locked},
        {{S::Checked}, S::Checked},
        {{S::Checked, S::Locked}, S::Checked},
        {{S::Unchecked}, S::Unchecked},
        {{S::Unchecked, S::Locked}, S::Unchecked},
        {{S::Checked, S::Unchecked}, S::PartlyChecked},
        {{S::PartlyChecked}, S::PartlyChecked},
        {{S::Checked, S::PartlyChecked, S::Locked}, S::PartlyChecked},
        {{S::None}, S::PartlyChecked},
        {{S::Checked, S::None}, S::PartlyChecked},
        {{S(9)}, S::PartlyChecked},
    };
    for (const Case &c : cases) {
        NodeCheckSet states;
        for (S state : c.children)
            includeCheck(states, state);
        EXPECT_EQ(checkFromChildren(states), c.parent) << states.to_string();
    }
}

TEST(TreeChecks, LockedNodesKeepTheirStateWhileTheirSubtreeChanges)
{
    QTreeWidgetItem top;
    auto *locked = new QTreeWidgetItem(&top);
    auto *belowLocked = new QTreeWidgetItem(locked);
    auto *plain = new QTreeWidgetItem(&top);
    setNodeCheck(&top, NodeCheck::Checked);
    setNodeCheck(locked, NodeCheck::Locked);
    setNodeCheck(belowLocked, NodeCheck::Checked);
    setNodeCheck(plain, NodeCheck::Checked);

    toggleNodeCheck(&top);
    EXPECT_EQ(nodeCheck(locked), NodeCheck::Locked);
    EXPECT_FALSE(locked->data(0, Qt::CheckStateRole).isValid()) << "a locked node shows no box";
    EXPECT_EQ(nodeCheck(belowLocked), NodeCheck::Unchecked);
    EXPECT_EQ(nodeCheck(plain), NodeCheck::Unchecked);
    EXPECT_EQ(nodeCheck(&top), NodeCheck::Unchecked);

    toggleNodeCheck(locked);
    EXPECT_EQ(nodeCheck(belowLocked), NodeCheck::Unchecked) << "toggling a locked node changes nothing below it";

    toggleNodeCheck(plain);
    EXPECT_EQ(nodeCheck(plain), NodeCheck::Checked);
    EXPECT_EQ(nodeCheck(&top), NodeCheck::Checked) << "a locked sibling does not count";
}
