/*
 * Turns a table of setting groups into a tree of nodes with check boxes and reads the checked
 * nodes back as sets of purposes. Two paths share buildTree and collectSelection: SelectSettings
 * hands the nodes to the dialog and collects them after OK, while SelectSettingsByTitles sets the
 * checks from a list of titles and opens no window. Each node carries its table row as item data,
 * and that number leads back to the purposes. The dialog toggles the boxes through event filters
 * and keeps the OK button in step with them.
 */
#include "Wizard_SelectSettings.h"
#include "ui_Wizard_SelectSettings.h"

#include "ErrorGuard.h"
#include "HvtTreeUtils.h"
#include "WizardError.h"
#include "WizardLanguage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <initializer_list>

namespace {
// A run of purpose numbers, or a single one.
struct Span {
    int first;
    int last;
    // Not explicit, so that a list can mix single numbers with runs: {{31, 36}, 44} becomes the
    // spans 31 to 36 and 44 to 44.
    Span(int only) : first(only), last(only) { }
    Span(int from, int to) : first(from), last(to) { }
};

// Both ends of a span belong to it, so {4, 6} sets bits 4, 5 and 6. A number above 255 does not
// fit the bitset, and set() throws std::out_of_range for it.
TPurposeBits purposes(std::initializer_list<Span> spans)
{
    TPurposeBits set;
    for (const Span &span : spans)
        for (int purpose = span.first; purpose <= span.last; ++purpose)
            set.set(size_t(purpose));
    return set;
}

// The title is kept untranslated: SettingNodes is a global built at program start, before a
// translator can be installed. QT_TRANSLATE_NOOP merely marks the text for translation, and
// SettingGroupTitle looks it up when it is needed.
RSettingNode group(const char *title, quint8 parent, TPurposeBits values, TPurposeBits captions)
{
    RSettingNode node;
    node.Title = QString::fromUtf8(title);
    node.ParentIndex = parent;
    node.ValuePurposes = values;
    node.CaptionPurposes = captions;
    return node;
}
}

// The number after the title is the parent's row in this table, so inserting or moving a parent
// row means renumbering its children. Value and caption purposes are separate sets: "Оплата" takes
// values 2, 3 and 41 but captions 66 to 68.
const TSettingNodes SettingNodes = {
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Настройки"), TopLevelNode, {}, {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Основные"), 0, purposes({0, 8, 40, 46, 51, 55, 58}), {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Порты"), 0, purposes({{31, 36}, 44}), {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Дополнительные"), 0,
        purposes({1, {4, 6}, 43, 47, 49, 50, 167, 168, {172, 174}, 195}), {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Оплата"), 0, purposes({2, 3, 41}), purposes({{66, 68}})),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Скидки"), 0, purposes({{11, 14}}), {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Клише/реклама"), 0, purposes({45}), purposes({{0, 5}, {69, 72}})),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Налоги"), 0, purposes({9, {15, 30}, {84, 166}}), {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Печать"), 0, purposes({10, {37, 39}, 48, {169, 171}}), {}),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Кассиры"), 0, {}, purposes({{6, 35}})),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Секции"), 0, {}, purposes({{36, 65}, {122, 190}})),
    group(QT_TRANSLATE_NOOP("Wizard_SelectSettings", "Валюта"), 0, purposes({{175, 194}}), purposes({{191, 200}})),
};

int LastNodeIndex(const TSettingNodes &Nodes)
{
    return int(Nodes.size()) - 1;
}

namespace {
// The table row a node was made from.
constexpr int RowRole = Qt::UserRole + 1;
// Every title the group answers to when it is looked up by title.
constexpr int TitlesRole = Qt::UserRole + 2;

using TOwnedItems = std::vector<std::unique_ptr<QTreeWidgetItem>>;

void checkTable(const TSettingNodes &Nodes, int LastIndex)
{
    // A negative LastIndex passes this test and skips the loop below, which leaves an empty tree.
    if (LastIndex >= int(Nodes.size()))
        throw EWizardError(QCoreApplication::translate("Wizard_SelectSettings", "Таблица групп настроек: нет строки %1")
                               .arg(LastIndex));
    for (int row = 0; row <= LastIndex; ++row) {
        const int parent = Nodes[size_t(row)].ParentIndex;
        // buildTree makes the nodes in one pass and looks each parent up among those already made,
        // so a parent has to stand above its child. Row 0 can therefore be nothing but a top-level
        // node.
        if (parent != TopLevelNode && parent >= row)
            throw EWizardError(QCoreApplication::translate("Wizard_SelectSettings",
                "Таблица групп настроек: строка %1 ссылается на строку %2, "
                "которая не стоит перед ней")
                                   .arg(row)
                                   .arg(parent));
    }
}

QTreeWidgetItem *makeNode(const RSettingNode &Row, int RowIndex, QTreeWidgetItem *Parent)
{
    // With a parent, the constructor appends the node to the parent's children and the parent owns
    // it. Without one, the caller has to take ownership.
    auto *node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem;
    // Not user-checkable: the dialog toggles the boxes itself, with its own rules.
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    node->setText(0, SettingGroupTitle(Row));
    node->setData(0, TitlesRole, SettingGroupTitles(Row));
    node->setData(0, RowRole, RowIndex);
    SetNodeCheck(node, TNodeCheck::Checked);
    return node;
}

// The top-level nodes of rows 0 to LastIndex, every node Checked. A row whose
// parent row was left out is left out too.
TOwnedItems buildTree(const TSettingNodes &Nodes, int LastIndex, bool AllowPictureRows)
{
    checkTable(Nodes, LastIndex);
    TOwnedItems topLevel;
    // Maps a table row to its node. An entry stays null for a row that was left out, and that null
    // in turn drops the rows below it.
    std::vector<QTreeWidgetItem *> nodeOfRow(size_t(std::max(LastIndex + 1, 0)), nullptr);
    for (int row = 0; row <= LastIndex; ++row) {
        const RSettingNode &node = Nodes[size_t(row)];
        if (node.Extras.Pictures && !AllowPictureRows)
            continue;
        if (node.ParentIndex == TopLevelNode) {
            topLevel.emplace_back(makeNode(node, row, nullptr));
            nodeOfRow[size_t(row)] = topLevel.back().get();
        } else if (QTreeWidgetItem *parent = nodeOfRow[node.ParentIndex]) {
            nodeOfRow[size_t(row)] = makeNode(node, row, parent);
        }
    }
    return topLevel;
}

void addLeafGroup(const RSettingNode &Row, TSettingsSelection &Selection)
{
    Selection.CaptionPurposes |= Row.CaptionPurposes;
    Selection.ExtCaptionPurposes |= Row.ExtCaptionPurposes;
    Selection.ValuePurposes |= Row.ValuePurposes;
    Selection.ExtValuePurposes |= Row.ExtValuePurposes;
    Selection.Pictures = Selection.Pictures || Row.Extras.Pictures;
}

void collectSubtree(const QTreeWidgetItem *Node, const TSettingNodes &Nodes, TSettingsSelection &Selection)
{
    const bool checked = NodeCheck(Node) == TNodeCheck::Checked;
    // PartlyChecked counts as not checked here, so a single cleared group anywhere is enough to
    // make All false.
    if (!checked)
        Selection.All = false;
    // A group with children adds no purposes of its own, even when checked; its leaves speak for
    // it. Purposes given to a row with children would be ignored.
    if (checked && Node->childCount() == 0)
        addLeafGroup(Nodes[size_t(Node->data(0, RowRole).toInt())], Selection);
    // The children are visited below an unchecked or partly checked node too, since some of them
    // may still be checked.
    for (int child = 0; child < Node->childCount(); ++child)
        collectSubtree(Node->child(child), Nodes, Selection);
}

// Takes raw pointers from the dialog's tree as well as the owning pointers of buildTree; &*node
// gives a plain pointer for both.
template <class TopLevelNodes>
TSettingsSelection collectSelection(const TopLevelNodes &TopLevel, const TSettingNodes &Nodes)
{
    TSettingsSelection selection;
    selection.All = true;
    for (const auto &node : TopLevel)
        collectSubtree(&*node, Nodes, selection);
    return selection;
}

// Searches depth first, the node before its children, so the topmost group in table order wins
// when two share a title.
QTreeWidgetItem *findTitled(QTreeWidgetItem *Node, const QString &Title)
{
    if (Node->data(0, TitlesRole).toStringList().contains(Title))
        return Node;
    for (int child = 0; child < Node->childCount(); ++child)
        if (QTreeWidgetItem *found = findTitled(Node->child(child), Title))
            return found;
    return nullptr;
}

QTreeWidgetItem *findTitled(const TOwnedItems &TopLevel, const QString &Title)
{
    for (const auto &node : TopLevel)
        if (QTreeWidgetItem *found = findTitled(node.get(), Title))
            return found;
    throw EWizardError(QCoreApplication::translate("Wizard_SelectSettings", "Нет группы настроек «%1»").arg(Title));
}

bool hasBox(TNodeCheck State)
{
    return State == TNodeCheck::Checked || State == TNodeCheck::Unchecked || State == TNodeCheck::PartlyChecked;
}
}

QString SettingGroupTitle(const RSettingNode &Node)
{
    return QCoreApplication::translate("Wizard_SelectSettings", Node.Title.toUtf8().constData());
}

QStringList SettingGroupTitles(const RSettingNode &Node)
{
    // The titles often coincide, for example when the interface is shown in Russian, hence the
    // removal of duplicates.
    QStringList titles = {Node.Title, EnglishText("Wizard_SelectSettings", Node.Title), SettingGroupTitle(Node)};
    titles.removeDuplicates();
    return titles;
}

bool SelectSettings(const TSettingNodes &Nodes, int LastIndex, bool AllowPictureRows, TSettingsSelection &Selection)
{
    // topLevel owns the nodes until release() passes them to the tree widget, which deletes them
    // together with the dialog. The selection has to be collected while the dialog still exists.
    TOwnedItems topLevel = buildTree(Nodes, LastIndex, AllowPictureRows);
    TfrmWizard_SelectSettings dialog(QApplication::activeWindow());
    for (auto &node : topLevel)
        dialog.Tree()->addTopLevelItem(node.release());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QList<QTreeWidgetItem *> shown;
    for (int index = 0; index < dialog.Tree()->topLevelItemCount(); ++index)
        shown.append(dialog.Tree()->topLevelItem(index));
    // With no rows shown, Selection keeps what the caller put in it, although the result is still
    // true.
    if (!shown.isEmpty())
        Selection = collectSelection(shown, Nodes);
    return true;
}

TSettingsSelection SelectSettingsByTitles(
    const TSettingNodes &Nodes, int LastIndex, bool AllowPictureRows, const QStringList &Titles)
{
    if (Titles.isEmpty())
        throw EWizardError(QCoreApplication::translate("Wizard_SelectSettings", "Не указано ни одной группы настроек"));
    // buildTree delivers the nodes checked, so they are cleared first and the titles then add to
    // an empty choice.
    const TOwnedItems topLevel = buildTree(Nodes, LastIndex, AllowPictureRows);
    for (const auto &node : topLevel)
        SetSubtreeCheck(TNodeCheck::Unchecked, node.get());
    for (const QString &title : Titles) {
        // For the title "Порты" in SettingNodes the result holds value purposes 31 to 36 and 44,
        // with All false because the sibling groups stay unchecked. Repeating a title changes
        // nothing.
        QTreeWidgetItem *node = findTitled(topLevel, title);
        SetSubtreeCheck(TNodeCheck::Checked, node);
        UpdateParentCheck(node->parent());
    }
    return collectSelection(topLevel, Nodes);
}

// ---------------------------------------------------------------- dialog

TfrmWizard_SelectSettings::TfrmWizard_SelectSettings(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfrmWizard_SelectSettings>())
{
    ui->setupUi(this);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->TVSettings->installEventFilter(this);
    // Qt delivers mouse events of a scroll area to its viewport, but key events to the widget
    // itself, so the filter is needed on both.
    ui->TVSettings->viewport()->installEventFilter(this);
}

// Defined here because destroying the unique_ptr needs the complete Ui class, which the header
// merely declares.
TfrmWizard_SelectSettings::~TfrmWizard_SelectSettings() = default;

QTreeWidget *TfrmWizard_SelectSettings::Tree() const
{
    return ui->TVSettings;
}

void TfrmWizard_SelectSettings::UpdateOkButton()
{
    // The first top-level node alone decides, so a table with several of them would need a
    // different rule. PartlyChecked still allows OK, and so does an empty tree.
    const QTreeWidgetItem *top = ui->TVSettings->topLevelItem(0);
    ui->btnOK->setEnabled(!top || NodeCheck(top) != TNodeCheck::Unchecked);
}

void TfrmWizard_SelectSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt does not support exceptions that leave an event handler, so the handlers here do their
    // work inside runGuarded.
    runGuarded(this, [this] { FormShow(); });
}

void TfrmWizard_SelectSettings::FormShow()
{
    ui->TVSettings->expandAll();
    UpdateOkButton();
}

bool TfrmWizard_SelectSettings::eventFilter(QObject *watched, QEvent *event)
{
    // The second press of a quick double click arrives as MouseButtonDblClick instead of
    // MouseButtonPress. Without that case, fast clicking on a box would lose every other toggle.
    if (watched == ui->TVSettings && event->type() == QEvent::KeyPress)
        runGuarded(this, [&] { TVSettingsKeyDown(static_cast<QKeyEvent *>(event)); });
    else if (watched == ui->TVSettings->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        runGuarded(this, [&] { TVSettingsMouseDown(static_cast<QMouseEvent *>(event)); });
    // The event is passed on after the toggle, so the tree still moves its current item. It does
    // not toggle the box a second time, because the nodes are not user-checkable.
    return QDialog::eventFilter(watched, event);
}

void TfrmWizard_SelectSettings::TVSettingsKeyDown(const QKeyEvent *event)
{
    // The keypad flag is masked out before the comparison; Space with Shift, Ctrl or Alt is not
    // taken as a toggle.
    const bool plainSpace =
        event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QTreeWidgetItem *selected = ui->TVSettings->currentItem();
    if (!plainSpace || !selected)
        return;
    ToggleNodeCheck(selected);
    UpdateOkButton();
}

void TfrmWizard_SelectSettings::TVSettingsMouseDown(const QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The event was sent to the viewport, so its position is already in the coordinates that
    // itemAt and visualItemRect use.
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem *node = ui->TVSettings->itemAt(position);
    if (!node || !isOnCheckBox(node, position))
        return;
    ToggleNodeCheck(node);
    UpdateOkButton();
}

bool TfrmWizard_SelectSettings::isOnCheckBox(const QTreeWidgetItem *item, const QPoint &position) const
{
    if (!hasBox(NodeCheck(item)))
        return false;
    // The style decides where a check box sits within a row, so it is asked with an option
    // describing this row. A fixed offset would miss the box under another style or at another
    // indentation.
    QStyleOptionViewItem option;
    option.initFrom(ui->TVSettings->viewport());
    option.rect = ui->TVSettings->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    const QRect box =
        ui->TVSettings->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, ui->TVSettings);
    return box.contains(position);
}
