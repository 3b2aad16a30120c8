/*
 * Builds the main list's three popup menus once, wires each of their actions to a command run
 * through the form's runView, and on each opening picks the menu that fits and sets its items
 * again. PreparePopupMenu reads the form's level, location and selection and chooses the menu. For
 * record lists it lets prepareItemMenu set visibility, enabled state and the print entries from
 * that kind's form folder. ShowPopupMenu and ShowPopupMenuBeside call it and place the result. The
 * actions keep their state between openings, so each opening sets again the items it depends on.
 */
#include "mainwindow/commands/PopupMenus.h"
#include "mainwindow/commands/InvoiceCommands.h"

#include "core/Globals.h"
#include "core/Routines.h"
#include "mainwindow/commands/ItemCommands.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/ui/ScreenFit.h"

#include <QDir>
#include <QMenu>
#include <QScreen>

namespace {

// Gives the action an object name equal to its member's name, so findChild can find it by that
// name.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

PopupMenus::PopupMenus(frmMainForm *form) : QObject(form), m_form(form)
{
    // Parented to the form, so the form deletes the menus along with their actions; the defaulted
    // destructor leaves them alone.
    mnuItem = new QMenu(QStringLiteral("ｱｲﾃﾑﾒﾆｭｰ"), form);
    mnuItem->setObjectName(QStringLiteral("mnuItem"));
    mnuItemNew = addItem(mnuItem, "mnuItemNew", QStringLiteral("新規作成"));
    mnuItemDisplay = addItem(mnuItem, "mnuItemDisplay", QStringLiteral("表示"));
    mnuItemEdit = addItem(mnuItem, "mnuItemEdit", QStringLiteral("編集"));
    mnuItemCopy = addItem(mnuItem, "mnuItemCopy", QStringLiteral("コピー"));
    mnuItemPaste = addItem(mnuItem, "mnuItemPaste", QStringLiteral("貼り付け"));
    mnuItemDelete = addItem(mnuItem, "mnuItemDelete", QStringLiteral("削除"));
    mnuItemRefNew = addItem(mnuItem, "mnuItemRefNew", QStringLiteral("参照作成"));
    // bar5 is kept so prepareItemMenu can hide it with the slip-only items; the later separator
    // stays visible.
    bar5 = mnuItem->addSeparator();
    bar5->setObjectName(QStringLiteral("bar5"));
    mnuItemProcess = addItem(mnuItem, "mnuItemProcess", QStringLiteral("進行状況"));
    mnuItemOtherInfo = addItem(mnuItem, "mnuItemOtherInfo", QStringLiteral("補足情報"));
    mnuItemDenpyoCopy = addItem(mnuItem, "mnuItemDenpyoCopy", QStringLiteral("伝票複写"));
    mnuItemDenpyoSplit = addItem(mnuItem, "mnuItemDenpyoSplit", QStringLiteral("伝票分割"));
    mnuItem->addSeparator();
    for (int i = 0; i < kPrintEntries; ++i) {
        // The captions 印刷０ to 印刷９ come from adding i to the full-width zero; prepareItemMenu
        // replaces the caption of each entry it shows.
        mnuItemPrint[i] = mnuItem->addAction(QStringLiteral("印刷") + QChar(u'０' + i));
        mnuItemPrint[i]->setObjectName(QStringLiteral("mnuItemPrint%1").arg(i));
    }

    mnuObject = new QMenu(QStringLiteral("ｵﾌﾞｼﾞｪｸﾄﾒﾆｭｰ"), form);
    mnuObject->setObjectName(QStringLiteral("mnuObject"));
    mnuObjectEdit = addItem(mnuObject, "mnuObjectEdit", QStringLiteral("編集"));
    mnuObjectDelete = addItem(mnuObject, "mnuObjectDelete", QStringLiteral("削除"));
    mnuObjectRename = addItem(mnuObject, "mnuObjectRename", QStringLiteral("名前を変更"));

    mnuSeikyusho = new QMenu(QStringLiteral("月締め請求書メニュー"), form);
    mnuSeikyusho->setObjectName(QStringLiteral("mnuSeikyusho"));
    mnuSeikyushoPrint = addItem(mnuSeikyusho, "mnuSeikyushoPrint", QStringLiteral("請求書再印刷"));
    mnuSeikyushoDelete = addItem(mnuSeikyusho, "mnuSeikyushoDelete", QStringLiteral("削除"));

    const struct {
        QAction *action;
        const char *command;
    } commands[] = {{mnuItemNew, "New"},           {mnuItemDisplay, "Display"},
                    {mnuItemEdit, "Edit"},         {mnuItemCopy, "Copy"},
                    {mnuItemPaste, "Paste"},       {mnuItemDelete, "Delete"},
                    {mnuItemRefNew, "RefNew"},     {mnuItemProcess, "Process"},
                    {mnuItemOtherInfo, "OtherInfo"}, {mnuItemDenpyoCopy, "DenpyoCopy"},
                    {mnuItemDenpyoSplit, "DenpyoSplit"}};
    // Each command name becomes a QString once and is captured by value, so each lambda holds its
    // own copy; with this as the context, the connection ends when this object is deleted.
    for (const auto &c : commands) {
        const QString command = QString::fromLatin1(c.command);
        connect(c.action, &QAction::triggered, this,
                [this, command] { m_form->runView([this, command] { ItemCommand(*m_form, command); }); });
    }
    const struct {
        QAction *action;
        const char *command;
    } objectCommands[] = {{mnuObjectEdit, "Edit"}, {mnuObjectDelete, "Delete"}, {mnuObjectRename, "Rename"}};
    for (const auto &c : objectCommands) {
        const QString command = QString::fromLatin1(c.command);
        connect(c.action, &QAction::triggered, this,
                [this, command] { m_form->runView([this, command] { ObjectCommand(*m_form, command); }); });
    }
    connect(mnuSeikyushoPrint, &QAction::triggered, this,
            [this] { m_form->runView([this] { InvoiceCommand(*m_form, QStringLiteral("Print")); }); });
    connect(mnuSeikyushoDelete, &QAction::triggered, this,
            [this] { m_form->runView([this] { InvoiceCommand(*m_form, QStringLiteral("Delete")); }); });
    // i is captured by value, so each entry passes its own index: the third entry passes 2, the
    // position prepareItemMenu gave it in the folder's list.
    for (int i = 0; i < kPrintEntries; ++i)
        connect(mnuItemPrint[i], &QAction::triggered, this, [this, i] {
            m_form->runView([this, i] { ItemCommand(*m_form, QStringLiteral("Print"), i); });
        });
}

PopupMenus::~PopupMenus() = default;

void PopupMenus::prepareItemMenu(bool slips, const QString &printFormFolder, int selected)
{
    // With three rows selected, single is false: Display, Edit, Copy, RefNew, the slip items and
    // the print entries go grey, while Delete stays enabled. With none selected, only New and
    // Paste can be chosen; New's state is never set here.
    const bool single = selected == 1;
    // For customers and products these five are hidden, the separator with them.
    for (QAction *a : {bar5, mnuItemProcess, mnuItemOtherInfo, mnuItemDenpyoCopy, mnuItemDenpyoSplit})
        a->setVisible(slips);
    for (QAction *a : {mnuItemDisplay, mnuItemEdit, mnuItemCopy, mnuItemRefNew, mnuItemProcess, mnuItemOtherInfo,
                       mnuItemDenpyoCopy, mnuItemDenpyoSplit})
        a->setEnabled(single);
    mnuItemPaste->setEnabled(true);
    mnuItemDelete->setEnabled(selected > 0);

    // In the order the folder gives them; the menu has room for ten.
    const QStringList forms = listFolder(printFormFolder, {QStringLiteral("*.rpx")}, QDir::Files, QDir::Unsorted);
    // Entries past the number of files are hidden; files past the tenth get no entry.
    for (int i = 0; i < kPrintEntries; ++i) {
        const bool used = i < forms.size();
        mnuItemPrint[i]->setVisible(used);
        if (!used)
            continue;
        // chopped(4) drops the ".rpx" ending: "納品書.rpx" shows as "納品書 印刷".
        mnuItemPrint[i]->setText(forms.at(i).chopped(4) + QStringLiteral(" 印刷"));
        mnuItemPrint[i]->setEnabled(single);
    }
}

QMenu *PopupMenus::PreparePopupMenu()
{
    // Only level 1, a list of records or forms, has a menu.
    if (m_form->CurrentLevel != 1)
        return nullptr;
    MainListView *list = m_form->lvwList;
    const int selected = int(list->selectedRowNumbers().size());
    const QString kind = m_form->CurrentLocation.value(0);
    // A filter folder sits under a kind, so this test comes before the kind tests: a filter folder
    // of slips gets the object menu, not the record menu.
    const bool filterFolder = m_form->CurrentLocation.value(1) == QStringLiteral("検索フィルター");
    const int current = list->selectedItemRow();
    // Without a current row currentText stays empty, which matches none of the add-row texts.
    const QString currentText = current >= 0 ? list->listModel()->text(current) : QString();

    if (!filterFolder && kind == QStringLiteral("伝票")) {
        prepareItemMenu(true, gstrDenpyoPrintFormFolder, selected);
        return mnuItem;
    }
    if (!filterFolder && kind == QStringLiteral("顧客")) {
        prepareItemMenu(false, gstrCustomerPrintFormFolder, selected);
        return mnuItem;
    }
    if (!filterFolder && kind == QStringLiteral("商品")) {
        prepareItemMenu(false, gstrShohinPrintFormFolder, selected);
        return mnuItem;
    }
    // The add rows, whose texts begin with a space, open nothing; neither does a list without a
    // current row.
    if (filterFolder || kind == QStringLiteral("印刷フォーム")) {
        const bool addRow =
            currentText == QStringLiteral(" フィルターの追加") || currentText == QStringLiteral(" フォームの追加");
        return current >= 0 && !addRow ? mnuObject : nullptr;
    }
    if (kind == QStringLiteral("月締め請求")) {
        if (current < 0 || currentText == QStringLiteral("月締め請求書の作成"))
            return nullptr;
        // Print is enabled again each time this menu is chosen.
        mnuSeikyushoPrint->setEnabled(true);
        return mnuSeikyusho;
    }
    return nullptr;
}

void PopupMenus::ShowPopupMenu(const QPoint &globalPos)
{
    if (QMenu *menu = PreparePopupMenu())
        menu->popup(globalPos);
}

void PopupMenus::ShowPopupMenuBeside(const QRect &globalRow)
{
    QMenu *menu = PreparePopupMenu();
    if (!menu)
        return;
    // An empty rectangle gives no row to stand beside, so the menu opens at its corner.
    if (globalRow.isEmpty()) {
        menu->popup(globalRow.topLeft());
        return;
    }
    // Indented by a row's height, as a menu opened by the pointer on the row
    // would be.
    const QRect area = ui::screenFor(globalRow)->availableGeometry();
    // The x passed is the row's left plus its height: a row at x 100 that is 20 high gives 120.
    // The screen is found from the row, so the menu is fitted to that screen's available area.
    menu->popup(ui::popupBesideRow(globalRow, globalRow.left() + globalRow.height(), menu->sizeHint(), area));
}
