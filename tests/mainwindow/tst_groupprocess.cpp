#include "DialogDriver.h"
#include "HangGuard.h"
#include "MainWindowFixture.h"
#include "OwnClock.h"
#include "ProgressStop.h"

#include "core/Globals.h"
#include "core/RecordSteps.h"
#include "model/Denpyo.h"
#include "slips/frmDenpyoGroupProcess.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// 一覧表 > 進行状況一括変更 over thousands of selected slips, as the user
// reaches it in the main window: the dialog opens on the stages of every
// selected slip, which are read behind the progress window.
class tst_GroupProcess : public QObject {
    Q_OBJECT

    testsupport::MainWindowFixture m_main;
    std::unique_ptr<DialogDriver> m_driver;

    // Slips 1..count, the odd ones delivered on 2026/12/08, stored in one
    // transaction.
    static void storeSlips(int count)
    {
        db::Transaction all(connection());
        for (int id = 1; id <= count; ++id) {
            Denpyo d;
            d.setDenpyoID(id);
            d.setCustomerName(QStringLiteral("客%1").arg(id));
            d.setNouhin(id % 2 == 1);
            d.setNouhinDate(QDateTime(QDate(2026, 12, 8), QTime(0, 0)));
            d.Meisais().Add().setItemName(QStringLiteral("品"));
            QVERIFY(d.Apply());
        }
        all.commit();
    }
    // Every slip's stages and update time, to see that nothing changed.
    static QString stored()
    {
        return connection()
            .scalar(QStringLiteral("SELECT group_concat(伝票番号 || ':' || 見積もり || 受注 || 納品 || 請求 || 入金 || "
                                   "ifnull(納品日付, '') || ifnull(更新日付, ''), ',') FROM 伝票テーブル"))
            .toString();
    }
    void selectAllSlips(int count)
    {
        m_main.open();
        m_main.showList(QStringLiteral("de全件"));
        QCOMPARE(m_main.form->lvwList->listModel()->rowCount(), count);
        m_main.form->lvwList->selectAll();
    }
    static frmDenpyoGroupProcess *shownDialog()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<frmDenpyoGroupProcess *>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

private slots:
    void init()
    {
        m_main.start();
        m_driver = std::make_unique<DialogDriver>();
    }
    void cleanup()
    {
        recordsteps::setBatchSize(0);
        m_main.stop();
        m_driver.reset();
    }

    // While the 10,000 slips of the list are read, a timer of the windows'
    // loop keeps its pace; the dialog then opens on all of them, the
    // delivered stage grey (half of them have it), the others cleared.
    void longLoadKeepsTheWindowsTurning()
    {
        const int slips = 10000;
        storeSlips(slips);
        selectAllSlips(slips);
        // Other work on a busy machine does not stretch this clock.
        testsupport::OwnClock clock;
        qint64 last = 0;
        qint64 longest = 0;
        QString shown;
        Qt::CheckState states[denpyostages::kCount] = {};
        QTimer timer;
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
            frmDenpyoGroupProcess *dialog = shownDialog();
            if (!dialog)
                return;
            timer.stop();
            shown = dialog->lblMessage->toPlainText();
            for (int i = 0; i < denpyostages::kCount; ++i)
                states[i] = dialog->chkShinko[i]->checkState();
            dialog->reject();
        });
        // A guard against a hang only.
        QTimer::singleShot(testsupport::kHangMs, this, [] {
            if (frmDenpyoGroupProcess *dialog = shownDialog())
                dialog->reject();
        });
        clock.start();
        timer.start();
        m_main.form->mnuShinko->trigger();
        timer.stop();

        QVERIFY2(!shown.isEmpty(), "the dialog did not open: hung");
        QVERIFY2(longest < 500 * testsupport::kSanitizerSlower,
                 qPrintable(QStringLiteral("the windows stood still for %1 ms").arg(longest)));
        const QStringList lines = shown.split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral(" 次の10000件の伝票が選択されています。"));
        QCOMPARE(lines.size(), slips + 3);
        QCOMPARE(lines[2], QStringLiteral("   000000001"));
        QCOMPARE(lines[slips + 1], QStringLiteral("   000010000"));
        const Qt::CheckState expected[] = {Qt::Unchecked, Qt::Unchecked, Qt::PartiallyChecked, Qt::Unchecked,
                                           Qt::Unchecked};
        for (int i = 0; i < denpyostages::kCount; ++i)
            QCOMPARE(states[i], expected[i]);
    }

    // The slips are read behind the progress window. Read through, the
    // dialog opens on all of them and changes them as before; stopped (by
    // キャンセル or Esc), the command opens no dialog, says nothing and
    // changes nothing.
    void loadBehindProgress_data()
    {
        QTest::addColumn<int>("stopAt"); // 0: read through
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("read through") << 0 << false;
        QTest::newRow("キャンセル") << 50 << false;
        QTest::newRow("Esc") << 50 << true;
    }
    void loadBehindProgress()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, byEsc);
        const int slips = 300;
        storeSlips(slips);
        selectAllSlips(slips);
        const QString before = stored();
        recordsteps::setBatchSize(10);
        testsupport::ProgressStop stop(stopAt ? stopAt : slips + 1, byEsc);
        int turnsBeforeDialog = -1;
        QString shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            frmDenpyoGroupProcess *dialog = shownDialog();
            if (!dialog)
                return;
            watch.stop();
            turnsBeforeDialog = stop.turns;
            shown = dialog->lblMessage->toPlainText();
            // The grey 納品 ticked for all, today.
            dialog->chkShinko[2]->click();
            dialog->cmdOK->click();
        });
        watch.start(10);
        m_main.form->mnuShinko->trigger();
        watch.stop();

        if (stopAt) {
            QCOMPARE(shown, QString());
            QVERIFY2(stop.stoppedAt >= stopAt && stop.stoppedAt < slips, qPrintable(QString::number(stop.stoppedAt)));
            QCOMPARE(m_driver->texts(), QStringList());
            QCOMPARE(stored(), before);
            return;
        }
        QVERIFY2(turnsBeforeDialog > 0, "no progress window showed before the dialog");
        QVERIFY(shown.startsWith(QStringLiteral(" 次の300件の伝票が選択されています。\n\n   000000001\n")));
        QCOMPARE(m_driver->texts(), QStringList{QStringLiteral("選択されているすべての伝票を更新します。よろしいですか？")});
        QCOMPARE(connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル WHERE 納品 = 1 AND 納品日付 = '2026/12/09'"))
                     .toInt(),
                 slips);
    }

    // A read that fails is told, and the dialog, which would show and
    // change stages it could not read, does not open.
    void loadThatFailsOpensNothing()
    {
        storeSlips(3);
        selectAllSlips(3);
        connection().exec(QStringLiteral("ALTER TABLE 明細テーブル RENAME TO 退避テーブル"));
        bool opened = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (frmDenpyoGroupProcess *dialog = shownDialog()) {
                opened = true;
                dialog->reject();
            }
        });
        watch.start(10);
        m_main.form->mnuShinko->trigger();
        watch.stop();
        connection().exec(QStringLiteral("ALTER TABLE 退避テーブル RENAME TO 明細テーブル"));

        QVERIFY(!opened);
        QCOMPARE(m_driver->texts().size(), 1);
        QVERIFY2(m_driver->texts().first().contains(QStringLiteral("明細テーブル")), qPrintable(m_driver->texts().first()));
    }
};

QVX_TEST_MAIN(tst_GroupProcess)
#include "tst_groupprocess.moc"
