// The settings selection: the three-state tree as a user clicks and presses
// keys in the real dialog, and the selection that comes out of it.
#include "HvtTreeUtils.h"
#include "WizardError.h"
#include "Wizard_SelectSettings.h"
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

// Looks only at the direct children of the first top node, in row order; deeper nodes are not
// visited.
std::vector<TNodeCheck> groupChecks(QTreeWidget *tree)
{
    std::vector<TNodeCheck> checks;
    QTreeWidgetItem *top = tree->topLevelItem(0);
    for (int child = 0; child < top->childCount(); ++child)
        checks.push_back(NodeCheck(top->child(child)));
    return checks;
}

// The 11 is the number of groups that SettingNodes puts under the top node. Comparing vectors
// compares their sizes too, so adding or removing a group in the table means changing this number
// and the one below.
const std::vector<TNodeCheck> allChecked(11, TNodeCheck::Checked);
const std::vector<TNodeCheck> allUnchecked(11, TNodeCheck::Unchecked);

// Runs the dialog over SettingNodes; during it, act is called with the dialog.
bool runSelection(std::function<void(QDialog *)> act, TSettingsSelection &selection,
    const TSettingNodes &nodes = SettingNodes, bool allowPictures = true)
{
    // The action has to be queued first, because SelectSettings does not return until the dialog
    // closes. The timer set up here fires inside the dialog's own event loop.
    onNextModal(std::move(act));
    return SelectSettings(nodes, LastNodeIndex(nodes), allowPictures, selection);
}
}

TEST(SelectSettingsDialog, OpensWithEveryGroupCheckedAndOkGivesAll)
{
    TSettingsSelection selection;
    const bool accepted = runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Выбор настроек"));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(tree)->text(QAccessible::Name).toStdString(),
                "Группы настроек для экспорта");
            EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
            // A failed ASSERT leaves only this lambda, before OK is clicked. The dialog is then
            // rejected by the time-out in onNextModal, so the test still ends.
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            QTreeWidgetItem *top = tree->topLevelItem(0);
            EXPECT_EQ(top->text(0), QStringLiteral("Настройки"));
            EXPECT_TRUE(top->isExpanded());
            EXPECT_EQ(NodeCheck(top), TNodeCheck::Checked);
            // NodeCheck gives the state kept for the node, while this role is what the tree draws.
            // Both are compared because they could drift apart.
            EXPECT_EQ(top->data(0, Qt::CheckStateRole), QVariant(Qt::Checked));
            EXPECT_EQ(groupChecks(tree), allChecked);
            EXPECT_EQ(top->child(8)->text(0), QStringLiteral("Кассиры"));
            EXPECT_TRUE(buttonOf(dialog, "btnOK")->isEnabled());
            clickButton(dialog, "btnOK");
        },
        selection);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(selection.All);
    // Pictures were allowed in this run, yet All being true does not turn this flag on.
    EXPECT_FALSE(selection.Pictures);
}

TEST(SelectSettingsDialog, ClickingAGroupsBoxLeavesItOut)
{
    TSettingsSelection selection;
    runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            clickBox(tree, nodeTitled(tree, "Налоги"));
            EXPECT_EQ(NodeCheck(nodeTitled(tree, "Налоги")), TNodeCheck::Unchecked);
            EXPECT_EQ(NodeCheck(tree->topLevelItem(0)), TNodeCheck::PartlyChecked);
            EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant(Qt::PartiallyChecked));
            clickButton(dialog, "btnOK");
        },
        selection);
    EXPECT_FALSE(selection.All);
    TSettingsSelection expected;
    // The expected sets are the union of the purposes of every other row, so they follow the table
    // when it changes.
    for (const RSettingNode &row : SettingNodes)
        if (row.Title != QStringLiteral("Налоги")) {
            expected.ValuePurposes |= row.ValuePurposes;
            expected.CaptionPurposes |= row.CaptionPurposes;
        }
    EXPECT_EQ(selection.ValuePurposes, expected.ValuePurposes);
    EXPECT_EQ(selection.CaptionPurposes, expected.CaptionPurposes);
    // These fixed purposes do not come from the loop above, so they also catch a wrong table,
    // which would alter the expected and the actual sets alike.
    EXPECT_FALSE(selection.ValuePurposes.test(9));
    EXPECT_FALSE(selection.ValuePurposes.test(100));
    EXPECT_TRUE(selection.ValuePurposes.test(31));
    EXPECT_TRUE(selection.ExtValuePurposes.none());
    EXPECT_TRUE(selection.ExtCaptionPurposes.none());
}

TEST(SelectSettingsDialog, UncheckingEveryGroupDisablesOkUntilOneIsCheckedAgain)
{
    TSettingsSelection selection;
    // Sets bit 44 as a mark before the dialog opens. It must survive the cancel at the end, which
    // shows that the caller's selection is not cleared or overwritten.
    selection.ValuePurposes.set(300 - 256);
    const bool accepted = runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            QTreeWidgetItem *top = tree->topLevelItem(0);
            // Each click must change only its own group. With the last one off, the top node goes
            // from partly checked to unchecked and OK is disabled, so an empty choice cannot be
            // accepted.
            for (int child = 0; child < top->childCount(); ++child)
                clickBox(tree, top->child(child));
            EXPECT_EQ(NodeCheck(top), TNodeCheck::Unchecked);
            EXPECT_FALSE(buttonOf(dialog, "btnOK")->isEnabled());
            clickBox(tree, nodeTitled(tree, "Валюта"));
            EXPECT_EQ(NodeCheck(top), TNodeCheck::PartlyChecked);
            EXPECT_TRUE(buttonOf(dialog, "btnOK")->isEnabled());
            clickButton(dialog, "btnCancel");
        },
        selection);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(selection.ValuePurposes.test(300 - 256)) << "a cancelled selection is left as it was";
}

TEST(SelectSettingsDialog, SpaceOnTheTopNodeUnchecksThenChecksTheWholeTree)
{
    TSettingsSelection selection;
    runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            QTreeWidgetItem *top = tree->topLevelItem(0);
            // One group is switched off first so that the top node is partly checked. Space on it
            // from that state must uncheck the whole tree, not complete it.
            clickBox(tree, nodeTitled(tree, "Скидки"));
            ASSERT_EQ(NodeCheck(top), TNodeCheck::PartlyChecked);
            pressSpaceOn(tree, top);
            EXPECT_EQ(NodeCheck(top), TNodeCheck::Unchecked);
            EXPECT_EQ(groupChecks(tree), allUnchecked);
            EXPECT_FALSE(buttonOf(dialog, "btnOK")->isEnabled());
            pressSpaceOn(tree, top);
            EXPECT_EQ(NodeCheck(top), TNodeCheck::Checked);
            EXPECT_EQ(groupChecks(tree), allChecked);
            EXPECT_TRUE(buttonOf(dialog, "btnOK")->isEnabled());
            pressSpaceOn(tree, nodeTitled(tree, "Кассиры"));
            EXPECT_EQ(NodeCheck(nodeTitled(tree, "Кассиры")), TNodeCheck::Unchecked);
            clickButton(dialog, "btnOK");
        },
        selection);
    EXPECT_FALSE(selection.All);
    EXPECT_TRUE(selection.CaptionPurposes.test(0));
    // Caption purpose 6 is the first of the range 6 to 35 that belongs to the group just
    // unchecked, while purpose 0 above lies outside it and stays selected.
    EXPECT_FALSE(selection.CaptionPurposes.test(6));
}

TEST(SelectSettingsDialog, OnlyAPlainSpaceOrALeftClickOnTheBoxToggles)
{
    TSettingsSelection selection;
    runSelection(
        [](QDialog *dialog) {
            QTreeWidget *tree = treeOf(dialog);
            QTreeWidgetItem *group = nodeTitled(tree, "Печать");
            // The state is checked after each key press, because two wrong toggles in a row would
            // cancel out and go unnoticed.
            for (Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
                pressSpaceOn(tree, group, modifiers);
                EXPECT_EQ(NodeCheck(group), TNodeCheck::Checked) << int(modifiers);
            }
            clickBox(tree, group, Qt::RightButton);
            EXPECT_EQ(NodeCheck(group), TNodeCheck::Checked) << "right click";
            const QRect row = tree->visualItemRect(group);
            // The point is two pixels inside the right edge of the row, well past the box and the
            // text.
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.right() - 2, row.center().y()));
            EXPECT_EQ(NodeCheck(group), TNodeCheck::Checked) << "click beside the text";
            EXPECT_TRUE(group->isSelected()) << "the click selects the node all the same";
            const QRect topRow = tree->visualItemRect(tree->topLevelItem(0));
            // The item's rectangle begins to the right of the expand button, so a point five
            // pixels to its left falls on that button. The collapsed state checked below confirms
            // that it was hit.
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(topRow.left() - 5, topRow.center().y()));
            EXPECT_EQ(NodeCheck(tree->topLevelItem(0)), TNodeCheck::Checked) << "click on the expand button";
            EXPECT_FALSE(tree->topLevelItem(0)->isExpanded()) << "the click hit the expand button";
            // The click above collapsed the tree. The group has to be visible again, or clickBox
            // would have no row rectangle from which to find the box.
            tree->expandAll();
            clickBox(tree, group);
            EXPECT_EQ(NodeCheck(group), TNodeCheck::Unchecked) << "left click on the box";
            EXPECT_EQ(group->data(0, Qt::CheckStateRole), QVariant(Qt::Unchecked)) << "and the box shows it";
            clickButton(dialog, "btnCancel");
        },
        selection);
}

TEST(SelectSettingsDialog, PictureRowsAreOfferedOnlyWhenAllowed)
{
    // The small table has the top node as row 0 and an ordinary group as row 1. The picture row
    // added next becomes row 2, which is the parent index that the row below it uses.
    TSettingNodes nodes = {SettingNodes[0], SettingNodes[9]};
    RSettingNode pictures;
    pictures.Title = QStringLiteral("Рисунки");
    pictures.ParentIndex = 0;
    pictures.Extras.Pictures = true;
    nodes.push_back(pictures);
    // The copy keeps Extras.Pictures, so this row is a picture row itself as well as the child of
    // one.
    RSettingNode below = pictures;
    below.Title = QStringLiteral("Логотип");
    below.ParentIndex = 2;
    nodes.push_back(below);
    for (bool allowed : {false, true}) {
        TSettingsSelection selection;
        runSelection(
            [allowed](QDialog *dialog) {
                QTreeWidget *tree = treeOf(dialog);
                // MatchRecursive is needed because the rows lie below the top node, and without it
                // only top-level items would be searched.
                const bool offered = !tree->findItems(QStringLiteral("Рисунки"), Qt::MatchRecursive).isEmpty();
                const bool childOffered = !tree->findItems(QStringLiteral("Логотип"), Qt::MatchRecursive).isEmpty();
                EXPECT_EQ(offered, allowed);
                EXPECT_EQ(childOffered, allowed);
                clickButton(dialog, "btnOK");
            },
            selection, nodes, allowed);
        EXPECT_EQ(selection.Pictures, allowed);
        // All stays true when the picture rows are withheld: it is measured against the rows
        // offered, not against the whole table.
        EXPECT_TRUE(selection.All);
    }
}

TEST(SettingsSelectionByTitles, GivesWhatTheDialogGivesForTheseGroups)
{
    const TSettingsSelection cashiers =
        SelectSettingsByTitles(SettingNodes, LastNodeIndex(SettingNodes), true, {QStringLiteral("Кассиры")});
    EXPECT_FALSE(cashiers.All);
    EXPECT_EQ(cashiers.CaptionPurposes, span<256>(6, 35));
    EXPECT_TRUE(cashiers.ValuePurposes.none());
    EXPECT_FALSE(cashiers.Pictures);

    const TSettingsSelection two = SelectSettingsByTitles(
        SettingNodes, LastNodeIndex(SettingNodes), true, {QStringLiteral("Скидки"), QStringLiteral("Валюта")});
    // Two titles give the union of their groups: four value purposes from 11 to 14 and twenty from
    // 175 to 194.
    EXPECT_EQ(two.ValuePurposes, span<256>(11, 14) | span<256>(175, 194));
    EXPECT_EQ(two.CaptionPurposes, span<256>(191, 200));

    // Naming the top node selects everything below it.
    EXPECT_TRUE(
        SelectSettingsByTitles(SettingNodes, LastNodeIndex(SettingNodes), true, {QStringLiteral("Настройки")}).All);
    QStringList everyGroup;
    // Starts at row 1 to leave out the top node. Naming all the groups one by one must then give
    // the same All as naming the top node.
    for (size_t row = 1; row < SettingNodes.size(); ++row)
        everyGroup.append(SettingNodes[row].Title);
    EXPECT_TRUE(SelectSettingsByTitles(SettingNodes, LastNodeIndex(SettingNodes), true, everyGroup).All);

    EXPECT_THROW(SelectSettingsByTitles(SettingNodes, LastNodeIndex(SettingNodes), true, {QStringLiteral("Нет такой")}),
        EWizardError);
    // An empty list of titles is an error and not an empty selection, in line with the dialog,
    // where OK is disabled when nothing is checked.
    EXPECT_THROW(SelectSettingsByTitles(SettingNodes, LastNodeIndex(SettingNodes), true, {}), EWizardError);
}

TEST(SettingsSelectionByTitles, RefusesAMalformedTable)
{
    // The last index must agree with the table; here it points one row past the end.
    EXPECT_THROW(
        SelectSettingsByTitles(SettingNodes, LastNodeIndex(SettingNodes) + 1, true, {QStringLiteral("Кассиры")}),
        EWizardError);
    // Row 0 names row 1 as its parent. A parent has to stand before its children, so a reference
    // to a later row is refused although the index lies within the table.
    TSettingNodes forward = {SettingNodes[1], SettingNodes[0]};
    forward[0].ParentIndex = 1;
    EXPECT_THROW(SelectSettingsByTitles(forward, 1, true, {QStringLiteral("Настройки")}), EWizardError);
}

// ---------------------------------------------------------------- tree functions

TEST(TreeChecks, ParentStateFromChildStates)
{
    using S = TNodeCheck;
    struct Case {
        std::vector<S> children;
        S parent;
    };
    // Locked children are ignored as long as there is another child, and the parent is Locked only
    // if all its children are. A mix of states gives PartlyChecked, and so do None and a value
    // outside the enumeration such as 9. No children gives Unchecked.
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
        // The children are gathered as a set, so neither their order nor their number matters: two
        // Locked children give the same set as one.
        TNodeCheckSet states;
        for (S state : c.children)
            IncludeCheck(states, state);
        EXPECT_EQ(CheckFromChildren(states), c.parent) << states.to_string();
    }
}

TEST(TreeChecks, LockedNodesKeepTheirStateWhileTheirSubtreeChanges)
{
    // The nodes need no tree widget. Those created with new belong to their parent item and are
    // deleted with top when the test ends.
    QTreeWidgetItem top;
    auto *locked = new QTreeWidgetItem(&top);
    auto *belowLocked = new QTreeWidgetItem(locked);
    auto *plain = new QTreeWidgetItem(&top);
    SetNodeCheck(&top, TNodeCheck::Checked);
    SetNodeCheck(locked, TNodeCheck::Locked);
    SetNodeCheck(belowLocked, TNodeCheck::Checked);
    SetNodeCheck(plain, TNodeCheck::Checked);

    // The toggle passes through the locked node: that node keeps its state, but the one below it
    // is unchecked along with the rest.
    ToggleNodeCheck(&top);
    EXPECT_EQ(NodeCheck(locked), TNodeCheck::Locked);
    EXPECT_FALSE(locked->data(0, Qt::CheckStateRole).isValid()) << "a locked node shows no box";
    EXPECT_EQ(NodeCheck(belowLocked), TNodeCheck::Unchecked);
    EXPECT_EQ(NodeCheck(plain), TNodeCheck::Unchecked);
    EXPECT_EQ(NodeCheck(&top), TNodeCheck::Unchecked);

    ToggleNodeCheck(locked);
    EXPECT_EQ(NodeCheck(belowLocked), TNodeCheck::Unchecked) << "toggling a locked node changes nothing below it";

    ToggleNodeCheck(plain);
    EXPECT_EQ(NodeCheck(plain), TNodeCheck::Checked);
    // At this point plain is checked, its sibling is locked and the node under that sibling is
    // unchecked. The top node still becomes Checked and not PartlyChecked, so what lies below a
    // locked node does not count either.
    EXPECT_EQ(NodeCheck(&top), TNodeCheck::Checked) << "a locked sibling does not count";
}
