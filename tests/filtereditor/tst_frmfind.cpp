/*
 * Drives the filter editor frmFind with keystrokes sent through DialogDriver, then checks what it
 * shows, what it writes to disk and what the compiled filter selects. Small helpers build Step
 * lambdas that type into a value dialog. add and edit register such a step with onNextModal, press
 * Enter to open the dialog, and hand activation back to the editor once it closes. Before each
 * test, init fixes the clock and opens a fresh program folder; cleanup drops the folder and then
 * clears the clock. Results are read from the condition tree's text, the saved file's bytes and
 * the messages a DialogDriver instance records.
 */
#include "DialogDriver.h"
#include "FullFileSystem.h"
#include "TestSupport.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/controls/ucJaInput.h"
#include "core/dialogs/frmNameInput.h"
#include "filtereditor/frmFind.h"
#include "filters/FilterCompiler.h"
#include "filters/SearchFilterFile.h"
#include "filters/SearchFilterKind.h"
#include "model/Customer.h"
#include "model/Customers.h"
#include "platform/ui/Twips.h"
#include "TestMain.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <optional>

using D = DialogDriver;
using Step = std::function<void()>;

namespace {

// Returns the file's bytes, or a marker text when the file cannot be opened. A comparison with an
// empty QByteArray can therefore tell an existing empty file from a missing one, which
// temporarySearch and updateAsksAndNoKeepsOpen rely on.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Path of the slip (伝票) filter with the given name, which is where an editor of kind 伝票 reads and
// writes.
QString slipFilter(const QString &name)
{
    return searchfilter::filePath(SearchFilterKind::Denpyo, name);
}

// Fixes the current time to 2024-05-01 at the given hour, minute and second, so anything the
// editor takes from the clock is the same on every run.
void at(int h, int m, int s)
{
    setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(h, m, s)));
}

// What a value dialog is given: keys typed into it.
Step range(const QString &from, const QString &to)
{
    // The Enter between the two bounds separates them. An empty to still closes the range: in
    // writesGroupedByField, 500 with no upper bound shows as 500～500.
    return [=] {
        D::type(from);
        D::type(QStringLiteral("{Enter}"));
        D::type(to);
        D::type(QStringLiteral("{Enter}{Enter}"));
    };
}
Step text(const QString &value)
{
    // Two Enters finish the value, so 部門 with 営業 shows in the tree as the condition text 営業.
    return [=] {
        D::type(value);
        D::type(QStringLiteral("{Enter}{Enter}"));
    };
}
// The first option, or the second after Right.
Step choice(bool first)
{
    // For the yes/no fields used here, the first option shows as 済み (受注) or する (月締め請求), and the
    // second as しない, as the tree strings in the tests show.
    return [=] {
        if (!first)
            D::type(QStringLiteral("{Right}"));
        D::type(QStringLiteral("{Enter}{Enter}"));
    };
}
Step cancel()
{
    // Esc closes the value dialog without a value, and add or edit then leave the condition tree
    // as it was.
    return [] { D::type(QStringLiteral("{Esc}")); };
}

} // namespace

// The filter editor driven by keys: its three modes, the condition tree's
// rules, saving and what the saved filter selects.
class tst_frmFind : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

    // Builds the editor without showing it. ObjectName picks the register by its Japanese name
    // (伝票, 顧客 or 商品) and FindName picks the filter. An empty name opens a new filter and 一時検索
    // opens the one-off search, as modes shows. The caller owns the form and shows it with
    // D::open.
    static std::unique_ptr<frmFind> editor(const QString &kind, const QString &name)
    {
        auto form = std::make_unique<frmFind>();
        form->ObjectName = kind;
        form->FindName = name;
        return form;
    }

    // The condition tree as "field: condition, condition | field: ...".
    static QString tree(frmFind &form)
    {
        // Example: a field 部門 with conditions 営業 and 総務, followed by 月締め請求 with しない, gives "部門:
        // 営業, 総務 | 月締め請求: しない". An empty tree gives an empty string.
        QStringList fields;
        for (int i = 0; i < form.tvwCondition->topLevelItemCount(); ++i) {
            QTreeWidgetItem *field = form.tvwCondition->topLevelItem(i);
            QStringList conditions;
            for (int c = 0; c < field->childCount(); ++c)
                conditions << field->child(c)->text(0);
            fields << field->text(0) + QStringLiteral(": ") + conditions.join(QStringLiteral(", "));
        }
        return fields.join(QStringLiteral(" | "));
    }

    // Chooses a field in the field tree by keys and enters a value for it.
    static void add(frmFind &form, const QString &caption, const Step &step)
    {
        // Focus must be on the field tree so that the Enter typed below acts on the chosen item.
        form.tvwSelect->setFocus();
        // Exact match on the visible caption. A failing QVERIFY here returns from add only, and
        // the test is already marked failed.
        const auto found = form.tvwSelect->findItems(caption, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        form.tvwSelect->setCurrentItem(found.first());
        bool opened = false;
        // The callback runs while the value dialog is open and modal, the only moment when the
        // disabled controls and the frame title can be checked.
        D::onNextModal([&](QWidget *) {
            opened = true;
            // The field tree and the closing buttons wait for the dialog.
            QVERIFY(!form.tvwSelect->isEnabled());
            QVERIFY(!form.cmdOK->isEnabled());
            QCOMPARE(form.frmChild->title(), caption);
            step();
        });
        // The dialog opens and is closed by the step within this call, so opened is already set
        // when the call returns.
        D::type(QStringLiteral("{Enter}"));
        reactivate(form);
        // Proves that the Enter really opened a dialog; without this, a step that never ran would
        // pass silently.
        QVERIFY(opened);
        QVERIFY(form.tvwSelect->isEnabled());
        QVERIFY(form.cmdOK->isEnabled());
        // The frame title is cleared once the dialog closes, so it names the column only while a
        // value is being entered.
        QCOMPARE(form.frmChild->title(), QString());
        QCOMPARE(D::focusName(), QStringLiteral("tvwSelect"));
    }

    // Selects a condition by its text and edits it through its dialog.
    static void edit(frmFind &form, const QString &conditionText, const Step &step, QString *column = nullptr)
    {
        // MatchRecursive is needed because conditions are child nodes under their field node. The
        // first match is taken, so the given text should be unique in the tree.
        const auto found = form.tvwCondition->findItems(conditionText, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        form.tvwCondition->setFocus();
        form.tvwCondition->setCurrentItem(found.first());
        // When column is given, it receives the frame title while the dialog is open, which names
        // the field being edited (月締め請求 in conditionRules).
        D::onNextModal([&](QWidget *) {
            if (column)
                *column = form.frmChild->title();
            step();
        });
        D::type(QStringLiteral("{Enter}"));
        reactivate(form);
    }

    // A closed dialog hands the activation back to the editor, as the
    // desktop does (the offscreen platform does not by itself).
    static void reactivate(frmFind &form) { QApplication::setActiveWindow(&form); }

private slots:
    // Each test gets a new program folder, with the clock fixed first at 09:00:00 on 2024-05-01.
    void init()
    {
        at(9, 0, 0);
        m_folder.emplace();
    }
    void cleanup()
    {
        // The folder is dropped before the clock is released; an empty QDateTime lifts the fixed
        // time.
        m_folder.reset();
        setFixedNow(QDateTime());
    }

    // Three modes. An empty name is a new filter, with 登録 and an editable name box first in the
    // tab order. An existing name is an update, with 更新 and no stop on the name box. 一時検索 is the
    // one-off search, with 検索. Each tab list ends where it began, showing that the walk wraps.
    void modes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QStringList>("tabs");
        const QStringList withName{"txtName", "tvwSelect", "tvwCondition", "cmdClear", "cmdOK", "cmdEnd", "txtName"};
        const QStringList withoutName{"tvwSelect", "tvwCondition", "cmdClear", "cmdOK", "cmdEnd", "tvwSelect"};
        QTest::newRow("new slip filter") << "伝票" << "" << " 伝票検索フィルター" << "登録(F12)" << withName;
        QTest::newRow("existing customer filter") << "顧客" << "大口" << " 顧客検索フィルター" << "更新(F12)"
                                                  << withoutName;
        QTest::newRow("product search") << "商品" << "一時検索" << " 商品検索" << "検索(F12)" << withoutName;
    }
    void modes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        // The customer filter 大口 is written empty first, so the second row has an existing file to
        // open.
        SearchFilterFile().write(searchfilter::filePath(SearchFilterKind::Customer, QStringLiteral("大口")));
        auto form = editor(kind, name);
        QVERIFY(D::open(form.get()));
        QTEST(form->windowTitle(), "caption");
        // The title label repeats the window title without its leading space.
        QCOMPARE(form->lblTitle->text(), form->windowTitle().mid(1));
        QTEST(form->cmdOK->text(), "ok");
        // Every caption is shown whole in the font used.
        const QStringList clipped = D::clippedTexts(form.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        QCOMPARE(form->txtName->Text(), name);
        QCOMPARE(form->txtName->Enabled(), name.isEmpty());
        QVERIFY(!form->cmdEdit->isEnabled());
        QVERIFY(!form->cmdRemove->isEnabled());
        // Edit and remove are locked, so Tab passes them by.
        QTEST(D::tabWalk(name.isEmpty() ? 7 : 6), "tabs");
        // The field tree lists the register's search items in table order.
        const QStringList &items = searchfilter::itemTable(*searchfilter::kindFromObjectName(kind));
        QCOMPARE(form->tvwSelect->topLevelItemCount(), items.size());
        QCOMPARE(form->tvwSelect->topLevelItem(1)->text(0), items.at(1).section(QLatin1Char(';'), 2, 2));
    }

    // The first one-off search creates its empty file; the next one starts
    // from the conditions of the last.
    void temporarySearch()
    {
        // The slip one-off filter 一時検索, which does not exist before the first open.
        const QString path = slipFilter(QStringLiteral("一時検索"));
        QVERIFY(!QFile::exists(path));
        auto first = editor(QStringLiteral("伝票"), QStringLiteral("一時検索"));
        QVERIFY(D::open(first.get()));
        // Opening alone leaves an existing, empty file; a missing file would give bytesOf's marker
        // instead.
        QCOMPARE(bytesOf(path), QByteArray());
        add(*first, QStringLiteral("受注"), choice(true));
        D d;
        // In search mode, F12 closes the editor with ResultFind set and asks nothing. It is not a
        // registration, so ResultModified stays false.
        D::type(QStringLiteral("{F12}"));
        QVERIFY(d.messages.isEmpty());
        QVERIFY(first->ResultFind());
        QVERIFY(!first->ResultModified());
        QVERIFY(!first->isVisible());

        auto second = editor(QStringLiteral("伝票"), QStringLiteral("一時検索"));
        QVERIFY(D::open(second.get()));
        // The second editor opens with the condition left by the first.
        QCOMPARE(tree(*second), QStringLiteral("受注: 済み"));
        QString where, lines;
        // The compiled WHERE of the same one-off filter names the 受注 condition's column.
        QVERIFY(fnMakeDenpyoSQLWHERE(QStringLiteral("一時検索"), where, lines));
        QVERIFY(where.contains(QStringLiteral("受注")));
    }

    // The example filter: entered in the order 伝票番号, 受注, 伝票番号 and
    // written with each field's conditions together, byte for byte.
    void writesGroupedByField()
    {
        auto form = editor(QStringLiteral("伝票"), QString());
        QVERIFY(D::open(form.get()));
        // The blanks around the name are trimmed into FindName, and Enter moves focus from the
        // name box to the field tree.
        D::type(QStringLiteral("  例  {Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("tvwSelect"));
        // Each add happens at its own fixed time, which keeps the written bytes equal to the
        // fixture's.
        at(9, 30, 15);
        add(*form, QStringLiteral("伝票番号"), range(QStringLiteral("100"), QStringLiteral("200")));
        at(9, 30, 25);
        add(*form, QStringLiteral("受注"), choice(true));
        at(9, 30, 40);
        add(*form, QStringLiteral("伝票番号"), range(QStringLiteral("500"), QString()));
        // The second 伝票番号 condition joins the first field node instead of making a new one.
        QCOMPARE(tree(*form), QStringLiteral("伝票番号: 100～200, 500～500 | 受注: 済み"));
        QCOMPARE(form->FindName, QStringLiteral("例"));

        D d;
        // End then Enter reaches the registration, which asks before it writes.
        D::type(QStringLiteral("{End}{Enter}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("検索フィルター登録 例 を登録しますか？")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Question);
        // Registering sets ResultModified but not ResultFind.
        QVERIFY(form->ResultModified());
        QVERIFY(!form->ResultFind());
        QCOMPARE(bytesOf(slipFilter(QStringLiteral("例"))),
                 bytesOf(QStringLiteral(QVX_FIXTURES "/filters/example.dkj")));

        // Read back, the filter shows the same tree.
        auto again = editor(QStringLiteral("伝票"), QStringLiteral("例"));
        QVERIFY(D::open(again.get()));
        QCOMPARE(tree(*again), tree(*form));
        // An editor opened on a saved filter keeps its name box locked.
        QVERIFY(!again->txtName->Enabled());
    }

    void conditionRules()
    {
        auto form = editor(QStringLiteral("顧客"), QString());
        QVERIFY(D::open(form.get()));
        add(*form, QStringLiteral("月締め請求"), choice(true));
        add(*form, QStringLiteral("部門"), text(QStringLiteral("営業")));
        // The same value again is not added twice.
        add(*form, QStringLiteral("部門"), text(QStringLiteral("営業")));
        // A cancelled dialog adds nothing.
        add(*form, QStringLiteral("メモ"), cancel());
        add(*form, QStringLiteral("部門"), text(QStringLiteral("総務")));
        // Fields keep the order in which they were first added.
        QCOMPARE(tree(*form), QStringLiteral("月締め請求: する | 部門: 営業, 総務"));

        // Editing the only condition of the first field moves the field to
        // the end; the dialog's frame shows the column.
        QString column;
        edit(*form, QStringLiteral("する"), choice(false), &column);
        QCOMPARE(column, QStringLiteral("月締め請求"));
        QCOMPARE(tree(*form), QStringLiteral("部門: 営業, 総務 | 月締め請求: しない"));
        QCOMPARE(D::focusName(), QStringLiteral("tvwCondition"));
        // Editing a condition to another's text leaves one of them.
        // (the dialog opens with its text selected, so typing replaces it)
        edit(*form, QStringLiteral("営業"), text(QStringLiteral("総務")));
        QCOMPARE(tree(*form), QStringLiteral("部門: 総務 | 月締め請求: しない"));
        // Cancelling an edit changes nothing.
        edit(*form, QStringLiteral("総務"), cancel());
        QCOMPARE(tree(*form), QStringLiteral("部門: 総務 | 月締め請求: しない"));

        // Edit and remove follow the selected node; a field node cannot be
        // removed by itself.
        form->tvwCondition->setFocus();
        // With the field node itself selected, edit is locked and Delete leaves the tree as it
        // was.
        form->tvwCondition->setCurrentItem(form->tvwCondition->topLevelItem(0));
        QVERIFY(!form->cmdEdit->isEnabled());
        D::type(QStringLiteral("{Delete}"));
        QCOMPARE(tree(*form), QStringLiteral("部門: 総務 | 月締め請求: しない"));
        // Down moves to the field's condition, which unlocks removing.
        D::type(QStringLiteral("{Down}"));
        QVERIFY(form->cmdRemove->isEnabled());
        // Removing the last condition of 部門 removes the field node with it. Nothing is left
        // selected, and focus goes back to the field tree.
        D::type(QStringLiteral("{Delete}"));
        QCOMPARE(tree(*form), QStringLiteral("月締め請求: しない"));
        QVERIFY(!form->cmdEdit->isEnabled());
        QVERIFY(!form->cmdRemove->isEnabled());
        QCOMPARE(D::focusName(), QStringLiteral("tvwSelect"));

        // Right from the field tree reaches the condition tree while it has
        // nodes, else the clear button.
        D::type(QStringLiteral("{Right}"));
        QCOMPARE(D::focusName(), QStringLiteral("tvwCondition"));
        // Clear empties the whole tree at once.
        form->cmdClear->click();
        QCOMPARE(tree(*form), QString());
        form->tvwSelect->setFocus();
        D::type(QStringLiteral("{Right}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdClear"));
        // Home reaches the name box; while the condition tree is empty, Down from there lands on
        // the clear button.
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtName"));
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdClear"));
    }

    // Each row gives the text typed into the name box, the single message shown on F12 and the
    // name box text afterwards. Blanks at both ends are trimmed before checking, but a name of
    // blanks alone is left as typed. A leading '.' is checked after trimming. 全件, 検索フィルター and any
    // name starting with 一時検索 are refused as reserved.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("empty") << "" << "検索フィルター名を入力してください。" << "";
        QTest::newRow("blanks") << "   " << "検索フィルター名を入力してください。" << "   ";
        QTest::newRow("separator") << " a/b " << "フィルター名には次の文字は使えません。\r\n\t\\/:*?<>|" << "a/b";
        QTest::newRow("hidden") << ".隠しフィルター" << "フィルター名の先頭に「.」は使えません。" << ".隠しフィルター";
        QTest::newRow("hidden after blanks") << "  .x" << "フィルター名の先頭に「.」は使えません。" << ".x";
        QTest::newRow("taken") << "大口" << "この検索フィルター名は既に登録されています。" << "大口";
        QTest::newRow("all") << "全件" << "この名前は検索フィルター名には使えません。" << "全件";
        QTest::newRow("folder") << "検索フィルター" << "この名前は検索フィルター名には使えません。" << "検索フィルター";
        QTest::newRow("temporary") << "一時検索" << "この名前は検索フィルター名には使えません。" << "一時検索";
        QTest::newRow("temporary prefix") << "一時検索2" << "この名前は検索フィルター名には使えません。" << "一時検索2";
    }
    void saveRefusals()
    {
        QFETCH(QString, typed);
        // 大口 exists, empty, so the taken row clashes with it. Its bytes are kept to show that a
        // refused save never touches it.
        SearchFilterFile().write(slipFilter(QStringLiteral("大口")));
        const QByteArray before = bytesOf(slipFilter(QStringLiteral("大口")));
        auto form = editor(QStringLiteral("伝票"), QString());
        QVERIFY(D::open(form.get()));
        // A new filter opens with focus in the name box, so these keys go into it.
        D::type(typed);
        add(*form, QStringLiteral("受注"), choice(true));
        D d;
        // Every refusal leaves the editor open with its conditions and unmodified, and writes no
        // file named 全件.
        D::type(QStringLiteral("{F12}"));
        QTEST(d.texts().value(0), "message");
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(form->isVisible());
        QVERIFY(!form->ResultModified());
        QTEST(form->txtName->TextBox()->text(), "nameAfter");
        QCOMPARE(tree(*form), QStringLiteral("受注: 済み"));
        QCOMPARE(bytesOf(slipFilter(QStringLiteral("大口"))), before);
        QVERIFY(!QFile::exists(slipFilter(QStringLiteral("全件"))));
    }

    void updateAsksAndNoKeepsOpen()
    {
        SearchFilterFile().write(slipFilter(QStringLiteral("大口")));
        auto form = editor(QStringLiteral("伝票"), QStringLiteral("大口"));
        QVERIFY(D::open(form.get()));
        QCOMPARE(tree(*form), QString());
        add(*form, QStringLiteral("品名"), text(QStringLiteral("ねじ")));
        D d;
        // With the answer No, the editor stays open and the file keeps its empty content. F12 also
        // works with focus in the condition tree.
        d.answer = ui::Answer::No;
        form->tvwCondition->setFocus();
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("検索フィルター登録 大口 を更新しますか？")});
        QVERIFY(form->isVisible());
        QCOMPARE(bytesOf(slipFilter(QStringLiteral("大口"))), QByteArray());
        d.answer = ui::Answer::Yes;
        // The OK button takes the same path as F12. With Yes the condition is written, and it
        // reads back as the first condition's text ねじ.
        form->cmdOK->click();
        QVERIFY(form->ResultModified());
        SearchFilterFile file;
        QCOMPARE(file.read(slipFilter(QStringLiteral("大口"))), SearchFilterFile::Status::Ok);
        QCOMPARE(file.fields.value(0).conditions.value(0).text, QStringLiteral("ねじ"));
    }

    // 名前をつけて保存 asks before it replaces another filter, and leaves the
    // editor open with its own name and results.
    void saveAs()
    {
        SearchFilterFile().write(slipFilter(QStringLiteral("大口")));
        auto form = editor(QStringLiteral("伝票"), QString());
        QVERIFY(D::open(form.get()));
        add(*form, QStringLiteral("見積もり"), choice(false));
        D d;
        // Each call checks that the name dialog is a frmNameInput, answers it with the given name
        // and two Enters, then gives activation back to the editor.
        const auto saveAs = [&](const QString &name) {
            D::onNextModal([name](QWidget *modal) {
                QVERIFY(qobject_cast<frmNameInput *>(modal));
                D::type(name);
                D::type(QStringLiteral("{Enter}{Enter}"));
            });
            form->mnuSaveAs->trigger();
            reactivate(*form);
        };
        d.answer = ui::Answer::No;
        // Saving onto an existing filter asks first; No leaves 大口 empty.
        saveAs(QStringLiteral("大口"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("検索フィルター 大口 は既に登録されています。\r\n上書きしますか？")});
        QCOMPARE(bytesOf(slipFilter(QStringLiteral("大口"))), QByteArray());
        d.answer = ui::Answer::Yes;
        saveAs(QStringLiteral("大口"));
        // Yes overwrites 大口, and the 見積もり condition's code Y00 is now in the file.
        QVERIFY(bytesOf(slipFilter(QStringLiteral("大口"))).contains("Y00"));
        d.messages.clear();
        // The reserved name is refused with the same message as when registering.
        saveAs(QStringLiteral("一時検索"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("この名前は検索フィルター名には使えません。")});
        saveAs(QStringLiteral("小口"));
        QVERIFY(QFile::exists(slipFilter(QStringLiteral("小口"))));
        QVERIFY(form->isVisible());
        // After saving as, the editor keeps its own empty name and no result, and Esc closes it
        // with neither result set.
        QCOMPARE(form->FindName, QString());
        QVERIFY(!form->ResultModified());
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!form->isVisible());
        QVERIFY(!form->ResultModified());
        QVERIFY(!form->ResultFind());
    }

    // A disk that is full keeps the old filter and the editor with its
    // conditions; the user is told.
    void fullDisk()
    {
        testsupport::FullFileSystem fs;
        QVX_NEED_FULL_FS(fs);
        // Points the slip filter folder into the small file system, so slipFilter paths land in
        // it.
        gstrDenpyoKensakuFilterFolder = fs.path() + QLatin1Char('/');
        SearchFilterFile().write(slipFilter(QStringLiteral("大口")));
        auto form = editor(QStringLiteral("伝票"), QStringLiteral("大口"));
        QVERIFY(D::open(form.get()));
        add(*form, QStringLiteral("品名"), text(QStringLiteral("ねじ")));
        // The disk is filled only after the editor is open and the condition has been added.
        QVERIFY(fs.fill());
        D d;
        D::type(QStringLiteral("{F12}"));
        // Two messages: the update question, then the failure, with an Exclamation icon.
        QCOMPARE(d.messages.size(), 2);
        QVERIFY(d.texts().at(1).startsWith(QStringLiteral("検索フィルター 大口 を保存できませんでした。")));
        QCOMPARE(d.messages.at(1).icon, ui::Icon::Exclamation);
        QVERIFY(form->isVisible());
        QVERIFY(!form->ResultModified());
        QCOMPARE(tree(*form), QStringLiteral("品名: ねじ"));
        // The old, empty file is kept whole, and the editor still shows its conditions.
        QCOMPARE(bytesOf(slipFilter(QStringLiteral("大口"))), QByteArray());
        // Once space is freed, the same F12 saves; S33 is the 品名 condition's code.
        fs.release();
        D::type(QStringLiteral("{F12}"));
        QVERIFY(form->ResultModified());
        QVERIFY(bytesOf(slipFilter(QStringLiteral("大口"))).contains("S33"));
    }

    // A filter that cannot be read does not open the editor.
    void unreadableFilters()
    {
        // The fixture's last line is unpaired. exec returns Rejected at once, after one
        // Exclamation message naming the filter, and neither result is set.
        QFile::copy(QStringLiteral(QVX_FIXTURES "/filters/unpaired.dkj"), slipFilter(QStringLiteral("壊れ")));
        D d;
        auto broken = editor(QStringLiteral("伝票"), QStringLiteral("壊れ"));
        QCOMPARE(broken->exec(), int(QDialog::Rejected));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("検索フィルター 壊れが不正です。")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Exclamation);
        QVERIFY(!broken->ResultModified() && !broken->ResultFind());
        d.messages.clear();
        // A filter that does not exist is rejected as well, but without any message.
        auto gone = editor(QStringLiteral("伝票"), QStringLiteral("ない"));
        QCOMPARE(gone->exec(), int(QDialog::Rejected));
        QVERIFY(d.messages.isEmpty());
    }

    // A filter saved in the editor selects the records its conditions name.
    void savedFilterSelects()
    {
        // Saves each customer through Apply, and the test fails if Apply refuses.
        const auto customer = [](const QString &id, const QString &bumon, bool monthly) {
            Customer c;
            c.setCustomerID(id);
            c.setBumon(bumon);
            c.setTsukiSeikyu(monthly);
            QVERIFY(c.Apply());
        };
        customer(QStringLiteral("A1"), QStringLiteral("営業一課"), true);
        customer(QStringLiteral("A2"), QStringLiteral("総務"), true);
        customer(QStringLiteral("B1"), QStringLiteral("営業二課"), false);
        customer(QStringLiteral("B2"), QStringLiteral("経理"), true);
        // Traced: A1 (営業一課, monthly) and B2 (経理, monthly) pass. A2's 総務 matches neither 部門 value,
        // and B1 contains 営業 but is not billed monthly. So values of one field are OR-ed, fields
        // are AND-ed, and 営業 matches inside a longer department name.
        auto form = editor(QStringLiteral("顧客"), QString());
        QVERIFY(D::open(form.get()));
        D::type(QStringLiteral("月締め営業"));
        add(*form, QStringLiteral("部門"), text(QStringLiteral("営業")));
        add(*form, QStringLiteral("月締め請求"), choice(true));
        add(*form, QStringLiteral("部門"), text(QStringLiteral("経理")));
        D d;
        D::type(QStringLiteral("{F12}"));
        QVERIFY(form->ResultModified());
        QString where;
        QVERIFY(fnMakeCustomerSQLWHERE(QStringLiteral("月締め営業"), where));
        Customers list;
        // Ordered by 顧客ID, so the list of ids has a fixed order.
        list.Load(where, QStringLiteral("顧客ID"));
        QStringList ids;
        for (const auto &row : list)
            ids << row.CustomerID();
        QCOMPARE(ids, (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    }

    void layoutAndMemory()
    {
        auto form = editor(QStringLiteral("伝票"), QString());
        QVERIFY(D::open(form.get()));
        // A window resized too small is held above 6000 by 5000 twips.
        form->resize(100, 100);
        QVERIFY(form->width() > ui::twipsToPixelsX(6000, form.get()));
        QVERIFY(form->height() > ui::twipsToPixelsY(5000, form.get()));
        // processEvents lets the layout follow the resize before any geometry is read.
        form->resize(form->minimumSizeHint() + QSize(200, 150));
        QCoreApplication::processEvents();
        // The trees and the frame grow with the window; the buttons keep to
        // its right edge.
        const QRect body = form->tvwSelect->parentWidget()->rect();
        // The command box and the clear button end at the same right edge, within 300 twips of the
        // body's edge, and the field tree reaches within 300 twips of the body's bottom.
        QCOMPARE(form->picCommandBox->geometry().right(), form->cmdClear->geometry().right());
        QVERIFY(body.right() - form->cmdClear->geometry().right() < ui::twipsToPixelsX(300, form.get()));
        QVERIFY(body.bottom() - form->tvwSelect->geometry().bottom() < ui::twipsToPixelsY(300, form.get()));
        const QSize size = form->size();
        // FormClose keeps the size, and the next editor opens with it.
        form->FormClose();
        auto again = editor(QStringLiteral("伝票"), QString());
        QVERIFY(D::open(again.get()));
        QCOMPARE(again->size(), size);
    }
};

QVX_TEST_MAIN(tst_frmFind)
#include "tst_frmfind.moc"
