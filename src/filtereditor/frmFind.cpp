/*
 * Builds a search filter in a window with two trees. The left tree lists the searchable items for
 * the kind derived from ObjectName, and choosing one opens that item's condition dialog; each
 * accepted value becomes a child node under its field in the right tree, backed by m_filter.
 * Form_Load runs before the first exec or show: it loads the named filter file, creating the
 * temporary filter first when needed, or starts a new filter, and then fills the item tree.
 * Adding, editing, removing and clearing change m_filter and then rebuild the condition tree from
 * it through showConditions. FilterSave checks the name, asks for confirmation unless the filter
 * is the temporary one, writes the file and accepts; FilterSaveAs writes a copy under another name
 * and leaves the window open. Positions are in twips and are recomputed from the body size on
 * every resize.
 */
#include "filtereditor/frmFind.h"

#include "core/DateValue.h"
#include "core/Routines.h"
#include "core/WindowMemory.h"
#include "core/controls/ucJaInput.h"
#include "core/dialogs/frmNameInput.h"
#include "filters/SavedFilters.h"
#include "filters/SearchConditionKey.h"
#include "filtereditor/frmDateFromTo.h"
#include "filtereditor/frmDenpyoIDFromTo.h"
#include "filtereditor/frmIDInput.h"
#include "filtereditor/frmKingakuFromTo.h"
#include "filtereditor/frmStringInput.h"
#include "filtereditor/frmYesNo.h"
#include "masters/TwipsGeometry.h"
#include "platform/text/LineFile.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QFrame>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using ui::NavKey;

namespace {

// Names the filter used for an immediate search. OK on this filter records a search result instead
// of a saved change, and no confirmation is asked.
const QString kTemporary = searchfilter::kTemporaryName;
// Form_Load gives the OK button this caption only for the temporary filter, and the F12 action
// tests the caption's prefix to decide between search and save.
const QString kSearchCaption = QStringLiteral("検索(F12)");
// Role under which each node in both trees stores its item, field or condition key; clicks, edits
// and reselection look nodes up by it.
const int kKeyRole = Qt::UserRole + 1;

// The design size of the window (twips); it is never made smaller. The
// layout rules count the window's outer size, which is the body's size
// plus the frame, title bar and menu bar of the design.
const int kMinWidth = 7095;
const int kMinHeight = 6495;
// These are subtracted for the body's minimum size and added back in layOut. A body of 6975 by
// 5595 twips therefore counts as the 7095 by 6495 design size.
const int kOuterWidth = 120;
const int kOuterHeight = 900;

// The dialog, its options and result of each condition code.
enum class Dialog { DenpyoID, Kingaku, Date, ID, String, YesNo };
// For ID and String codes, first and second name the picker object and its column. For YesNo they
// are the two captions, and for the other dialogs they stay empty.
struct CodeDialog {
    Dialog dialog;
    QString first, second; // the two options
};

// A code missing from the table returns nullopt, so askValue opens no dialog and ConditionEdit
// leaves such a condition untouched. D00 and T00 share the date dialog.
std::optional<CodeDialog> dialogOf(const QString &code)
{
    static const QHash<QString, CodeDialog> dialogs{
        {QStringLiteral("N00"), {Dialog::DenpyoID, {}, {}}},
        {QStringLiteral("K00"), {Dialog::Kingaku, {}, {}}},
        {QStringLiteral("D00"), {Dialog::Date, {}, {}}},
        {QStringLiteral("T00"), {Dialog::Date, {}, {}}},
        {QStringLiteral("I00"), {Dialog::ID, {}, {}}},
        {QStringLiteral("I21"), {Dialog::ID, QStringLiteral("Customer"), QStringLiteral("CustomerID")}},
        {QStringLiteral("I31"), {Dialog::ID, QStringLiteral("Shohin"), QStringLiteral("ShohinID")}},
        {QStringLiteral("S00"), {Dialog::String, {}, {}}},
        {QStringLiteral("S22"), {Dialog::String, QStringLiteral("Customer"), QStringLiteral("NameKnj")}},
        {QStringLiteral("S23"), {Dialog::String, QStringLiteral("Customer"), QStringLiteral("NameKana")}},
        {QStringLiteral("S24"), {Dialog::String, QStringLiteral("Customer"), QStringLiteral("Bumon")}},
        {QStringLiteral("S32"), {Dialog::String, QStringLiteral("Shohin"), QStringLiteral("Number")}},
        {QStringLiteral("S33"), {Dialog::String, QStringLiteral("Shohin"), QStringLiteral("Name")}},
        {QStringLiteral("S34"), {Dialog::String, QStringLiteral("Shohin"), QStringLiteral("Maker")}},
        {QStringLiteral("Y00"), {Dialog::YesNo, QStringLiteral("済み"), QStringLiteral("未済み")}},
        {QStringLiteral("Z00"), {Dialog::YesNo, QStringLiteral("する"), QStringLiteral("しない")}},
    };
    const auto it = dialogs.constFind(code);
    if (it == dialogs.cend())
        return std::nullopt;
    return *it;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QTreeWidget *tree(const char *name, QWidget *parent)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

} // namespace

frmFind::frmFind(QWidget *parent)
    : QDialog(parent), menuBar(new QMenuBar(this)), m_body(new QWidget(this)), m_keys(new ui::KeyNavigator(this))
{
    setObjectName(QStringLiteral("frmFind"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Set as the layout's menu bar, so it sits above the body instead of taking a stretch slot.
    outer->setMenuBar(menuBar);
    outer->addWidget(m_body, 1);

    QMenu *mnuFile = menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSaveAs = mnuFile->addAction(QStringLiteral("名前をつけて保存(&A)"));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("終了(&X)"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    // This menu is not on the menu bar; it pops up as the condition tree's context menu.
    mnuNode = new QMenu(QStringLiteral("ノードメニュー"), this);
    mnuNode->setObjectName(QStringLiteral("mnuNode"));
    mnuNodeEdit = mnuNode->addAction(QStringLiteral("編集"));
    mnuNodeRemove = mnuNode->addAction(QStringLiteral("削除"));

    auto *image = new QLabel(m_body);
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    placeTwips(image, 120, 120, 375, 375);
    lblTitle = placedLabel(QString(), m_body, 600, 240, 5535, 255);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QLabel *label1 = placedLabel(QStringLiteral("検索フィルター名"), m_body, 120, 645, 1545, 255);
    label1->setObjectName(QStringLiteral("Label1"));
    txtName = placedField<ucJaInput>("txtName", m_body, 1680, 600, 5055, 300);
    tvwSelect = tree("tvwSelect", m_body);
    frmChild = new QGroupBox(m_body);
    frmChild->setObjectName(QStringLiteral("frmChild"));
    tvwCondition = tree("tvwCondition", m_body);
    tvwCondition->setContextMenuPolicy(Qt::CustomContextMenu);
    cmdClear = button("cmdClear", QStringLiteral("クリア(&C)"), m_body);
    cmdEdit = button("cmdEdit", QStringLiteral("編集(&E)"), m_body);
    cmdRemove = button("cmdRemove", QStringLiteral("削除(&D)"), m_body);
    picCommandBox = new QWidget(m_body);
    picCommandBox->setObjectName(QStringLiteral("picCommandBox"));
    cmdOK = button("cmdOK", QString(), picCommandBox);
    cmdEnd = button("cmdEnd", QStringLiteral("閉じる(ESC)"), picCommandBox);
    placeTwips(cmdOK, 0, 0, 1215, 540);
    placeTwips(cmdEnd, 0, 600, 1215, 540);
    for (QPushButton *b : {cmdClear, cmdEdit, cmdRemove, cmdOK, cmdEnd}) {
        // Enter on a focused button presses it; there is no default button.
        b->setAutoDefault(true);
        b->setDefault(false);
    }
    // Edit and Remove stay disabled until a condition child becomes the current node.
    setEditButtons(false);
    // Double rules under the title and along the top edge.
    m_lines = {separatorLine(m_body, 120, 480, 100, QPalette::Dark), separatorLine(m_body, 120, 495, 100, QPalette::Light),
               separatorLine(m_body, 0, 0, 100, QPalette::Dark), separatorLine(m_body, 0, 15, 100, QPalette::Light)};

    // A single click on an item opens its condition dialog at once; items with no spec in
    // arrFilterItems are ignored in ConditionAdd.
    connect(tvwSelect, &QTreeWidget::itemClicked, this, [this] { ConditionAdd(); });
    connect(tvwCondition, &QTreeWidget::currentItemChanged, this, [this] { nodeSelected(); });
    connect(tvwCondition, &QTreeWidget::itemDoubleClicked, this, [this] { ConditionEdit(); });
    connect(tvwCondition, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mnuNode->popup(tvwCondition->viewport()->mapToGlobal(pos)); });
    connect(cmdClear, &QPushButton::clicked, this, &frmFind::ConditionClear);
    connect(cmdEdit, &QPushButton::clicked, this, &frmFind::ConditionEdit);
    connect(mnuNodeEdit, &QAction::triggered, this, &frmFind::ConditionEdit);
    connect(cmdRemove, &QPushButton::clicked, this, &frmFind::ConditionRemove);
    connect(mnuNodeRemove, &QAction::triggered, this, &frmFind::ConditionRemove);
    // The button passes whether the name is the temporary one, while F12 decides from the caption;
    // the two agree because Form_Load sets the caption from the same test.
    connect(cmdOK, &QPushButton::clicked, this, [this] { FilterSave(FindName == kTemporary); });
    connect(cmdEnd, &QPushButton::clicked, this, &frmFind::FormClose);
    connect(mnuSaveAs, &QAction::triggered, this, &frmFind::FilterSaveAs);
    // Leaving the editor from its menu is closing it.
    connect(mnuExit, &QAction::triggered, this, &frmFind::FormClose);
    // FindName follows every edit of the name box, so saving and the path checks use the typed
    // name.
    connect(txtName, &ucTextInput::TextBoxChange, this, [this] { FindName = txtName->Text(); });
    tvwCondition->installEventFilter(this);
    setUpKeys();

    ui::setDialogFrame(this, ui::DialogFrame::Sizable);
    // The minimum body size is the design size minus the outer parts: 7095 − 120 = 6975 twips wide
    // and 6495 − 900 = 5595 high.
    m_body->setMinimumSize(ui::twipsToPixelsX(kMinWidth - kOuterWidth, this),
                           ui::twipsToPixelsY(kMinHeight - kOuterHeight, this));
    resize(minimumSizeHint());
}

frmFind::~frmFind()
{
    // The trees and the name box report to this window while QWidget's
    // destructor takes them down after this part of it is gone.
    for (QObject *source : {static_cast<QObject *>(tvwSelect), static_cast<QObject *>(tvwCondition),
                            static_cast<QObject *>(txtName)})
        source->disconnect(this);
}

void frmFind::setUpKeys()
{
    m_keys->watch({txtName, tvwSelect, tvwCondition, cmdClear, cmdEdit, cmdRemove, cmdOK, cmdEnd});
    m_keys->setAction(nullptr, NavKey::Home, [this] {
        // Home goes to the name box while it is enabled, which is only for a new filter, and
        // otherwise to the item tree.
        QWidget *to = txtName->Enabled() ? static_cast<QWidget *>(txtName) : tvwSelect;
        if (ui::KeyNavigator::canTakeFocus(to))
            to->setFocus(Qt::OtherFocusReason);
    });
    m_keys->setAction(nullptr, NavKey::End, [this] {
        if (ui::KeyNavigator::canTakeFocus(cmdOK))
            cmdOK->setFocus(Qt::OtherFocusReason);
    });
    m_keys->setAction(nullptr, NavKey::Escape, [this] { FormClose(); });
    m_keys->setAction(nullptr, NavKey::F12,
                      [this] { FilterSave(cmdOK->text().startsWith(QStringLiteral("検索"))); });

    // From the name box, Enter and Left go to the item tree and Down goes to the Clear button.
    m_keys->setMove(txtName, NavKey::Enter, tvwSelect);
    m_keys->setMove(txtName, NavKey::Down, cmdClear);
    m_keys->setMove(txtName, NavKey::Left, tvwSelect);

    m_keys->setAction(tvwSelect, NavKey::Enter, [this] { ConditionAdd(); });
    m_keys->setAction(tvwSelect, NavKey::Right, [this] {
        // Right goes to the condition tree only when it has fields, and otherwise skips to Clear.
        QWidget *to = tvwCondition->topLevelItemCount() > 0 ? static_cast<QWidget *>(tvwCondition) : cmdClear;
        if (ui::KeyNavigator::canTakeFocus(to))
            to->setFocus(Qt::OtherFocusReason);
    });
    m_keys->setAction(tvwCondition, NavKey::Enter, [this] { ConditionEdit(); });
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on the condition tree removes the current condition and is consumed, so the tree
    // never handles the key itself.
    if (watched == tvwCondition && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        ConditionRemove();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- opening ------------------------------------------------------------------

int frmFind::exec()
{
    // m_loaded is set at the start of Form_Load, so loading runs at most once whether or not it
    // succeeds. A failed load returns Rejected without showing the window.
    if (!m_loaded && !Form_Load())
        return Rejected;
    return QDialog::exec();
}

void frmFind::showEvent(QShowEvent *event)
{
    if (!m_loaded && !Form_Load()) {
        // Shown directly rather than through exec(): close again at once.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
    // Initial focus is set only on the first show, so hiding and showing again keeps the user's
    // focus.
    if (!m_showing) {
        m_showing = true;
        QWidget *first = txtName->Enabled() ? static_cast<QWidget *>(txtName) : tvwSelect;
        first->setFocus(Qt::OtherFocusReason);
    }
}

bool frmFind::Form_Load()
{
    m_loaded = true;
    LoadWindowPosition(this);
    // The temporary filter gets the plain search title, and every other filter gets the filter
    // title, both prefixed by ObjectName.
    const QString title = FindName == kTemporary ? QStringLiteral("検索") : QStringLiteral("検索フィルター");
    setWindowTitle(QLatin1Char(' ') + ObjectName + title);
    lblTitle->setText(ObjectName + title);
    m_resultModified = false;
    m_resultFind = false;
    // An unknown kind lists nothing and saves into no folder of ours.
    const auto kind = searchfilter::kindFromObjectName(ObjectName);
    if (!kind) {
        m_loadFailed = true;
        return false;
    }
    m_kind = *kind;

    // A named filter locks the name box and must load from its file. With no name, a new filter
    // starts empty with the register caption.
    if (!FindName.isEmpty()) {
        txtName->setText(FindName);
        txtName->setEnabled(false);
        if (!FilterFileLoad()) {
            m_loadFailed = true;
            return false;
        }
        flgNewFilter = false;
        // The temporary filter gets the search caption and any other existing filter gets the
        // update caption.
        cmdOK->setText(FindName == kTemporary ? kSearchCaption : QStringLiteral("更新(F12)"));
        TabOrderSet(false);
    } else {
        flgNewFilter = true;
        cmdOK->setText(QStringLiteral("登録(F12)"));
        TabOrderSet(true);
    }
    // The items must be parsed before SelectTreeFill, which builds the tree from arrFilterItems.
    FilterItemSet();
    SelectTreeFill();
    return true;
}

QString frmFind::path(const QString &name) const
{
    return searchfilter::filePath(m_kind, name);
}

bool frmFind::FilterFileLoad()
{
    // The temporary filter's file is made sure to exist before reading. A write error is shown and
    // ends the load.
    if (FindName == kTemporary) {
        try {
            searchfilter::ensureTemporaryFilter(m_kind);
        } catch (const text::TextFileError &error) {
            ui::showMessage(error.message(), ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
            return false;
        }
    }
    SearchFilterFile file;
    // A missing file fails without a message, while an invalid one is reported by name.
    switch (file.read(path(FindName))) {
    case SearchFilterFile::Status::Missing:
        return false;
    case SearchFilterFile::Status::Invalid:
        ui::showMessage(QStringLiteral("検索フィルター ") + FindName + QStringLiteral("が不正です。"),
                        ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return false;
    case SearchFilterFile::Status::Ok:
        break;
    }
    // m_filter is replaced only when the read succeeds, and the tree is redrawn with nothing
    // selected.
    m_filter = file;
    showConditions(QString(), QString());
    return true;
}

void frmFind::FilterItemSet()
{
    arrFilterItems.clear();
    for (const QString &row : searchfilter::itemTable(m_kind))
        arrFilterItems.append(KensakuItemSpec::parse(row));
}

void frmFind::SelectTreeFill()
{
    tvwSelect->clear();
    QHash<QString, QTreeWidgetItem *> nodes;
    for (const KensakuItemSpec &item : arrFilterItems) {
        // A parent must come before its children. A parentKey not yet seen gives nullptr, so that
        // item becomes top-level like a "root" item, and a repeated nodeKey redirects later
        // children to the newer node.
        QTreeWidgetItem *parent = item.parentKey == QLatin1String("root") ? nullptr : nodes.value(item.parentKey);
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwSelect);
        node->setText(0, item.caption);
        node->setData(0, kKeyRole, item.nodeKey);
        nodes.insert(item.nodeKey, node);
    }
}

const KensakuItemSpec *frmFind::itemOf(const QString &key) const
{
    for (const KensakuItemSpec &item : arrFilterItems) {
        if (item.nodeKey == key)
            return &item;
    }
    return nullptr;
}

void frmFind::TabOrderSet(bool nameEditable)
{
    txtName->setFocusPolicy(nameEditable ? Qt::StrongFocus : Qt::NoFocus);
    QWidget *chain[] = {txtName, tvwSelect, tvwCondition, cmdClear, cmdEdit, cmdRemove, cmdOK, cmdEnd};
    // Starting at 1 leaves the locked name box out, giving 6 links from tvwSelect to cmdEnd
    // instead of 7.
    for (size_t i = nameEditable ? 0 : 1; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

// --- the condition tree ---------------------------------------------------

void frmFind::showConditions(const QString &visibleKey, const QString &currentKey)
{
    // Signals are blocked while rebuilding, so nodeSelected does not run here; callers set the
    // edit buttons themselves.
    const QSignalBlocker quiet(tvwCondition);
    tvwCondition->clear();
    QTreeWidgetItem *visible = nullptr;
    QTreeWidgetItem *current = nullptr;
    // Keys are matched against fields and conditions alike, and a later match wins. When
    // currentKey matches nothing, the tree ends with no current item.
    for (const SearchFilterField &field : m_filter.fields) {
        auto *node = new QTreeWidgetItem(tvwCondition);
        node->setText(0, field.label);
        node->setData(0, kKeyRole, field.key);
        for (const SearchFilterCondition &condition : field.conditions) {
            auto *child = new QTreeWidgetItem(node);
            child->setText(0, condition.text);
            child->setData(0, kKeyRole, condition.key);
            if (condition.key == visibleKey)
                visible = child;
            if (condition.key == currentKey)
                current = child;
        }
        if (field.key == visibleKey)
            visible = node;
        if (field.key == currentKey)
            current = node;
    }
    tvwCondition->expandAll();
    if (current)
        tvwCondition->setCurrentItem(current);
    else
        tvwCondition->setCurrentItem(nullptr);
    if (visible)
        tvwCondition->scrollToItem(visible);
}

void frmFind::setEditButtons(bool enabled)
{
    cmdEdit->setEnabled(enabled);
    cmdRemove->setEnabled(enabled);
}

void frmFind::nodeSelected()
{
    // Only a condition child enables Edit and Remove, and a field node disables them. With no
    // current item the buttons keep their state.
    if (QTreeWidgetItem *item = tvwCondition->currentItem())
        setEditButtons(item->parent() != nullptr);
}

void frmFind::CommandEnable(bool flag)
{
    // The main commands and the item tree are disabled while a condition dialog is open, and
    // askValue enables them again afterwards.
    for (QWidget *w : {static_cast<QWidget *>(cmdClear), static_cast<QWidget *>(cmdOK),
                       static_cast<QWidget *>(cmdEnd), static_cast<QWidget *>(tvwSelect)})
        w->setEnabled(flag);
}

// Returns nullopt for a code with no dialog. Otherwise it returns the dialog's result, trimmed by
// fnTrimBlanks, when OK was pressed, or an empty string on cancel.
std::optional<QString> frmFind::askValue(const QString &code, const QString &current)
{
    const auto which = dialogOf(code);
    if (!which)
        return std::nullopt;
    CommandEnable(false);
    QString value;
    // Each dialog receives the current value and this window before exec; result is a pointer to
    // the getter that reads the dialog's value.
    const auto run = [&](auto &dialog, auto result) {
        dialog.ValueString = current;
        dialog.ofrmFind = this;
        dialog.exec();
        value = dialog.OK() ? fnTrimBlanks((dialog.*result)()) : QString();
    };
    switch (which->dialog) {
    case Dialog::DenpyoID: {
        frmDenpyoIDFromTo dialog(this);
        run(dialog, &frmDenpyoIDFromTo::ResultDenpyoID);
        break;
    }
    case Dialog::Kingaku: {
        frmKingakuFromTo dialog(this);
        run(dialog, &frmKingakuFromTo::ResultKingaku);
        break;
    }
    case Dialog::Date: {
        frmDateFromTo dialog(this);
        run(dialog, &frmDateFromTo::ResultDate);
        break;
    }
    case Dialog::ID:
    case Dialog::String: {
        // Both dialogs share the TextConditionDialog base, so one pointer holds whichever subclass
        // the code asks for.
        std::unique_ptr<TextConditionDialog> dialog;
        if (which->dialog == Dialog::ID)
            dialog = std::make_unique<frmIDInput>(this);
        else
            dialog = std::make_unique<frmStringInput>(this);
        dialog->SearchOptionObject = which->first;
        dialog->SearchOptionItemName = which->second;
        run(*dialog, &TextConditionDialog::ResultString);
        break;
    }
    case Dialog::YesNo: {
        frmYesNo dialog(this);
        dialog.TrueItemName = which->first;
        dialog.FalseItemName = which->second;
        run(dialog, &frmYesNo::ResultValue);
        break;
    }
    }
    CommandEnable(true);
    return value;
}

void frmFind::ConditionAdd()
{
    QTreeWidgetItem *node = tvwSelect->currentItem();
    // The disabled check stops a second add while a dialog from an earlier click is still open.
    if (!node || !tvwSelect->isEnabled())
        return;
    const KensakuItemSpec *item = itemOf(node->data(0, kKeyRole).toString());
    if (!item)
        return;
    tvwSelect->setEnabled(false);
    frmChild->setTitle(item->caption);
    const QString code = SearchConditionKey::codeOf(item->inputKind);
    const QString value = askValue(code, QString()).value_or(QString());
    frmChild->setTitle(QString());
    if (!value.isEmpty())
        ConditionNodeAdd(item->nodeKey, item->caption, code + item->column + QLatin1Char('@') + value,
                         SearchConditionKey::displayText(code, value));
    tvwSelect->setEnabled(true);
    tvwSelect->setFocus(Qt::OtherFocusReason);
}

void frmFind::ConditionNodeAdd(const QString &fieldKey, const QString &fieldLabel, const QString &keyWithoutStamp,
                               const QString &displayText)
{
    QTreeWidgetItem *current = tvwCondition->currentItem();
    const QString currentKey = current ? current->data(0, kKeyRole).toString() : QString();
    // The new condition is stamped with now(), and currentKey keeps the previous selection after
    // the redraw.
    const bool added = m_filter.addCondition(fieldKey, fieldLabel, keyWithoutStamp, displayText, now());
    QString visibleKey = fieldKey;
    // When addCondition reports an addition, the field's last condition is taken as the new one
    // and scrolled into view; otherwise only the field is shown.
    if (added) {
        for (const SearchFilterField &field : m_filter.fields) {
            if (field.key == fieldKey)
                visibleKey = field.conditions.last().key;
        }
    }
    showConditions(visibleKey, currentKey);
}

void frmFind::ConditionEdit()
{
    QTreeWidgetItem *node = tvwCondition->currentItem();
    if (!node || !node->parent()) {
        tvwCondition->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Tree positions match m_filter's order because showConditions builds the tree from it, so
    // these indices address the same condition.
    const int fieldIndex = tvwCondition->indexOfTopLevelItem(node->parent());
    const int conditionIndex = node->parent()->indexOfChild(node);
    // The field is copied before the removal, so its key and label are still usable afterwards.
    const SearchFilterField field = m_filter.fields.value(fieldIndex);
    const auto key = SearchConditionKey::parse(node->data(0, kKeyRole).toString());
    // A key that fails to parse, or one whose code has no dialog, leaves the condition unchanged.
    if (key && dialogOf(key->code)) {
        frmChild->setTitle(key->column);
        const QString value = askValue(key->code, key->value).value_or(QString());
        frmChild->setTitle(QString());
        if (!value.isEmpty()) {
            // The old condition is removed only after a non-empty value comes back, so cancelling
            // keeps it.
            m_filter.removeCondition(fieldIndex, conditionIndex);
            ConditionNodeAdd(field.key, field.label, key->code + key->column + QLatin1Char('@') + value,
                             SearchConditionKey::displayText(key->code, value));
            // The edited condition (or the one that already showed its text)
            // stays the selected node.
            const QString text = SearchConditionKey::displayText(key->code, value);
            // The node whose text matches the new display text is made current and visible.
            for (const SearchFilterField &f : m_filter.fields) {
                if (f.key != field.key)
                    continue;
                for (const SearchFilterCondition &c : f.conditions)
                    if (c.text == text)
                        showConditions(c.key, c.key);
            }
        }
    }
    tvwCondition->setFocus(Qt::OtherFocusReason);
}

void frmFind::ConditionRemove()
{
    QTreeWidgetItem *node = tvwCondition->currentItem();
    if (!node || !node->parent())
        return;
    // The removal goes by tree position, and the redraw leaves nothing selected.
    m_filter.removeCondition(tvwCondition->indexOfTopLevelItem(node->parent()), node->parent()->indexOfChild(node));
    showConditions(QString(), QString());
    setEditButtons(false);
    tvwSelect->setFocus(Qt::OtherFocusReason);
}

void frmFind::ConditionClear()
{
    // Only the in-memory filter is cleared; the file changes only when the filter is saved.
    m_filter.fields.clear();
    showConditions(QString(), QString());
    setEditButtons(false);
    tvwSelect->setFocus(Qt::OtherFocusReason);
}

// --- saving -------------------------------------------------------------------

bool frmFind::writeFilter(const QString &name)
{
    ui::WaitCursor wait;
    try {
        searchfilter::write(m_kind, name, m_filter);
        return true;
    } catch (const text::TextFileError &error) {
        // The wait cursor is released before the message box, so the message is shown with a
        // normal cursor.
        wait.release();
        ui::showMessage(QStringLiteral("検索フィルター ") + name + QStringLiteral(" を保存できませんでした。\r\n")
                            + error.message(),
                        ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return false;
    }
}

namespace {

void message(const QString &text, ui::Icon icon, QWidget *parent)
{
    ui::showMessage(text, icon, ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
}
} // namespace

void frmFind::FilterSave(bool temporary)
{
    // Checks run in order: empty name, file-name rules, reserved name, existing file, then
    // confirmation. The first failure shows its message and stops the save.
    if (txtName->Text().isEmpty()) {
        message(QStringLiteral("検索フィルター名を入力してください。"), ui::Icon::Critical, this);
        return;
    }
    txtName->setText(fnRemoveCrLf(txtName->TextBox()->text()));
    if (const QString refusal = fnFileNameRefusal(QStringLiteral("フィルター名"), FindName); !refusal.isEmpty()) {
        message(refusal, ui::Icon::Exclamation, this);
        return;
    }
    // The reserved-name and existing-file checks apply only to a new filter, so updating a filter
    // rewrites its own file.
    if (flgNewFilter && searchfilter::isReservedName(FindName)) {
        message(searchfilter::reservedNameMessage(), ui::Icon::Exclamation, this);
        return;
    }
    if (flgNewFilter && QFileInfo::exists(path(FindName))) {
        message(QStringLiteral("この検索フィルター名は既に登録されています。"), ui::Icon::Critical, this);
        return;
    }
    // The temporary filter is written without asking.
    if (FindName != kTemporary) {
        const QString question = QStringLiteral("検索フィルター登録 ") + FindName + QStringLiteral(" を")
                                 + (flgNewFilter ? QStringLiteral("登録") : QStringLiteral("更新"))
                                 + QStringLiteral("しますか？");
        if (ui::showMessage(question, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes, QString(), this)
            != ui::Answer::Yes)
            return;
    }
    if (!writeFilter(FindName))
        return;
    // The temporary filter reports a search, and any other filter reports a saved change.
    m_resultFind = temporary;
    m_resultModified = !temporary;
    accept();
}

void frmFind::FilterSaveAs()
{
    // Save As neither changes FindName nor closes the window; it writes a copy only.
    frmNameInput dialog(this);
    dialog.setTitle(QStringLiteral("フィルター"));
    dialog.setOriginalName(QString());
    dialog.exec();
    if (!dialog.OK())
        return;
    const QString name = dialog.ResultString();
    if (searchfilter::isReservedName(name)) {
        message(searchfilter::reservedNameMessage(), ui::Icon::Exclamation, this);
        return;
    }
    if (QFileInfo::exists(path(name))) {
        const QString question = QStringLiteral("検索フィルター ") + name
                                 + QStringLiteral(" は既に登録されています。\r\n上書きしますか？");
        // Overwriting an existing filter defaults to No in the question.
        if (ui::showMessage(question, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No, QString(), this)
            != ui::Answer::Yes)
            return;
    }
    // writeFilter already shows its own error, so nothing more is done on failure.
    writeFilter(name);
}

void frmFind::FormClose()
{
    reject();
}

void frmFind::done(int result)
{
    // The position is saved only while the window is visible, so a load that fails before showing
    // records nothing.
    if (isVisible())
        SaveWindowPosition(this);
    QDialog::done(result);
}

// --- layout -------------------------------------------------------------------

void frmFind::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmFind::layOut()
{
    // The body's size is converted to twips and the outer parts added back, then clamped to the
    // design size. At the minimum 7095 by 6495 this gives buttonsLeft 5560, tvwSelect height 4395
    // and the command box top 4295.
    const int w = ui::pixelsToTwipsX(m_body->width(), this) + kOuterWidth;
    const int h = ui::pixelsToTwipsY(m_body->height(), this) + kOuterHeight;
    const int W = std::max(w, kMinWidth);
    const int H = std::max(h, kMinHeight);
    const int buttonsLeft = W - 1215 - 200 - 120;
    placeTwips(tvwSelect, 120, 1080, 2175, H - 2100);
    placeTwips(frmChild, 2400, 960, W - 2600 - 120, 1695);
    placeTwips(tvwCondition, 2400, 2880, W - 3900 - 120, H - 3900);
    placeTwips(cmdClear, buttonsLeft, 2880, 1215, 420);
    placeTwips(cmdEdit, buttonsLeft, 3360, 1215, 420);
    placeTwips(cmdRemove, buttonsLeft, 3840, 1215, 420);
    placeTwips(picCommandBox, buttonsLeft, H - 2200, 1215, 1215);
    // These tops follow the order of m_lines in the constructor: the first two rules start at 120
    // and the other two span the full width.
    const int lineTops[] = {480, 495, 0, 15};
    for (int i = 0; i < m_lines.size(); ++i) {
        const int left = i < 2 ? 120 : 0;
        placeTwips(m_lines[i], left, lineTops[i], W - left, 15);
    }
}
