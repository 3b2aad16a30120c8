/*
 * Tests the progress dialog of one slip (frmDenpyoProcess), its bulk form for several slips
 * (frmDenpyoGroupProcess) and the note dialog (frmDenpyoNote). Each test stores slips through the
 * fixture and sets stage flags and dates straight in 伝票テーブル with setStage. It then opens a dialog
 * with DialogDriver, types keys and answers its questions, and reads the table back with stage,
 * modified and storedLines. Indices 0 to 4 of chkShinko and datShinko stand for 見積もり, 受注, 納品, 請求
 * and 入金. init fixes the clock at 2026/12/09 10:00, the day that ticked stages and 更新日付 take.
 */
#include "ProgressStop.h"
#include "SlipFixture.h"
#include "masters/MemoBox.h"
#include "slips/frmDenpyoGroupProcess.h"
#include "slips/frmDenpyoNote.h"
#include "slips/frmDenpyoProcess.h"
#include "TestMain.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using D = DialogDriver;
using namespace slipfixture;

// The progress dialogs of one and of several slips, and the note dialog:
// each writes the whole slip again, changing only its own fields.
class tst_ProgressDialogs : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

    // Reports a stage as "off" when its flag column is 0, otherwise as "on " followed by the text
    // of its 日付 column, e.g. "on 2026/11/30". The date is ignored while the flag is off.
    static QString stage(qint32 id, const char *column)
    {
        const QVariant flag = connection().scalar(
            QStringLiteral("SELECT %1 FROM 伝票テーブル WHERE 伝票番号 = %2").arg(QString::fromUtf8(column)).arg(id));
        const QVariant day = connection().scalar(
            QStringLiteral("SELECT %1日付 FROM 伝票テーブル WHERE 伝票番号 = %2").arg(QString::fromUtf8(column)).arg(id));
        return flag.toInt() ? QStringLiteral("on ") + day.toString() : QStringLiteral("off");
    }
    // Writes a stage's flag and date in one UPDATE; an empty day clears the flag and sets the date
    // to NULL.
    static void setStage(qint32 id, const char *column, const QString &day)
    {
        // The three-value arg fills %1 in both places and .arg(id) then fills %4. setStage(1,
        // "受注", "2026/11/30") runs UPDATE 伝票テーブル SET 受注 = 1, 受注日付 = '2026/11/30' WHERE 伝票番号 = 1.
        connection().exec(QStringLiteral("UPDATE 伝票テーブル SET %1 = %2, %1日付 = %3 WHERE 伝票番号 = %4")
                              .arg(QString::fromUtf8(column), day.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"),
                                   day.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + day + QLatin1Char('\''))
                              .arg(id));
    }
    // Reads 更新日付 as text, to compare it with the fixed now.
    static QString modified(qint32 id)
    {
        return connection()
            .scalar(QStringLiteral("SELECT 更新日付 FROM 伝票テーブル WHERE 伝票番号 = %1").arg(id))
            .toString();
    }

private slots:
    void init()
    {
        setFixedNow(QDateTime(QDate(2026, 12, 9), QTime(10, 0)));
        m_folder.emplace();
    }
    void cleanup()
    {
        m_folder.reset();
        setFixedNow(QDateTime());
    }

    void oneSlipsStages()
    {
        storeSlip(123, numbered(1));
        setStage(123, "受注", QStringLiteral("2026/11/30"));
        setStage(123, "請求", QStringLiteral("2026/12/01"));
        D d;
        frmDenpyoProcess dlg;
        dlg.strDenpyoID = QStringLiteral("000000123");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.lblName->text(), QStringLiteral("123 - 山田商店 / ¥100"));
        QCOMPARE(D::focusName(), QStringLiteral("chkShinko0"));
        // An unticked stage's picker is disabled, and a ticked one shows its stored date.
        QVERIFY(!dlg.datShinko[0]->isEnabled());
        QCOMPARE(dlg.datShinko[1]->date(), QDate(2026, 11, 30));
        // Enter walks box, its picker when ticked, the next box.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("chkShinko1"));
        // chkShinko1 (受注) is ticked, so Enter goes into its picker rather than on to the next box.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("datShinko1"));
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("chkShinko0"));
        D::type(QStringLiteral("{Space}")); // tick 見積もり: today
        // Ticking gives the stage the fixed today.
        QCOMPARE(dlg.datShinko[0]->date(), QDate(2026, 12, 9));
        dlg.chkShinko[3]->setFocus();
        D::type(QStringLiteral("{Space}")); // clear 請求
        D::type(QStringLiteral("{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        // Answered No, the dialog stays open and nothing is written.
        d.answer = ui::Answer::No;
        D::type(QStringLiteral("{F12}"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(stage(123, "見積もり"), QStringLiteral("off"));
        d.answer = ui::Answer::Yes;
        D::type(QStringLiteral("{F12}"));
        // Both F12 presses asked the same question, answered No once and Yes once.
        QCOMPARE(d.texts(), QStringList(2, QStringLiteral("伝票 000000123 を更新しますか？")));
        QVERIFY(dlg.ResultModified());
        QCOMPARE(stage(123, "見積もり"), QStringLiteral("on 2026/12/09"));
        QCOMPARE(stage(123, "受注"), QStringLiteral("on 2026/11/30"));
        QCOMPARE(stage(123, "請求"), QStringLiteral("off"));
        // The lines are written again unchanged, and 更新日付 takes the fixed now.
        QCOMPARE(storedLines(123), QStringList{"品1"});
        QCOMPARE(modified(123), QStringLiteral("2026/12/09 10:00:00"));
    }

    // A date typed into a stage's picker, then Tab, Space and F12 as a user
    // types on: the date is stored and the Space ticks the next stage. The
    // calendar opened with the mouse takes the arrows and Enter although the
    // pickers were disabled and enabled again after it was made.
    void typedStageDateIsStored_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("mouse"); // the calendar opened by a click on its button first
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("juchu");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("undated"); // 受注 is stored ticked without a date
        // Two dialogs, typed directly or queued, times five key rows gives twenty rows. Each ends
        // with Tab to 納品's box, Space ticking it with today, and F12 saving.
        for (const char *dialog : {"progress", "bulk progress"}) {
            for (bool queued : {false, true}) {
                const char *tail = queued ? ", queued" : "";
                QTest::addRow("%s, typed%s", dialog, tail) << dialog << false << "2026/12/10{Tab}{Space}{F12}"
                                                           << "on 2026/12/10" << queued << false;
                QTest::addRow("%s, typed over no date%s", dialog, tail)
                    << dialog << false << "2026/12/10{Tab}{Space}{F12}" << "on 2026/12/10" << queued << true;
                // Dashes as separators are accepted too.
                QTest::addRow("%s, dashes%s", dialog, tail) << dialog << false << "2026-12-10{Tab}{Space}{F12}"
                                                            << "on 2026/12/10" << queued << false;
                // Alt+Down opens the calendar, Right moves its day and Esc closes it without a
                // pick, so 受注 stays 2026/11/30.
                QTest::addRow("%s, Alt+Down and Esc%s", dialog, tail)
                    << dialog << false << "{Alt+Down}{Right}{Esc}{Tab}{Space}{F12}" << "on 2026/11/30" << queued << false;
                // With the calendar already opened by a click, Right then Enter picks the next
                // day: 2026/11/30 + 1 = 2026/12/01.
                QTest::addRow("%s, clicked calendar%s", dialog, tail)
                    << dialog << true << "{Right}{Enter}{Tab}{Space}{F12}" << "on 2026/12/01" << queued << false;
            }
        }
    }
    void typedStageDateIsStored()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, mouse);
        QFETCH(QString, keys);
        QFETCH(bool, queued);
        QFETCH(bool, undated);
        storeSlip(1, numbered(1));
        setStage(1, "受注", QStringLiteral("2026/11/30"));
        // The flag stays on while the date is cleared.
        if (undated)
            connection().exec(QStringLiteral("UPDATE 伝票テーブル SET 受注日付 = NULL WHERE 伝票番号 = 1"));
        D d;
        frmDenpyoProcess one;
        one.strDenpyoID = QStringLiteral("000000001");
        frmDenpyoGroupProcess bulk;
        bulk.SelectedDenpyoIDs = {QStringLiteral("000000001")};
        // Both dialogs are ProgressDialogs; only the one this row names is opened.
        ProgressDialog *dlg = dialog == QLatin1String("progress") ? static_cast<ProgressDialog *>(&one) : &bulk;
        QVERIFY(D::open(dlg));
        // Enter on the unticked 見積もり box moves on to chkShinko1, and Tab moves into its picker.
        D::press(dlg, QStringLiteral("{Enter}{Tab}"), false);
        QCOMPARE(D::focusName(), QStringLiteral("datShinko1"));
        QDateEdit *picker = dlg->datShinko[1];
        if (mouse) {
            // Clicks near the right edge, where the picker's drop-down arrow sits.
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
            QTRY_VERIFY(picker->calendarWidget()->window()->isVisible());
        }
        D::press(dlg, keys, queued);
        // Exactly one question is asked. The single dialog's wording ends with 更新しますか？ and the
        // bulk dialog's with よろしいですか？.
        QTRY_COMPARE(d.texts().size(), 1);
        QVERIFY(d.texts().first().endsWith(QStringLiteral("よろしいですか？"))
                || d.texts().first().endsWith(QStringLiteral("更新しますか？")));
        QTEST(stage(1, "受注"), "juchu");
        // 納品 was ticked by the Space with today's date, and 請求 was never ticked.
        QCOMPARE(stage(1, "納品"), QStringLiteral("on 2026/12/09"));
        QCOMPARE(stage(1, "請求"), QStringLiteral("off"));
    }

    void slipThatHasGoneIsNotShown()
    {
        D d;
        frmDenpyoProcess dlg;
        // Slip 9 was never stored.
        dlg.strDenpyoID = QStringLiteral("000000009");
        dlg.show();
        // The dialog closes itself after being shown, reports the missing slip and records no
        // change.
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(d.texts(), QStringList{Denpyo::MissingMessage()});
        QVERIFY(!dlg.ResultModified());
    }

    // Three slips, of which two have 受注 on one day and one has 納品 on
    // another: only the stage the user changes is written.
    void bulkChangeOfOneStage()
    {
        for (qint32 id : {1, 2, 3})
            storeSlip(id, numbered(1));
        setStage(1, "受注", QStringLiteral("2026/11/01"));
        setStage(2, "受注", QStringLiteral("2026/11/01"));
        setStage(1, "納品", QStringLiteral("2026/11/05"));
        setStage(2, "納品", QStringLiteral("2026/11/06"));
        setStage(3, "納品", QStringLiteral("2026/11/05"));
        for (qint32 id : {1, 2, 3})
            setStage(id, "請求", QStringLiteral("2026/11/10"));
        D d;
        frmDenpyoGroupProcess dlg;
        dlg.SelectedDenpyoIDs = {QStringLiteral("000000001"), QStringLiteral("000000002"), QStringLiteral("000000003")};
        QVERIFY(D::open(&dlg));
        // 見積もり is on no slip, so unchecked; 受注 on two of three, so grey. 納品 is on all three but on
        // 11/05, 11/06 and 11/05, so also grey; 請求 is on all with one date, so ticked with that
        // date.
        QCOMPARE(dlg.chkShinko[0]->checkState(), Qt::Unchecked);
        QCOMPARE(dlg.chkShinko[1]->checkState(), Qt::PartiallyChecked);
        QCOMPARE(dlg.chkShinko[2]->checkState(), Qt::PartiallyChecked);
        QCOMPARE(dlg.chkShinko[3]->checkState(), Qt::Checked);
        QCOMPARE(dlg.datShinko[3]->date(), QDate(2026, 11, 10));
        // A grey stage's picker is disabled.
        QVERIFY(!dlg.datShinko[1]->isEnabled());
        QCOMPARE(dlg.lblMessage->toPlainText(),
                 QStringLiteral(" 次の3件の伝票が選択されています。\n\n   000000001\n   000000002\n   000000003\n   "));

        // F12 with nothing changed only says so.
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("変更されておりません。")});
        // Clearing 請求 on all three; the grey stages stay as stored.
        dlg.chkShinko[3]->setFocus();
        D::type(QStringLiteral("{Space}"));
        // marked flags the stages the user changed, here 請求 alone.
        QVERIFY(dlg.marked(3));
        QVERIFY(!dlg.marked(1));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts().last(), QStringLiteral("選択されているすべての伝票を更新します。よろしいですか？"));
        QVERIFY(dlg.ResultModified());
        for (qint32 id : {1, 2, 3})
            QCOMPARE(stage(id, "請求"), QStringLiteral("off"));
        // The grey stages keep their differing stored values: 受注 on slip 1 only, and slip 2's 納品
        // still on 11/06.
        QCOMPARE(stage(1, "受注"), QStringLiteral("on 2026/11/01"));
        QCOMPARE(stage(3, "受注"), QStringLiteral("off"));
        QCOMPARE(stage(2, "納品"), QStringLiteral("on 2026/11/06"));
    }

    // A stage the user changed is painted on RGB(128, 128, 255) with its
    // text in the window-background colour; the others keep their colours.
    void bulkChangedStageIsPaintedInColour()
    {
        storeSlip(1, numbered(1));
        storeSlip(2, numbered(1));
        D d;
        frmDenpyoGroupProcess dlg;
        dlg.SelectedDenpyoIDs = {QStringLiteral("000000001"), QStringLiteral("000000002")};
        QVERIFY(D::open(&dlg));
        dlg.chkShinko[3]->setFocus();
        D::type(QStringLiteral("{Space}"));
        QVERIFY(dlg.marked(3));
        const QColor marked(128, 128, 255);
        // The text colour looked for is the palette's Base colour.
        const QColor text = QApplication::palette().color(QPalette::Base);
        // Counts the pixels of exactly the given colour in the widget's grabbed image and returns
        // that count with the total number of pixels.
        auto count = [](QWidget *w, const QColor &colour) {
            const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += QColor(image.pixel(x, y)) == colour;
            return std::pair<int, int>(n, image.width() * image.height());
        };
        const auto [painted, all] = count(dlg.chkShinko[3], marked);
        // More than half of the changed box must be the marked colour, e.g. over 1000 of a 100x20
        // box's 2000 pixels.
        QVERIFY2(painted * 2 > all, qPrintable(QStringLiteral("%1 of %2 pixels").arg(painted).arg(all)));
        QVERIFY(count(dlg.chkShinko[3], text).first > 0);
        // The untouched 納品 box has no pixel of the marked colour.
        QCOMPARE(count(dlg.chkShinko[2], marked).first, 0);
    }

    void bulkTickOfAGreyStageAndARefusedSlip()
    {
        storeSlip(1, numbered(1));
        storeSlip(2, numbered(1));
        // Only slip 1 has 入金, so the stage shows grey.
        setStage(1, "入金", QStringLiteral("2026/11/01"));
        D d;
        frmDenpyoGroupProcess dlg;
        dlg.SelectedDenpyoIDs = {QStringLiteral("000000001"), QStringLiteral("000000002")};
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.chkShinko[4]->checkState(), Qt::PartiallyChecked);
        // Slip 1 is deleted after the dialog has read it, so saving it must fail.
        connection().exec(QStringLiteral("DELETE FROM 伝票テーブル WHERE 伝票番号 = 1"));
        dlg.chkShinko[4]->setFocus();
        D::type(QStringLiteral("{Space}"));
        // Space on a grey box ticks it fully and gives it today's date.
        QCOMPARE(dlg.chkShinko[4]->checkState(), Qt::Checked);
        QCOMPARE(dlg.datShinko[4]->date(), QDate(2026, 12, 9));
        D::type(QStringLiteral("{F12}"));
        // The failure names the slip by its unpadded number. Slip 2 is still saved, so the dialog
        // reports a change.
        QCOMPARE(d.texts().last(), QStringLiteral("伝票 1 を更新できませんでした。"));
        QVERIFY(dlg.ResultModified());
        QCOMPARE(stage(2, "入金"), QStringLiteral("on 2026/12/09"));
        QCOMPARE(storedLines(1), QStringList{"<no slip>"});
    }

    // Each slip of a bulk change is saved in a step of the progress window:
    // stopping it keeps the slips changed by then, in list order, and says
    // how many; the rest keep their stage.
    void bulkChangeStopsWhereCancelled()
    {
        const int slips = 20;
        QStringList ids;
        for (qint32 id = 1; id <= slips; ++id) {
            storeSlip(id, numbered(2));
            // Numbers are padded to nine digits: 7 becomes 000000007.
            ids << QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0'));
        }
        D d;
        frmDenpyoGroupProcess dlg;
        dlg.SelectedDenpyoIDs = ids;
        QVERIFY(D::open(&dlg));
        dlg.chkShinko[2]->setFocus();
        D::type(QStringLiteral("{Space}"));
        // Set up before F12 so that it can stop the save's progress window; stoppedAt then tells
        // how many slips had been saved.
        testsupport::ProgressStop stop(8, false);
        D::type(QStringLiteral("{F12}"));
        const int stoppedAt = stop.stoppedAt;
        // The stop may land after its eighth step, but before the last slip.
        QVERIFY2(stoppedAt >= 8 && stoppedAt < slips, qPrintable(QString::number(stoppedAt)));
        QCOMPARE(d.texts().last(), QStringLiteral("更新を中止しました。\n伝票を%1件、更新しました。").arg(stoppedAt));
        QVERIFY(dlg.ResultModified());
        for (qint32 id = 1; id <= slips; ++id)
            QCOMPARE(stage(id, "納品"), id <= stoppedAt ? QStringLiteral("on 2026/12/09") : QStringLiteral("off"));
        // The last slip saved keeps both of its lines.
        QCOMPARE(storedLines(stoppedAt), (QStringList{QStringLiteral("品1"), QStringLiteral("品2")}));
    }

    void notes()
    {
        storeSlip(7, numbered(2));
        D d;
        frmDenpyoNote dlg;
        dlg.strDenpyoID = QStringLiteral("000000007");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.lblName->text(), QStringLiteral("7 - 山田商店 / ¥300"));
        QCOMPARE(D::focusName(), QStringLiteral("txtTokkiJikou1"));
        // Leading and trailing spaces are trimmed, Enter moves on from each single-line box, and
        // the apostrophe is stored as typed.
        D::type(QStringLiteral("  営業一課 {Enter}O'Hara{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtTokkiJikou3"));
        // In the memo box Enter starts a new line and Up stays inside. Trailing spaces are
        // dropped, and the lines are stored joined by \r\n.
        D::type(QStringLiteral("一行目{Enter}二行目  {Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtTokkiJikou3"));
        d.answer = ui::Answer::No;
        D::type(QStringLiteral("{F12}"));
        QVERIFY(dlg.isVisible());
        d.answer = ui::Answer::Yes;
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList(2, QStringLiteral("伝票 000000007 を更新しますか？")));
        QVERIFY(dlg.ResultModified());
        Denpyo stored;
        QVERIFY(stored.Load(7));
        QCOMPARE(stored.Bumon(), QStringLiteral("営業一課"));
        QCOMPARE(stored.Tanto(), QStringLiteral("O'Hara"));
        QCOMPARE(stored.Memo(), QStringLiteral("一行目\r\n二行目"));
        // Saving the notes leaves the slip's two lines in place.
        QCOMPARE(stored.Meisais().Count(), 2);
    }
};

QVX_TEST_MAIN(tst_ProgressDialogs)
#include "tst_progressdialogs.moc"
