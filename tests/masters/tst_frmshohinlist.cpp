/*
 * Drives the product picker dialog through DialogDriver against a folder seeded with three
 * products and an empty filter file, and checks searching, the price column, arrow and tab
 * navigation, and the F2 path that creates a product. Each test builds its own picker, opens it
 * with D::open and types keys as notation strings such as "{Down}"; where checked, D's messages
 * list must stay empty. The seeded rows come back in the order S-1, S-10, T1, and the row-index
 * checks rely on it. The last test deletes the product it adds, so the table again holds only the
 * three seeded rows.
 */
#include "DialogDriver.h"
#include "TestSupport.h"
#include "core/Globals.h"
#include "core/controls/ucTextInput.h"
#include "filters/SearchFilterKind.h"
#include "masters/frmShohin.h"
#include "masters/frmShohinList.h"
#include "platform/text/LineFile.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using D = DialogDriver;

// m_folder is opened once in initTestCase, so every test sees the same seeded products.
class tst_frmShohinList : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;

    // Looks the result list up by object name on each call, so the helpers work for whichever
    // picker is passed.
    static QTreeWidget *list(frmShohinList &picker)
    {
        return picker.findChild<QTreeWidget *>(QStringLiteral("lvwShohinList"));
    }
    // Collects column 0, the product ID, of each top-level row in display order; this is the form
    // that the "found" column is compared with.
    static QStringList rows(frmShohinList &picker)
    {
        QStringList out;
        for (int i = 0; i < list(picker)->topLevelItemCount(); ++i)
            out << list(picker)->topLevelItem(i)->text(0);
        return out;
    }
    // name is an object name such as "txtSearchMaker"; findChild returns null when no ucTextInput
    // child has that name.
    static ucTextInput *box(frmShohinList &picker, const char *name)
    {
        return picker.findChild<ucTextInput *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        m_folder.open();
        const char *const products[][5] = {
            {"S-1", "X-100", "ボルト", "山田製作所", "1500"},
            {"S-10", "X-200", "ナット", "O'Brien", "1234.5"},
            {"T1", "Y-100", "ボルト大", "山田製作所", "0"},
        };
        // One prepared insert per product; the maker O'Brien puts a quote into later searches and
        // results.
        for (const auto &p : products) {
            connection()
                .prepare(QStringLiteral("INSERT INTO 商品テーブル (商品ID, 品番, 品名, 製造元, 単価) VALUES (?,?,?,?,?);"))
                .bind(1, QString::fromUtf8(p[0]))
                .bind(2, QString::fromUtf8(p[1]))
                .bind(3, QString::fromUtf8(p[2]))
                .bind(4, QString::fromUtf8(p[3]))
                .bind(5, QString::fromUtf8(p[4]).toDouble())
                .exec();
        }
        // An empty filter file lists every product.
        text::writeLines(searchfilter::filePath(SearchFilterKind::Shohin, QStringLiteral("全部")), {});
    }

    // Each row gives the four boxes in focus order (ID, hinban, name, maker) and the IDs listed
    // after Enter. ID matches from the start, so "S-1" finds S-1 and S-10 but not T1; hinban
    // matches anywhere, so "100" finds X-100 and Y-100; with all four boxes set, only S-1 passes
    // all of them.
    void boxSearches_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all") << QStringList{"", "", "", ""} << QStringList{"S-1", "S-10", "T1"};
        QTest::newRow("id at the start") << QStringList{"S-1", "", "", ""} << QStringList{"S-1", "S-10"};
        QTest::newRow("hinban anywhere") << QStringList{"", "100", "", ""} << QStringList{"S-1", "T1"};
        QTest::newRow("all boxes must match") << QStringList{"S", "100", "ボルト", "山田"} << QStringList{"S-1"};
        QTest::newRow("apostrophe") << QStringList{"", "", "", "O'Brien"} << QStringList{"S-10"};
    }
    void boxSearches()
    {
        QFETCH(QStringList, boxes);
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchShohinID"));
        // Focus starts in the ID box; a Down after each of the first three entries moves to the
        // next box, so the fourth entry lands in the maker box.
        for (int i = 0; i < 4; ++i) {
            D::type(boxes[i]);
            if (i < 3)
                D::type(QStringLiteral("{Down}"));
        }
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchMaker"));
        // Up in the maker box does not move focus, so the Enter below still searches from there.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchMaker"));
        D::type(QStringLiteral("{Enter}"));
        QTEST(rows(picker), "found");
        // The apostrophe row also has to search without raising any message.
        QVERIFY(d.messages.isEmpty());
    }

    // With every box empty, Enter lists all three rows; column 4 holds the price with thousands
    // separators, right-aligned.
    void priceColumnAndResult()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        D::type(QStringLiteral("{Enter}"));
        QTreeWidget *l = list(picker);
        QCOMPARE(l->topLevelItem(0)->text(4), QStringLiteral("1,500"));
        QCOMPARE(l->topLevelItem(1)->text(4), QStringLiteral("1,234.5"));
        QCOMPARE(l->topLevelItem(2)->text(4), QStringLiteral("0"));
        // Only the horizontal bits of the alignment are compared, so a vertical flag does not
        // affect the check.
        QCOMPARE(Qt::Alignment(l->topLevelItem(0)->textAlignment(4)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // Up on the first row goes to the ID box, not to the box above the list.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchShohinID"));
        // Focus is put back on the list; Down moves from row 0 (S-1) to row 1 (S-10), and Enter
        // confirms that row.
        l->setFocus();
        D::type(QStringLiteral("{Down}{Enter}"));
        QVERIFY(picker.OK());
        QCOMPARE(picker.ResultShohinID(), QStringLiteral("S-10"));
        // ResultTanka gives the stored value as text, "1234.5", not the grouped cell text
        // "1,234.5".
        QCOMPARE(picker.ResultTanka(), QStringLiteral("1234.5"));
        QCOMPARE(picker.ResultMaker(), QStringLiteral("O'Brien"));
    }

    // tankaCell rounds to two decimals, shows no trailing zeros and groups thousands: 0.125 gives
    // "0.13", 1500.0 gives "1,500", and -2000.5 gives "-2,000.5".
    void tankaCell_data()
    {
        QTest::addColumn<double>("tanka");
        QTest::addColumn<QString>("cell");
        QTest::newRow("whole") << 1500.0 << "1,500";
        QTest::newRow("two decimals") << 1234.56 << "1,234.56";
        QTest::newRow("three decimals rounded") << 0.125 << "0.13";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -2000.5 << "-2,000.5";
    }
    void tankaCell()
    {
        QFETCH(double, tanka);
        // The formatter is static and is called with no dialog open.
        QTEST(frmShohinList::tankaCell(tanka), "cell");
    }

    void searchStaysDefaultInTheTree()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        // This folder's tree has two top-level nodes.
        QCOMPARE(tree->topLevelItemCount(), 2);
        D::type(QStringLiteral("T"));
        tree->setFocus();
        // With "T" typed in the ID box and focus moved into the tree, cmdSearch stays the default
        // button, so Enter from the tree runs the search.
        QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->isDefault());
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(rows(picker), QStringList{"T1"});
        // After the search, focus moves to the list and cmdOK becomes the default; going back to
        // the tree leaves neither button as the default.
        QCOMPARE(D::focusName(), QStringLiteral("lvwShohinList"));
        QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isDefault());
        tree->setFocus();
        QVERIFY(!picker.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isDefault());
        QVERIFY(!picker.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->isDefault());
    }

    void filterNodeEmptiesEveryBox()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        box(picker, "txtSearchMaker")->setText(QStringLiteral("山田"));
        box(picker, "txtSearchShohinID")->setText(QStringLiteral("S"));
        auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        // Clicks the centre of the second node's rectangle in viewport coordinates. That node
        // lists all three products and empties the boxes that were filled before.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
        QCOMPARE(rows(picker).size(), 3);
        QCOMPARE(box(picker, "txtSearchMaker")->Text(), QString());
        QCOMPARE(box(picker, "txtSearchShohinID")->Text(), QString());
    }

    void arrowsWalkTheBoxesAndLeaveTheList()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        const QStringList walk = {"txtSearchShohinID", "txtSearchHinban", "txtSearchHinmei", "txtSearchMaker"};
        // In each box, Up keeps focus where it is and Down moves on, in the order ID, hinban,
        // name, maker.
        for (int i = 0; i < walk.size(); ++i) {
            QCOMPARE(D::focusName(), walk[i]);
            D::type(QStringLiteral("{Up}"));
            QCOMPARE(D::focusName(), walk[i]);
            D::type(QStringLiteral("{Down}"));
        }
        // The last Down, from the maker box, goes nowhere.
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchMaker"));
        // The list is empty: Up and Down leave it at once.
        list(picker)->setFocus();
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchShohinID"));
        list(picker)->setFocus();
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        // With rows: Up on the first row goes to the ID box, not to 製造元.
        box(picker, "txtSearchMaker")->setFocus();
        // Enter in the maker box searches with every box empty and moves focus to the list.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("lvwShohinList"));
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(picker.currentChoice(), QStringLiteral("S-10"));
        // The first Up moves from row 1 back to row 0 and stays in the list; only the Up on row 0
        // leaves the list for the ID box.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("lvwShohinList"));
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchShohinID"));
        // End jumps to cmdOK and Home goes back to the ID box, wherever focus is.
        D::type(QStringLiteral("{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        // The buttons have no arrow targets.
        D::type(QStringLiteral("{Up}{Down}{Right}{Left}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchShohinID"));
        // Esc hides the picker and leaves OK false.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!picker.isVisible());
        QVERIFY(!picker.OK());
    }

    void tabGoesFromTheIdBoxToTheList()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        // Tab from the ID box skips the other three boxes.
        D::type(QStringLiteral("{Tab}"));
        QCOMPARE(D::focusName(), QStringLiteral("lvwShohinList"));
    }

    void tabVisitsTheDesignedOrder()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        // tabWalk(11) records eleven focus stops; the eleventh equals the first, so the chain
        // closes after ten widgets in this order.
        QCOMPARE(D::tabWalk(11), (QStringList{"txtSearchShohinID", "lvwShohinList", "cmdOK", "cmdCancel", "cmdSearch",
                                       "tvwTree", "cmdShohinNew", "txtSearchHinban", "txtSearchHinmei",
                                       "txtSearchMaker", "txtSearchShohinID"}));
    }

    void f2CreatesAndListsTheProduct()
    {
        D d;
        frmShohinList picker;
        QVERIFY(D::open(&picker));
        box(picker, "txtSearchHinmei")->setText(QStringLiteral("ボルト"));
        // The handler is queued before F2 because the editor opens modally. It types a lowercase
        // ID and saves with F12, and the picker then shows it as "P-100".
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmShohin *>(modal));
            D::type(QStringLiteral("p-100{F12}"));
        });
        D::type(QStringLiteral("{F2}"));
        // The picker has to be open and active again once the editor closes.
        QVERIFY(D::open(&picker));
        QCOMPARE(box(picker, "txtSearchShohinID")->Text(), QStringLiteral("P-100"));
        // The name filter set before F2 is cleared, so the new product is the only row listed.
        QCOMPARE(box(picker, "txtSearchHinmei")->Text(), QString());
        QCOMPARE(rows(picker), QStringList{"P-100"});
        QCOMPARE(D::focusName(), QStringLiteral("lvwShohinList"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(picker.OK());
        QCOMPARE(picker.ResultShohinID(), QStringLiteral("P-100"));
        // No price was typed in the editor, so the result is "0".
        QCOMPARE(picker.ResultTanka(), QStringLiteral("0"));
        // Removes the added row so the table is back to the three seeded products.
        connection().exec(QStringLiteral("DELETE FROM 商品テーブル WHERE 商品ID = 'P-100';"));
    }
};

QVX_TEST_MAIN(tst_frmShohinList)
#include "tst_frmshohinlist.moc"
