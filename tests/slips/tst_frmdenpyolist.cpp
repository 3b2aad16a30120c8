/*
 * Tests the slip finder frmDenpyoList, both its condition builders called directly and whole
 * searches driven through its boxes with DialogDriver keystrokes. Each test starts from init,
 * which fixes the clock at 2024/02/15 10:00, opens a fresh program folder and stores three slips
 * through the Denpyo model. Cleanup undoes the clock, the folder and any batch size a test set.
 * Results are read back as the slip numbers of the list's rows via rowTexts, and the choice via
 * ResultDenpyoID. The two long-search tests store hundreds or thousands of March slips, run the
 * search behind a progress window, and watch it with timers and ProgressStop.
 */
#include "HangGuard.h"
#include "OwnClock.h"
#include "ProgressStop.h"
#include "SlipFixture.h"
#include "core/RecordSteps.h"
#include "filters/SearchFilterKind.h"
#include "core/Routines.h"
#include "masters/PickerConditions.h"
#include "platform/text/LineFile.h"
#include "slips/frmDenpyoList.h"
#include "TestMain.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>

using D = DialogDriver;
using namespace slipfixture;

// The slip finder: its condition texts, and searches driven at its boxes.
class tst_frmDenpyoList : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

    // Stores one slip through the Denpyo model. The delivery date is parsed as yyyy/MM/dd, each
    // Line becomes a detail row with the unit 個, and ids gives line i its item ID, an empty one
    // where the list is shorter. A failed Apply fails the test but returns only from this helper.
    static void storeCustomerSlip(qint32 id, const QString &nouki, const QString &customerID, const QString &name,
                                  const QList<Line> &lines, const QStringList &ids = {})
    {
        Denpyo d;
        d.setDenpyoID(id);
        d.setNouki(QDateTime(QDate::fromString(nouki, QStringLiteral("yyyy/MM/dd")), QTime()));
        d.setCustomerID(customerID);
        d.setCustomerName(name);
        for (int i = 0; i < lines.size(); ++i) {
            Meisai &m = d.Meisais().Add();
            m.setItemID(ids.value(i));
            // Item numbers are P-(id*10+i): slip 1's first line is P-10, and slip 2's eighth line
            // (i = 7) is P-27, the texts the list columns are checked against.
            m.setItemNumber(QStringLiteral("P-%1").arg(id * 10 + i));
            m.setItemName(lines[i].name);
            m.setItemTanka(lines[i].tanka);
            m.setItemSuryo(lines[i].suryo);
            m.setItemTanni(QStringLiteral("個"));
            m.setItemKingaku(lines[i].kingaku);
        }
        // Every slip carries the same taxed total, which the list shows as 1,234.
        d.setSummeryWithShouhizei(1234);
        QVERIFY(d.Apply());
    }

    // Slips from 1000 on, `count` of them, delivered on 2024/03/01 with ten
    // lines each, stored in one transaction.
    static void storeManySlips(int count)
    {
        // All count slips are written inside one transaction and become visible together at the
        // commit below.
        db::Transaction all(connection());
        for (int id = 1000; id < 1000 + count; ++id)
            storeCustomerSlip(id, QStringLiteral("2024/03/01"), QStringLiteral("M01"), QStringLiteral("大口"),
                              numbered(10));
        all.commit();
    }
    // Picks a month in the month list as a user would and checks that the date box follows.
    static void chooseMonth(frmDenpyoList *finder, const QString &month)
    {
        auto *months = finder->findChild<QComboBox *>(QStringLiteral("cmbSearchNouki"));
        months->setCurrentIndex(months->findText(month));
        // setCurrentIndex alone does not emit activated, which QComboBox sends only on user
        // interaction, so it is emitted by hand to make the finder fill the date box.
        emit months->activated(months->currentIndex());
        // The date box must start at the first of that month: 2024/03 gives 2024/03/01.
        QCOMPARE(finder->findChild<QLineEdit *>(QStringLiteral("txtSearchNouki"))->text().left(10),
                 month + QStringLiteral("/01"));
    }
    // Scans the visible top-level widgets for a progress window; nullptr when none is shown, so
    // the hang guard does nothing once a search has ended.
    static ui::ProgressWindow *shownProgress()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<ui::ProgressWindow *>(window); p && p->isVisible())
                return p;
        return nullptr;
    }

private slots:
    void init()
    {
        // The fixed today decides the month the month list shows on opening, 2024/02, and the
        // picker's day, 2024/02/15.
        setFixedNow(QDateTime(QDate(2024, 2, 15), QTime(10, 0)));
        m_folder.emplace();
        // Slips 1 and 2 fall on the first and last day of February 2024, a leap year and so the
        // 29th, and 123 on the last of May. Only slips 1 and 123 have item IDs, and slip 2's
        // customer name holds an apostrophe.
        storeCustomerSlip(1, QStringLiteral("2024/02/01"), QStringLiteral("A01"), QStringLiteral("山田商店"),
                          {{QStringLiteral("ボルト"), 1500, 2, 3000}}, {QStringLiteral("S-1")});
        storeCustomerSlip(2, QStringLiteral("2024/02/29"), QStringLiteral("B01"), QStringLiteral("O'Neil商会"),
                          numbered(10));
        storeCustomerSlip(123, QStringLiteral("2024/05/31"), QStringLiteral("A02"), QStringLiteral("田中"),
                          {{QStringLiteral("ナット"), 10, 1, 10}}, {QStringLiteral("T-9")});
    }
    void cleanup()
    {
        // Undoes the batch size of 10 that stoppedSearch sets, so it does not carry into the next
        // test.
        recordsteps::setBatchSize(0);
        m_folder.reset();
        // A null QDateTime undoes the fixed time set in init.
        setFixedNow(QDateTime());
    }

    // Each row gives seven box texts, in the order number, delivery date, customer ID, customer
    // name, product ID, product number, product name, and then the expected slip and line
    // conditions.
    void conditions_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("lines");
        // With a number, the slip condition is that number alone and every other box is ignored,
        // so this row's line conditions go unchecked.
        QTest::newRow("number alone decides")
            << QStringList{"000000123", "2024/05/31", "A", "x", "S", "", ""} << "伝票番号 = 000000123" << "";
        // A range "a ～ b" becomes >= and <= on 納期 and a single day becomes =. Customer IDs match
        // by prefix, names anywhere.
        QTest::newRow("month and name")
            << QStringList{"", "2024/02/01 ～ 2024/02/29", "", "商店", "", "", ""}
            << "(納期 >= '2024/02/01' AND 納期 <= '2024/02/29') AND (顧客名 LIKE '%商店%')" << "";
        QTest::newRow("one day and id") << QStringList{"", "2024/05/31", "A0", "", "", "", ""}
                                        << "(納期 = '2024/05/31') AND (顧客ID LIKE 'A0%')" << "";
        // Each single quote is doubled inside the literals: O'Neil becomes '%O''Neil%'.
        QTest::newRow("quotes doubled") << QStringList{"", "", "", "O'Neil", "S'", "P'", "名'"}
                                        << "(顧客名 LIKE '%O''Neil%')"
                                        << "(商品ID LIKE 'S''%') AND (品番 LIKE '%P''%') AND (品名 LIKE '%名''%')";
        // With every box empty, both conditions are empty strings.
        QTest::newRow("nothing") << QStringList{"", "", "", "", "", "", ""} << "" << "";
    }
    void conditions()
    {
        QFETCH(QStringList, values);
        // The number box text passes through fnCheckDigitText before it reaches the builder.
        QTEST(DenpyoSearchWhereMake(fnCheckDigitText(values[0]), values[1], values[2], values[3]), "slip");
        // Line conditions are compared only when no number is given, since the first row's number
        // overrides them.
        if (values[0].isEmpty())
            QTEST(DenpyoMeisaiWhereMake(values[4], values[5], values[6]), "lines");
    }

    void searchesByBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        // With no box typed into, Enter lists all three slips in number order: the month shown in
        // the list does not narrow the search while the date box is empty.
        QTest::newRow("all") << "" << "" << QStringList{"000000001", "000000002", "000000123"};
        QTest::newRow("number with zeros") << "txtSearchDenpyoID" << "000000123" << QStringList{"000000123"};
        // A0 matches A01 and A02 by prefix, but not B01.
        QTest::newRow("customer id at the start") << "txtSearchCustomerID" << "A0"
                                                  << QStringList{"000000001", "000000123"};
        QTest::newRow("customer name with an apostrophe") << "txtSearchCustomerName" << "O'Neil"
                                                          << QStringList{"000000002"};
        // T- matches slip 123's T-9 only. Slip 1 has S-1 and slip 2 has no item IDs.
        QTest::newRow("product id") << "txtSearchShohinID" << "T-" << QStringList{"000000123"};
        // 品1 occurs only among slip 2's numbered line names; ボルト and ナット do not contain it.
        QTest::newRow("product name anywhere") << "txtSearchShohinHinmei" << "品1" << QStringList{"000000002"};
    }
    void searchesByBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        D d;
        frmDenpyoList finder;
        QVERIFY(D::open(&finder));
        // The list stays empty until a search is asked for.
        QCOMPARE(rowTexts(&finder, "lvwDenpyoList"), QStringList());
        QCOMPARE(D::shown(&finder, "cmbSearchNouki"), QStringLiteral("2024/02"));
        if (!box.isEmpty()) {
            finder.findChild<QWidget *>(box)->setFocus();
            D::type(value);
        }
        D::type(QStringLiteral("{Enter}"));
        QTEST(rowTexts(&finder, "lvwDenpyoList"), "found");
        QVERIFY(d.messages.isEmpty());
        // After a search the keyboard goes to the list.
        QCOMPARE(D::focusName(), QStringLiteral("lvwDenpyoList"));
        // Down moves to the second row and F12 takes it. With one row Down stays put, so the
        // choice is found[1] or else found[0]; for A0 that is 000000123.
        D::type(QStringLiteral("{Down}{F12}"));
        QVERIFY(finder.OK());
        QFETCH(QStringList, found);
        QCOMPARE(finder.ResultDenpyoID(), found.value(1, found.first()));
    }

    void monthAndDayAndRows()
    {
        D d;
        frmDenpyoList finder;
        QVERIFY(D::open(&finder));
        auto *months = finder.findChild<QComboBox *>(QStringLiteral("cmbSearchNouki"));
        // The month list begins with an empty entry.
        QCOMPARE(months->itemText(0), QString());
        months->setCurrentIndex(months->findText(QStringLiteral("2024/02")));
        emit months->activated(months->currentIndex());
        // February 2024 has a 29th, so the range ends on 2024/02/29.
        QCOMPARE(finder.findChild<QLineEdit *>(QStringLiteral("txtSearchNouki"))->text(),
                 QStringLiteral("2024/02/01 ～ 2024/02/29"));
        finder.findChild<QWidget *>(QStringLiteral("txtSearchCustomerID"))->setFocus();
        D::type(QStringLiteral("{Enter}"));
        // Only slips 1 and 2 fall in the February range; 123 of May 31 is left out.
        QCOMPARE(rowTexts(&finder, "lvwDenpyoList"), (QStringList{"000000001", "000000002"}));
        auto *list = finder.findChild<QTreeWidget *>(QStringLiteral("lvwDenpyoList"));
        QTreeWidgetItem *first = list->topLevelItem(0);
        // The columns are: 0 number, 1 date as yy/MM/dd, 2 name, 3 taxed total with a thousands
        // separator, then two per line, item number with name and @price x quantity unit = amount.
        QCOMPARE(first->text(1), QStringLiteral("24/02/01"));
        QCOMPARE(first->text(3), QStringLiteral("1,234"));
        QCOMPARE(first->text(4), QStringLiteral("P-10 ボルト"));
        QCOMPARE(first->text(5), QStringLiteral("@1500x2個=3000"));
        // Ten lines: eight shown.
        QCOMPARE(list->topLevelItem(1)->text(18), QStringLiteral("P-27 品8"));
        QCOMPARE(list->columnCount(), 20);

        // Setting the picker replaces the month range in the date box with that single day.
        finder.findChild<QDateEdit *>(QStringLiteral("dtpSearchNouki"))->setDate(QDate(2024, 5, 31));
        QCOMPARE(finder.findChild<QLineEdit *>(QStringLiteral("txtSearchNouki"))->text(), QStringLiteral("2024/05/31"));
        finder.findChild<QWidget *>(QStringLiteral("txtSearchCustomerName"))->setFocus();
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(rowTexts(&finder, "lvwDenpyoList"), QStringList{"000000123"});
        // Up from the list hands the keyboard back to the box the search was started from, and
        // Home from there goes to the customer ID box.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchCustomerName"));
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtSearchCustomerID"));

        // Nothing found: no choice is left, and choosing closes without one.
        finder.findChild<QWidget *>(QStringLiteral("txtSearchDenpyoID"))->setFocus();
        // 999 goes into the number box. No slip has that number, so the earlier result is cleared
        // from the list.
        D::type(QStringLiteral("999{Enter}"));
        QCOMPARE(rowTexts(&finder, "lvwDenpyoList"), QStringList());
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!finder.OK());
    }

    // The date box takes the day picked in the calendar, also the day the
    // picker already shows, and the picker's day when the calendar is
    // closed without a pick: it may hold a month or nothing until then.
    void calendarPickSetsTheDateBox_data()
    {
        QTest::addColumn<QString>("month"); // chosen in the month list first
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("found");
        // Each case ends with the date box on 2024/02/15, so the search must find slip 15 and not
        // February's slips 1 and 2 nor May's 123.
        const QStringList fifteenth{"000000015"};
        QTest::newRow("today, just opened, clicked") << "" << "click" << fifteenth;
        QTest::newRow("today, just opened, Enter") << "" << "enter" << fifteenth;
        QTest::newRow("shown day after a month, clicked") << "2024/05" << "click" << fifteenth;
        QTest::newRow("shown day after a month, Enter") << "2024/05" << "enter" << fifteenth;
        QTest::newRow("calendar closed after a month") << "2024/05" << "escape" << fifteenth;
        QTest::newRow("calendar closed, just opened") << "" << "escape" << fifteenth;
    }
    void calendarPickSetsTheDateBox()
    {
        QFETCH(QString, month);
        QFETCH(QString, how);
        // Slip 15 is the only one delivered on the fixed today.
        storeCustomerSlip(15, QStringLiteral("2024/02/15"), QStringLiteral("A01"), QStringLiteral("山田商店"),
                          {{QStringLiteral("ボルト"), 1500, 2, 3000}});
        D d;
        frmDenpyoList finder;
        QVERIFY(D::open(&finder));
        auto *box = finder.findChild<QLineEdit *>(QStringLiteral("txtSearchNouki"));
        auto *picker = finder.findChild<QDateEdit *>(QStringLiteral("dtpSearchNouki"));
        QCOMPARE(picker->date(), QDate(2024, 2, 15));
        if (!month.isEmpty()) {
            auto *months = finder.findChild<QComboBox *>(QStringLiteral("cmbSearchNouki"));
            months->setCurrentIndex(months->findText(month));
            emit months->activated(months->currentIndex());
            // Choosing May fills the date box with its range while the picker keeps 2024/02/15; a
            // search now would find slip 123.
            QCOMPARE(box->text(), QStringLiteral("2024/05/01 ～ 2024/05/31"));
        } else {
            // Without a month, the date box starts empty.
            QCOMPARE(box->text(), QString());
        }

        // The arrow at the picker's right end drops the calendar down.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
        QCalendarWidget *calendar = picker->calendarWidget();
        // QTRY waits because the popup is shown through the event loop.
        QTRY_VERIFY(calendar->isVisible());
        // The day grid is the QTableView inside QCalendarWidget; its current index is the day the
        // picker shows.
        auto *days = calendar->findChild<QTableView *>();
        QVERIFY(days);
        if (how == QLatin1String("click")) {
            // Clicks the centre of the current day's cell, that is, picks the day already shown.
            const QPoint cell = days->visualRect(days->currentIndex()).center();
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cell);
        } else if (how == QLatin1String("enter")) {
            QTest::keyClick(days, Qt::Key_Return);
        } else {
            QTest::keyClick(days, Qt::Key_Escape);
        }
        QTRY_VERIFY(!calendar->isVisible());
        // Whether picked by click or Enter, or closed with Escape, the picker keeps its day and
        // the box shows that single day.
        QCOMPARE(picker->date(), QDate(2024, 2, 15));
        QCOMPARE(box->text(), QStringLiteral("2024/02/15"));

        finder.findChild<QWidget *>(QStringLiteral("txtSearchCustomerName"))->setFocus();
        D::type(QStringLiteral("{Enter}"));
        QTEST(rowTexts(&finder, "lvwDenpyoList"), "found");
    }

    void filterTree()
    {
        // Two empty slip filter files, named 全部 and 一時検索.
        text::writeLines(searchfilter::filePath(SearchFilterKind::Denpyo, QStringLiteral("全部")), {});
        text::writeLines(searchfilter::filePath(SearchFilterKind::Denpyo, QStringLiteral("一時検索")), {});
        D d;
        frmDenpyoList finder;
        QVERIFY(D::open(&finder));
        auto *tree = finder.findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        // The tree holds 全件 first and then the stored 全部; the 一時検索 file is not listed.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("全件"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("全部"));
        finder.findChild<QWidget *>(QStringLiteral("txtSearchCustomerID"))->setFocus();
        // B in the customer ID box would narrow a search to slip 2.
        D::type(QStringLiteral("B"));
        emit tree->itemClicked(tree->topLevelItem(1), 0);
        // Clicking the empty filter lists all three slips and empties the customer ID box, so the
        // typed B plays no part.
        QCOMPARE(rowTexts(&finder, "lvwDenpyoList").size(), 3);
        QCOMPARE(D::shown(&finder, "txtSearchCustomerID"), QString());
    }
    // A search that finds thousands of slips reads their lines in steps:
    // a timer of the windows' loop keeps its pace all along, and the list
    // then shows every slip with its lines.
    void longSearchKeepsTheWindowsTurning()
    {
        const int slips = 30000;
        storeManySlips(slips);
        D d;
        frmDenpyoList finder;
        QVERIFY(D::open(&finder));
        chooseMonth(&finder, QStringLiteral("2024/03"));
        auto *list = finder.findChild<QTreeWidget *>(QStringLiteral("lvwDenpyoList"));
        // Other work on a busy machine does not stretch this clock.
        testsupport::OwnClock clock;
        // last and longest are milliseconds on the own clock.
        qint64 last = 0;
        qint64 longest = 0;
        QTimer timer;
        timer.setInterval(100);
        // Each 100 ms tick records the longest gap since the previous tick; a gap well above 100
        // ms means the loop was held up. The timer stops itself once all rows are listed.
        connect(&timer, &QTimer::timeout, this, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
            if (list->topLevelItemCount() == slips)
                timer.stop();
        });
        // A guard against a hang only: the search is stopped.
        QTimer::singleShot(testsupport::kHangMs, this, [] {
            // After kHangMs, any shown progress window is rejected, so the waits below end instead
            // of hanging.
            if (ui::ProgressWindow *progress = shownProgress())
                progress->reject();
        });
        // Clock and timer start just before the click, so the first gap is measured from the start
        // of the search.
        clock.start();
        timer.start();
        finder.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
        // QTRY_COMPARE spins the event loop, which lets the timer fire while the rows arrive.
        QTRY_COMPARE(list->topLevelItemCount(), slips);
        QTRY_VERIFY(!timer.isActive());
        // The longest pause allowed is half a second, scaled by kSanitizerSlower.
        QVERIFY2(longest < 500 * testsupport::kSanitizerSlower,
                 qPrintable(QStringLiteral("the windows stood still for %1 ms").arg(longest)));
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("000001000"));
        QTreeWidgetItem *lastRow = list->topLevelItem(slips - 1);
        // Numbers are zero-padded to nine digits: the last slip, 1000 + 30000 - 1 = 30999, shows
        // as 000030999.
        QCOMPARE(lastRow->text(0), QStringLiteral("%1").arg(1000 + slips - 1, 9, 10, QLatin1Char('0')));
        QCOMPARE(lastRow->text(2), QStringLiteral("大口"));
        // Ten lines: the first eight shown.
        QCOMPARE(lastRow->text(18), QStringLiteral("P-%1 品8").arg((1000 + slips - 1) * 10 + 7));
        QCOMPARE(lastRow->text(19), QStringLiteral("@800x1個=800"));
        QVERIFY(d.messages.isEmpty());
    }

    // Stopped by キャンセル or Esc, the search lists the slips read by then,
    // the first chosen; the finder stays open and searches again. The
    // progress window shows no hourglass.
    void stoppedSearch_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("キャンセル") << false;
        QTest::newRow("Esc") << true;
    }
    void stoppedSearch()
    {
        QFETCH(bool, byEsc);
        // 300 slips, numbered 1000 to 1299.
        storeManySlips(300);
        D d;
        frmDenpyoList finder;
        QVERIFY(D::open(&finder));
        chooseMonth(&finder, QStringLiteral("2024/03"));
        // A batch size of 10 splits the search into many steps, so the stop can land partway
        // through.
        recordsteps::setBatchSize(10);
        QStringList found;
        int stoppedAt = -1;
        // The progress window shows the ordinary pointer over キャンセル.
        bool hourglassOverProgress = false;
        QTimer pointer;
        // The zero-interval timer checks on each turn of the loop whether a progress window is up
        // while an override cursor is set.
        connect(&pointer, &QTimer::timeout, this, [&] {
            if (shownProgress() && QGuiApplication::overrideCursor())
                hourglassOverProgress = true;
        });
        pointer.start(0);
        {
            // The stop lives only in this block; stoppedAt is copied out before it goes.
            testsupport::ProgressStop stop(50, byEsc);
            finder.findChild<QWidget *>(QStringLiteral("txtSearchCustomerID"))->setFocus();
            D::type(QStringLiteral("{Enter}"));
            stoppedAt = stop.stoppedAt;
        }
        pointer.stop();
        QCOMPARE(stoppedAt, 50);
        QVERIFY(!hourglassOverProgress);
        found = rowTexts(&finder, "lvwDenpyoList");
        // The slips read before the stop, 1000 to 1049, stay listed.
        QCOMPARE(found.size(), 50);
        QCOMPARE(found.first(), QStringLiteral("000001000"));
        QCOMPARE(found.last(), QStringLiteral("000001049"));
        QVERIFY(finder.isVisible());
        QVERIFY(d.messages.isEmpty());
        // The finder has the keyboard again once the progress window went.
        QTRY_COMPARE(D::focusName(), QStringLiteral("lvwDenpyoList"));
        QCOMPARE(finder.ResultDenpyoID(), QStringLiteral("000001000"));

        finder.findChild<QWidget *>(QStringLiteral("txtSearchDenpyoID"))->setFocus();
        // 1299 is the last of the 300, found by a new search in the finder that stayed open.
        D::type(QStringLiteral("1299{Enter}"));
        QCOMPARE(rowTexts(&finder, "lvwDenpyoList"), QStringList{"000001299"});
        D::type(QStringLiteral("{F12}"));
        QVERIFY(finder.OK());
        QCOMPARE(finder.ResultDenpyoID(), QStringLiteral("000001299"));
    }
};

QVX_TEST_MAIN(tst_frmDenpyoList)
#include "tst_frmdenpyolist.moc"
