/*
 * Tests the customer picker frmCustomerList by driving it through DialogDriver, against a program
 * folder that initTestCase seeds once with five customers and a set of saved search filters. Each
 * test opens a new picker and types keys or clicks through the helpers that read the result list
 * (lvwCustomerList) and the filter tree (tvwTree). It then checks the rows, the focus, the current
 * choice, the returned values and the messages the driver captured. The database and filter files
 * are shared by all tests, so tests that add rows or rename the table undo that before they
 * return, and later tests still see the same five customers.
 */
#include "DialogDriver.h"
#include "TestSupport.h"
#include "core/Globals.h"
#include "core/Tables.h"
#include "core/controls/ucTextInput.h"
#include "filters/SearchConditionKey.h"
#include "filters/SearchFilterFile.h"
#include "filters/SearchFilterKind.h"
#include "masters/frmCustomer.h"
#include "masters/frmCustomerList.h"
#include "model/Customer.h"
#include "platform/text/LineFile.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using D = DialogDriver;

namespace {
// A saved customer filter holding one condition of the search-item table.
void writeFilter(const QString &name, const QString &field, const QString &code, const QString &value)
{
    // item stays default-constructed when no entry of the customer item table has field as its
    // nodeKey; when several entries match, the last one wins.
    KensakuItemSpec item;
    for (const QString &text : searchfilter::itemTable(SearchFilterKind::Customer)) {
        if (KensakuItemSpec::parse(text).nodeKey == field)
            item = KensakuItemSpec::parse(text);
    }
    SearchFilterFile file;
    // The condition key joins the code, the item's column, '@' and the value. It is stamped with a
    // fixed date-time so the written filter file is the same on every run.
    const QString key = code + item.column + QLatin1Char('@') + value;
    // One field holding exactly one condition, whose display text is built from the same code and
    // value as the key.
    file.fields.append({item.nodeKey, item.caption,
                        {{SearchConditionKey::stamped(QDateTime(QDate(2024, 5, 1), QTime(9, 0)), key),
                          SearchConditionKey::displayText(code, value)}}});
    // The file's path comes from the filter kind and name, so each distinct name gives its own
    // filter file and its own tree node.
    file.write(searchfilter::filePath(SearchFilterKind::Customer, name));
}

void writeBroken(const QString &name)
{
    // A single line holding only a quoted x. filterNodes expects the picker to report this file as
    // an invalid filter rather than run it.
    text::writeLines(searchfilter::filePath(SearchFilterKind::Customer, name), {QStringLiteral("\"x\"")});
}
} // namespace

// The test slots run in their declared order and share the folder's database. The helpers look
// widgets up by object name, so renaming a widget in the form breaks these lookups.
class tst_frmCustomerList : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;

    // Returns column 0 of every top-level row in display order. The tests compare this column with
    // customer IDs.
    static QStringList rows(frmCustomerList &picker)
    {
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("lvwCustomerList"));
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
    // Returns the captions of the top-level nodes in the filter tree, in tree order, so an index
    // here matches clickNode's index.
    static QStringList nodes(frmCustomerList &picker)
    {
        auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    // Clicks the centre of the node's rectangle on the viewport, so the picker gets a real mouse
    // click, as from a user, not a programmatic selection.
    static void clickNode(frmCustomerList &picker, int index)
    {
        auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(index)).center());
    }
    // Returns the named text input, or null when no child has that name.
    static ucTextInput *box(frmCustomerList &picker, const char *name)
    {
        return picker.findChild<ucTextInput *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        m_folder.open();
        // Called before any filter file is written.
        InitCustomerKensakuItems();
        // Chosen to test matching. A1, A10 and A1-2 share the prefix A1, BA1 contains A1 only
        // after its first letter, C5's kanji name holds 山田 in the middle, and 岡田's holds an
        // apostrophe. The columns are ID, kana, kanji name, postcode and discount rate.
        const char *const customers[][5] = {
            {"A1", "やまだ", "山田商店", "1234567", "10"}, {"A10", "たなか", "田中工業", "", "0"},
            {"A1-2", "おかだ", "岡田's", "", "0"},        {"BA1", "やまもと", "山本", "", "0"},
            {"C5", "すずき", "鈴木 山田支店", "", "-3"},
        };
        // Each row also gets 月締め請求 = 1 and the same 締め日 text, which choosingReturnsTheStoredValues
        // reads back. The discount text is stored as an integer, so "-3" becomes -3.
        for (const auto &c : customers) {
            connection()
                .prepare(QStringLiteral("INSERT INTO 顧客テーブル (顧客ID, 顧客名かな, 顧客名漢字, 郵便番号, 値引率, "
                                        "月締め請求, 締め日) VALUES (?,?,?,?,?,1,'20日締め');"))
                .bind(1, QString::fromUtf8(c[0]))
                .bind(2, QString::fromUtf8(c[1]))
                .bind(3, QString::fromUtf8(c[2]))
                .bind(4, QString::fromUtf8(c[3]))
                .bind(5, QString::fromUtf8(c[4]).toInt())
                .exec();
        }
        // Four filters are written, but opensEmptyWithTheFilters expects only A顧客 and b得意先 as
        // nodes, so the two names starting with 一時検索 must stay out of the tree.
        writeFilter(QStringLiteral("A顧客"), QStringLiteral("rt1D"), QStringLiteral("I21"), QStringLiteral("A1*"));
        writeFilter(QStringLiteral("b得意先"), QStringLiteral("rt1D"), QStringLiteral("I21"), QStringLiteral("BA1"));
        writeFilter(QStringLiteral("一時検索"), QStringLiteral("rt1D"), QStringLiteral("I21"), QStringLiteral("C5"));
        writeFilter(QStringLiteral("一時検索2"), QStringLiteral("rt1D"), QStringLiteral("I21"), QStringLiteral("C5"));
        // A saved filter that took the all-records node's name; it does not
        // compile, so clicking it must not list everything.
        writeBroken(QStringLiteral("全件"));
    }

    void opensEmptyWithTheFilters()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        QCOMPARE(picker.windowTitle(), QStringLiteral(" 顧客検索"));
        // The built-in all-records node comes first, then the saved filters. The broken file named
        // 全件 is listed last under the same caption.
        QCOMPARE(nodes(picker), (QStringList{"全件", "A顧客", "b得意先", "全件"}));
        QVERIFY(rows(picker).isEmpty());
        // The picker opens on the ID box with cmdSearch as the default button, so the first Enter
        // runs a search.
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchCustomerID"));
        QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->isDefault());
        // F12 with no row chosen closes the picker without accepting.
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!picker.isVisible());
        QVERIFY(!picker.OK());
    }

    // id goes into the ID box and name into the name box. found lists the expected IDs in list
    // order, with the first of them as the expected current choice.
    void boxSearches_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all") << "" << "" << QStringList{"A1", "A1-2", "A10", "BA1", "C5"};
        // The ID box matches by prefix, so BA1, which contains A1 later in the ID, is not found.
        QTest::newRow("A1") << "A1" << "" << QStringList{"A1", "A1-2", "A10"};
        QTest::newRow("A10") << "A10" << "" << QStringList{"A10"};
        QTest::newRow("A1-2") << "A1-2" << "" << QStringList{"A1-2"};
        QTest::newRow("BA1") << "BA1" << "" << QStringList{"BA1"};
        // The name box matches anywhere in the kanji name, so C5's 鈴木 山田支店 is found along with A1.
        QTest::newRow("name anywhere") << "" << "山田" << QStringList{"A1", "C5"};
        // Both boxes must match: A1 and C5 contain 山田, but only A1 starts with A.
        QTest::newRow("name and id") << "A" << "山田" << QStringList{"A1"};
        // The apostrophe must reach the search as part of the text. boxSearches also asserts that
        // no message appeared.
        QTest::newRow("apostrophe") << "" << "岡田's" << QStringList{"A1-2"};
        QTest::newRow("none") << "Z" << "" << QStringList{};
    }
    void boxSearches()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // Types the ID, moves down to the name box, types the name, then goes up again so that
        // Enter is pressed in the ID box.
        D::type(id);
        D::type(QStringLiteral("{Down}"));
        D::type(name);
        D::type(QStringLiteral("{Up}{Enter}"));
        QCOMPARE(rows(picker), found);
        // found.value(0) is an empty string when nothing is expected, so an empty result must also
        // leave no choice.
        QCOMPARE(picker.currentChoice(), found.value(0));
        // Enter in the ID box moves on to the list only when rows were found.
        QCOMPARE(D::focusName(), found.isEmpty() ? QStringLiteral("txtSearchCustomerID")
                                                 : QStringLiteral("lvwCustomerList"));
        QVERIFY(d.messages.isEmpty());
    }

    void enterInTheNameBoxAlwaysReachesTheList()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // A name matching no customer: the list stays empty, yet focus still moves to it and cmdOK
        // becomes the default button.
        D::type(QStringLiteral("{Down}佐藤{Enter}"));
        QVERIFY(rows(picker).isEmpty());
        QCOMPARE(D::focusName(), QStringLiteral("lvwCustomerList"));
        QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isDefault());
        // Up from the list returns to the name box, not the ID box.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchCustomerNameKnj"));
    }

    void filterNodes()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // The C typed first shows that clicking a node clears the ID box instead of combining it
        // with the filter.
        D::type(QStringLiteral("C"));
        clickNode(picker, 1);
        // Node 1 is A顧客, the filter written with value A1*. It yields A1, A1-2 and A10 but not
        // BA1.
        QCOMPARE(rows(picker), (QStringList{"A1", "A1-2", "A10"}));
        QCOMPARE(box(picker, "txtSearchCustomerID")->Text(), QString());
        auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("A顧客"));

        // The saved filter named 全件 is compiled like any other.
        clickNode(picker, 3);
        // The invalid filter raises one exclamation message and leaves the rows and the choice
        // from the previous node untouched.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("顧客検索フィルター 全件が不正です。")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Exclamation);
        QCOMPARE(rows(picker), (QStringList{"A1", "A1-2", "A10"}));
        QCOMPARE(picker.currentChoice(), QStringLiteral("A1"));

        clickNode(picker, 0);
        // The built-in all-records node lists all five customers without any box text.
        QCOMPARE(rows(picker).size(), 5);

        // A box search rebuilds the tree, dropping the node's selection.
        box(picker, "txtSearchCustomerID")->setFocus();
        D::type(QStringLiteral("BA{Enter}"));
        QCOMPARE(rows(picker), QStringList{"BA1"});
        QVERIFY(!tree->currentItem());
    }

    // With empty boxes, Enter lists all five customers, sorted A1, A1-2, A10, BA1, C5. Four Downs
    // from A1 therefore land on C5.
    void choosingReturnsTheStoredValues()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("lvwCustomerList"));
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchCustomerNameKnj"));
        picker.findChild<QWidget *>(QStringLiteral("lvwCustomerList"))->setFocus();
        for (int i = 0; i < 4; ++i)
            D::type(QStringLiteral("{Down}"));
        QCOMPARE(picker.currentChoice(), QStringLiteral("C5"));
        QCOMPARE(D::focusName(), QStringLiteral("lvwCustomerList"));
        // Down on the last row leaves the list for cmdOK, and Home from the button returns to the
        // ID box.
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchCustomerID"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!picker.isVisible());
        QVERIFY(picker.OK());
        QCOMPARE(picker.ResultCustomerID(), QStringLiteral("C5"));
        QCOMPARE(picker.ResultNameKnj(), QStringLiteral("鈴木 山田支店"));
        // The discount comes back as text, so the stored -3 reads "-3".
        QCOMPARE(picker.ResultNebikiRitsu(), QStringLiteral("-3"));
        QVERIFY(picker.ResultTsukiSeikyu());
        QCOMPARE(picker.ResultShimeBi(), QStringLiteral("20日締め"));
    }

    // Builds a customer with every field set, so that each Result accessor can be matched to its
    // own column.
    void everyResultReadsTheChosenRecord()
    {
        Customer c;
        c.setCustomerID(QStringLiteral("Z9"));
        c.setNameKana(QStringLiteral("ぜっと"));
        c.setNameKnj(QStringLiteral("全十商会"));
        c.setBumon(QStringLiteral("経理"));
        c.setPostNumber(QStringLiteral("9876543"));
        c.setAddress1(QStringLiteral("札幌市"));
        c.setAddress2(QStringLiteral("北一条"));
        c.setPhone(QStringLiteral("011-222"));
        c.setFax(QStringLiteral("011-333"));
        c.setNebikiRitsu(0);
        c.setMemo(QStringLiteral("一\r\n二"));
        c.setTsukiSeikyu(true);
        c.setShimeBi(QStringLiteral("月末締め"));
        c.setSeikyushoForm(QStringLiteral("標準"));
        QVERIFY(c.Apply());
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // The first Enter searches and moves to the list. The second Enter chooses Z9 and closes
        // the picker.
        D::type(QStringLiteral("Z9{Enter}{Enter}"));
        // The row is deleted before any Result accessor is read, so the values must have been kept
        // when the row was chosen, not read again from the table.
        connection().exec(QStringLiteral("DELETE FROM 顧客テーブル WHERE 顧客ID = 'Z9';"));
        QVERIFY(picker.OK());
        const QStringList results = {picker.ResultCustomerID(),   picker.ResultTelephone(), picker.ResultFax(),
                                     picker.ResultNameKana(),     picker.ResultNameKnj(),   picker.ResultPostNumber(),
                                     picker.ResultAddress1(),     picker.ResultAddress2(),  picker.ResultBumon(),
                                     picker.ResultNebikiRitsu(),  picker.ResultMemo(),      picker.ResultShimeBi(),
                                     picker.ResultSeikyushoForm()};
        // The memo's CR LF pair comes back unchanged, and a discount of 0 reads "0".
        QCOMPARE(results, (QStringList{"Z9", "011-222", "011-333", "ぜっと", "全十商会", "9876543", "札幌市", "北一条",
                                       "経理", "0", "一\r\n二", "月末締め", "標準"}));
        QVERIFY(picker.ResultTsukiSeikyu());
    }

    void aSearchWithoutRowsLeavesNoChoice()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        D::type(QStringLiteral("{Enter}"));
        // The first Enter lists all customers and selects A1. Home then returns to the ID box,
        // where Q matches nothing.
        QCOMPARE(picker.currentChoice(), QStringLiteral("A1"));
        D::type(QStringLiteral("{Home}Q{Enter}"));
        // A search without rows clears the previous choice.
        QCOMPARE(picker.currentChoice(), QString());
        D::type(QStringLiteral("{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        // Pressing cmdOK with no choice closes the picker but reports not accepted.
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(!picker.isVisible());
        QVERIFY(!picker.OK());
    }

    void actionsThatChangeNothing()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("lvwCustomerList"));
        auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        // A double-click in the empty list chooses nothing.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(picker.isVisible());
        // Enter in the tree runs no search once the boxes were left.
        box(picker, "txtSearchCustomerID")->setFocus();
        D::type(QStringLiteral("A1"));
        tree->setFocus();
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(rows(picker).isEmpty());
        QVERIFY(picker.isVisible());
        // The editor closed without saving leaves the picker as it was.
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmCustomer *>(modal));
            D::type(QStringLiteral("N1{Esc}"));
        });
        D::type(QStringLiteral("{F2}"));
        QVERIFY(D::open(&picker));
        // The ID box keeps its A1, and no search runs after the editor closes.
        QCOMPARE(box(picker, "txtSearchCustomerID")->Text(), QStringLiteral("A1"));
        QVERIFY(rows(picker).isEmpty());
        QVERIFY(d.messages.isEmpty());
        QVERIFY(picker.isVisible());
        QVERIFY(!picker.OK());
    }

    void tabVisitsTheDesignedOrder()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // Eight Tab presses visit the seven focusable widgets and wrap back to the ID box.
        QCOMPARE(D::tabWalk(8), (QStringList{"txtSearchCustomerID", "txtSearchCustomerNameKnj", "lvwCustomerList", "cmdOK",
                                       "cmdCancel", "tvwTree", "cmdCustomerNew", "txtSearchCustomerID"}));
    }

    void escCloses()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // Esc closes without accepting even after a search has selected a row.
        D::type(QStringLiteral("{Enter}{Esc}"));
        QVERIFY(!picker.isVisible());
        QVERIFY(!picker.OK());
    }

    void f2CreatesAndListsTheCustomer()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        // The A typed here is replaced by the new customer's ID once the editor returns.
        D::type(QStringLiteral("A"));
        D::onNextModal([](QWidget *modal) {
            auto *editor = qobject_cast<frmCustomer *>(modal);
            QVERIFY(editor);
            QCOMPARE(editor->Mode, QStringLiteral("NewReturn"));
            // The lowercase c123 is saved as C123, as the later checks show.
            D::type(QStringLiteral("c123{F12}"));
        });
        D::type(QStringLiteral("{F2}"));
        QVERIFY(D::open(&picker));
        // After a save, the picker puts the new ID in the ID box, searches for it and focuses the
        // list.
        QCOMPARE(box(picker, "txtSearchCustomerID")->Text(), QStringLiteral("C123"));
        QCOMPARE(rows(picker), QStringList{"C123"});
        QCOMPARE(D::focusName(), QStringLiteral("lvwCustomerList"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(picker.OK());
        QCOMPARE(picker.ResultCustomerID(), QStringLiteral("C123"));
        // Removes C123 so later tests, such as databaseErrorKeepsThePickerUsable's count of five,
        // see only the seeded customers.
        connection().exec(QStringLiteral("DELETE FROM 顧客テーブル WHERE 顧客ID = 'C123';"));
    }

    void databaseErrorKeepsThePickerUsable()
    {
        D d;
        frmCustomerList picker;
        QVERIFY(D::open(&picker));
        D::type(QStringLiteral("{Enter}"));
        // Renaming the table makes the next search fail inside the database.
        connection().exec(QStringLiteral("ALTER TABLE 顧客テーブル RENAME TO 顧客退避;"));
        D::type(QStringLiteral("{Home}{Enter}"));
        // The name is restored before any assertion, so a failing check cannot leave the table
        // renamed for later tests.
        connection().exec(QStringLiteral("ALTER TABLE 顧客退避 RENAME TO 顧客テーブル;"));
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages.first().text.contains(QStringLiteral("顧客テーブル")));
        QVERIFY(picker.isVisible());
        QVERIFY(rows(picker).isEmpty());
        // A failed search empties the list and clears the choice, and the picker stays open and
        // usable.
        QCOMPARE(picker.currentChoice(), QString());
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(rows(picker).size(), 5);
    }
};

QVX_TEST_MAIN(tst_frmCustomerList)
#include "tst_frmcustomerlist.moc"
