/*
 * Drives the slip editor frmDenpyo through keys, mouse clicks and pickers against a database made
 * fresh for each test. It then checks what the form shows and what Denpyo loads back from storage.
 * init stores the settings, two customers, two products and slip 5 that every test starts from,
 * and cleanup undoes them. The helpers read cells, labels and the focus through the widgets'
 * object names, while DialogDriver (D) opens the editor, types keys, records the messages it
 * answers and runs callbacks in the modal windows the editor opens. WindowEvents and queueKeys
 * post keys ahead of the window, as a busy program receives them, and editorOnTheSmallerScreen
 * runs only in a child process started by placeFromALargerScreen.
 */
#include "../support/RunSelf.h"
#include "CalendarTyping.h"
#include "DialogDriver.h"
#include "SampleRecords.h"
#include "TestSupport.h"
#include "core/BasicInfo.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/controls/ucCaptionLabel.h"
#include "masters/frmCustomerList.h"
#include "masters/frmShohinList.h"
#include "masters/RecordPicker.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/grid/FlexGrid.h"
#include "printing/frmItemPrint.h"
#include "slips/frmDenpyoCopy.h"
#include "slips/frmDenpyoList.h"
#include "slips/frmDenpyo.h"
#include "slips/frmDenpyoTexts.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <limits>
#include <optional>

using D = DialogDriver;

// Calls back as a picker shows or hides, inside the call that does it.
class WindowEvents : public QObject {
public:
    // The filter is installed on the whole application, so every object's events pass through
    // eventFilter while this object lives; Qt removes the filter by itself when the object is
    // destroyed.
    WindowEvents() { qApp->installEventFilter(this); }
    // Either callback may be left empty; eventFilter checks each one before calling it.
    std::function<void(QWidget *)> onShow;
    std::function<void(QWidget *)> onHide;

protected:
    // Only RecordPicker widgets are reported, and only their Show and Hide events. Returning false
    // lets every event go on to its target, so the picker still shows and hides as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *picker = qobject_cast<RecordPicker *>(watched);
        if (picker && event->type() == QEvent::Show && onShow)
            onShow(picker);
        if (picker && event->type() == QEvent::Hide && onHide)
            onHide(picker);
        return false;
    }
};

// The slip editor driven from the keyboard against a fresh database.
class tst_frmDenpyo : public QObject {
    Q_OBJECT
    // Run in a process of their own, by the functions that start it.
    Q_CLASSINFO("childOnly", "editorOnTheSmallerScreen")

    std::optional<testsupport::OpenedProgramFolder> m_folder;

    // Writes one numeric 基本情報 setting under the given key. The QVERIFY fails the running test if
    // Apply does not succeed, which only works because this returns void.
    static void setLong(const char *key, qint32 value)
    {
        BasicInfo info;
        info.setBasicInfoID(QString::fromLatin1(key));
        info.setLongValue(value);
        QVERIFY(info.Apply());
    }
    // Every grid lookup goes by the object name VSFlexGrid1, so the editor must already have built
    // its grid.
    static grid::FlexGrid *grid(QWidget *dlg) { return dlg->findChild<grid::FlexGrid *>(QStringLiteral("VSFlexGrid1")); }
    // Row 0 is the header and column 0 holds the line number, so line n of the slip is row n; for
    // example, cell(dlg, 2, 0) reads "2".
    static QString cell(QWidget *dlg, int row, int col) { return grid(dlg)->TextMatrix(row, col); }
    // Reads what a named widget shows: a QLabel's text, a ucCaptionLabel's Caption, and for any
    // other kind what the driver reports as shown. This lets text boxes, buttons and labels be
    // compared the same way.
    static QString label(QWidget *dlg, const char *name)
    {
        QWidget *w = dlg->findChild<QWidget *>(QLatin1String(name));
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *c = qobject_cast<ucCaptionLabel *>(w))
            return c->Caption();
        return D::shown(dlg, name);
    }
    static QCheckBox *check(QWidget *dlg, const char *name) { return dlg->findChild<QCheckBox *>(QLatin1String(name)); }
    // For a ucTextInput, both its own Enabled flag and isEnabledTo(dlg) must hold, so a box inside
    // a disabled container reads as disabled; any other widget uses isEnabled. The name must exist
    // in the dialog.
    static bool enabled(QWidget *dlg, const char *name)
    {
        auto *w = dlg->findChild<QWidget *>(QLatin1String(name));
        if (auto *input = qobject_cast<ucTextInput *>(w))
            return input->Enabled() && input->isEnabledTo(dlg);
        return w->isEnabled();
    }
    // Counts every stored slip. init leaves exactly one (slip 5), so the tests compare against 1
    // or 2 to see whether anything was stored.
    static int slipCount() { return connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル;")).toInt(); }
    static QString focusCell(QWidget *dlg)
    {
        grid::FlexGrid *g = grid(dlg);
        if (D::focusName() != QLatin1String("VSFlexGrid1"))
            return D::focusName();
        return QStringLiteral("%1,%2%3").arg(g->Row()).arg(g->Col()).arg(g->isEditing() ? "*" : "");
    }
    // Types into the open cell (or commits the text as the input method
    // does) and presses Enter.
    static void enterCell(const QString &text, bool commits = false)
    {
        // commits chooses the input-method route over plain key presses; the full-width test
        // switches it through its data.
        D::enter(text, commits);
        D::type(QStringLiteral("{Enter}"));
    }

    // Queues keys as the window system does while the program is busy: each
    // goes to the window and from there to whatever has the focus when the
    // key's turn comes.
    static void queueKeys(QWidget *window, const QString &keys)
    {
        // Posting to the window handle, not to a widget, leaves the choice of receiver to whatever
        // holds the focus when each key is handled. The caller must let the event loop run for the
        // keys to arrive.
        keynotation::post(window->windowHandle(), keys);
    }
    // Message boxes shown as real modal windows, each answered Yes once it
    // is active: the focus leaves the editor for the box and comes back when
    // it closes. Their texts are added to `shown`.
    static void answerInRealBoxes(QWidget *owner, QStringList *shown)
    {
        // Installs a responder for every later message request until another one replaces it. Each
        // request opens a real QDialog parented to owner and runs its modal loop.
        ui::setMessageResponder([owner, shown](const ui::MessageRequest &r) {
            *shown << r.text;
            QDialog box(owner);
            // The zero-delay timer fires inside box.exec()'s own loop, so the box is already shown
            // when the wait starts. If the box never becomes active, only a warning is logged and
            // it is still accepted, so the test cannot hang here.
            QTimer::singleShot(0, &box, [&box] {
                if (!QTest::qWaitForWindowActive(&box, testsupport::kHangMs))
                    qWarning("the box did not become active");
                box.accept();
            });
            box.exec();
            // The window manager's part: the window under the box is active again.
            owner->activateWindow();
            // Every box is answered Yes, so each registration question goes through.
            return ui::Answer::Yes;
        });
    }
    // The same keys typed one at a time, each handled before the next.
    static void typeKeys(const QString &keys)
    {
        // Unlike queueKeys, each key is handled before the next one is sent, so the focus can move
        // between keys.
        keynotation::type(keys);
    }
    // A stored slip's lines as "ID|品番|品名|単価|数量|単位|金額|備考".
    static QStringList storedRows(qint32 id)
    {
        // A slip that fails to load yields a single marker row, so a comparison with the expected
        // rows fails with readable output rather than an empty list.
        Denpyo d;
        if (!d.Load(id))
            return {QStringLiteral("<no slip>")};
        QStringList rows;
        // Rows follow the slip's line order. The numbers go through QString::number, so a price of
        // 1200.0 prints as 1200, and an empty text field leaves nothing between its bars.
        for (const Meisai &m : d.Meisais())
            rows << QStringList{m.ItemID(), m.ItemNumber(), m.ItemName(), QString::number(m.ItemTanka()),
                                QString::number(m.ItemSuryo()), m.ItemTanni(), QString::number(m.ItemKingaku()),
                                m.ItemBikou()}
                        .join(QLatin1Char('|'));
        return rows;
    }

    // Slip 5: two lines, a rate discount, tax, stage flags and a memo.
    static void storeSlip5()
    {
        // Slip 5 is stored with a 税込合計 of 1,188 that does not match what its lines give; modes
        // checks the editor's warning about that mismatch and the recomputed total.
        Denpyo d;
        d.setDenpyoID(5);
        d.setNouki(QDateTime(QDate(2026, 11, 3), QTime(0, 0)));
        d.setCustomerID(QStringLiteral("A1"));
        d.setCustomerName(QStringLiteral("山田商店"));
        d.setCustomerPostNumber(QStringLiteral("1234567"));
        d.setNebikiRitsuOn(true);
        d.setNebikiRitsu(10);
        d.setShouhizeiIn(true);
        d.setJuchu(true);
        d.setJuchuDate(QDateTime(QDate(2026, 11, 1), QTime(0, 0)));
        d.setMemo(QStringLiteral("覚え"));
        d.setSummeryWithShouhizei(1188);
        Meisai &a = d.Meisais().Add();
        a.setItemID(QStringLiteral("P1"));
        a.setItemName(QStringLiteral("鉛筆"));
        a.setItemTanka(1200);
        a.setItemSuryo(1);
        // The second line has no product ID and a price of −100, so the two lines sum to 1,200 −
        // 100 = 1,100.
        Meisai &b = d.Meisais().Add();
        b.setItemName(QStringLiteral("値引"));
        b.setItemTanka(-100);
        b.setItemSuryo(1);
        QVERIFY(d.Apply());
    }

private slots:
    void init()
    {
        // Each test gets a newly opened program folder, and cleanup resets it, so nothing stored
        // in one test is seen by the next.
        m_folder.emplace();
        // The fixed now, 2026-12-10, is the 納期 a new slip starts with and the date the calendar
        // cases move from.
        setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        // At 41, a new slip is offered number 42, which is the number the tests register and load
        // back.
        setLong("CurrentDenpyoID", 41);
        // Tax is on at 10 % with pattern 0, the case the tax-caption test calls "on top"; that
        // test overrides the pattern for each of its rows.
        setLong("Shouhizei", 1);
        setLong("ShouhizeiRitsu", 10);
        setLong("ShouhizeiPattern", 0);
        // A1 is the sample customer with an address; the tests find its name 山田商店 and postal
        // number 1234567 on the form.
        Customer c = samples::yamadaWithAddress();
        QVERIFY(c.Apply());
        // R10 carries a 10 % discount rate, which the editor takes over when this customer is
        // chosen.
        Customer r;
        r.setCustomerID(QStringLiteral("R10"));
        r.setNameKnj(QStringLiteral("割引商事"));
        r.setNebikiRitsu(10);
        QVERIFY(r.Apply());
        // P1 is the sample pencil, priced 1,200 here; its 品番 HB-1 and unit 本 appear when it is
        // entered or picked.
        Shohin p = samples::pencil();
        p.setTanka(1200);
        QVERIFY(p.Apply());
        // Z0 has no price, so choosing it leaves the cursor on the price column rather than moving
        // on to the quantity.
        Shohin z;
        z.setShohinID(QStringLiteral("Z0"));
        z.setName(QStringLiteral("見本"));
        QVERIFY(z.Apply());
        storeSlip5();
    }
    void cleanup()
    {
        // An invalid QDateTime undoes the fixed time set in init before the folder is closed.
        setFixedNow(QDateTime());
        m_folder.reset();
    }

    void newSlipIsTypedSavedAndReadBack()
    {
        // The driver lives for the whole test and collects every message request in d.messages and
        // d.texts.
        D d;
        frmDenpyo dlg;
        // New mode starts from an empty slip under the next counter number.
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral(" 伝票明細"));
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("42"));
        QVERIFY(!enabled(&dlg, "txtDenpyoID"));
        QCOMPARE(dlg.findChild<QDateEdit *>(QStringLiteral("datNouki"))->date(), QDate(2026, 12, 10));
        QVERIFY(check(&dlg, "chkShouhizei")->isChecked());
        QCOMPARE(label(&dlg, "cmdOK"), QStringLiteral("登録(F12)"));
        QCOMPARE(label(&dlg, "stbPanel2"), QStringLiteral("新規伝票"));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));

        // Enter on 納期 keeps the fixed date and moves the focus to the customer ID.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("F11-顧客検索"));
        enterCell(QStringLiteral("a1"));
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("山田商店"));
        QCOMPARE(label(&dlg, "txtCustomerPostNumber1"), QStringLiteral("123"));
        QCOMPARE(label(&dlg, "txtCustomerPostNumber2"), QStringLiteral("4567"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("F11-商品検索  Alt+Enter-行追加"));
        QVERIFY(enabled(&dlg, "cmdIns"));

        // A known product with a price goes on to the quantity.
        enterCell(QStringLiteral("p1"));
        // p1 is stored in upper case, and the price and unit come from the product master. Because
        // the price is known, the quantity is the next cell.
        QCOMPARE(cell(&dlg, 1, 1), QStringLiteral("P1"));
        QCOMPARE(cell(&dlg, 1, 4), QStringLiteral("1,200"));
        QCOMPARE(cell(&dlg, 1, 6), QStringLiteral("本"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,5*"));
        enterCell(QStringLiteral("3"));
        // 3 × 1,200 = 3,600 appears in amount column 7 as soon as the quantity is entered.
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("3,600"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,6*"));
        // An empty unit skips the computed amount column 7 and lands on 備考 in column 8, whose hint
        // offers only adding a line.
        enterCell(QString());
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,8*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("Enter-行追加"));
        enterCell(QStringLiteral("memo"));
        QCOMPARE(grid(&dlg)->Rows(), 3);
        QCOMPARE(cell(&dlg, 2, 0), QStringLiteral("2"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,1*"));

        // An unknown product goes on through every column.
        enterCell(QStringLiteral("x9"));
        // x9 is no product, so instead of jumping to the quantity the focus moves to 品番, and the
        // test then fills 品名 and the price by hand.
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,2*"));
        enterCell(QStringLiteral("HB"));
        enterCell(QStringLiteral("品"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,4*"));
        // Non-digits are dropped from the quantity, so 12a3 becomes 123. Then 1.5 × 123 = 184.5 is
        // shown rounded to 185.
        enterCell(QStringLiteral("1.5"));
        enterCell(QStringLiteral("12a3"));
        QCOMPARE(cell(&dlg, 2, 5), QStringLiteral("123"));
        QCOMPARE(cell(&dlg, 2, 7), QStringLiteral("185"));
        // The unit column keeps only its first ten characters, so the twelve typed leave
        // abcdefghij.
        enterCell(QStringLiteral("abcdefghijkl"));
        QCOMPARE(cell(&dlg, 2, 6), QStringLiteral("abcdefghij"));
        enterCell(QString());
        QCOMPARE(focusCell(&dlg), QStringLiteral("3,1*"));
        // The count of 3 includes the blank line. The line total is 3,600 + 185 = 3,785; tax at 10
        // % is 378.5, shown as 379; and 3,785 + 379 = 4,164.
        QCOMPARE(label(&dlg, "wlbMeisaisu"), QStringLiteral("3"));
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("3,785"));
        QCOMPARE(label(&dlg, "wlbShouhizei"), QStringLiteral("379"));
        QCOMPARE(label(&dlg, "wlbSumWithShouhizei"), QStringLiteral("4,164"));

        // F12 asks the single register question, and the slip is stored at once; in New mode the
        // window stays open.
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 42 を登録しますか？")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Question);
        QVERIFY(dlg.ResultModified());
        QVERIFY(dlg.isVisible());

        // Reading slip 42 back checks that the form's computed values, not just the typed text,
        // reached storage.
        Denpyo stored;
        QVERIFY(stored.Load(42));
        QCOMPARE(stored.CustomerID(), QStringLiteral("A1"));
        QCOMPARE(stored.CustomerPostNumber(), QStringLiteral("1234567"));
        QCOMPARE(stored.Nouki().date(), QDate(2026, 12, 10));
        QCOMPARE(stored.MeisaiSum(), 3785);
        QCOMPARE(stored.Shouhizei(), 379);
        QCOMPARE(stored.SummeryWithShouhizei(), 4164);
        QVERIFY(stored.ShouhizeiIn());
        // The blank last line is not stored.
        QCOMPARE(stored.Meisais().Count(), 2);
        // Item counts from 1. The second line is the unknown product, with its price kept as 1.5
        // and its amount as the rounded 185.
        const Meisai &second = stored.Meisais().Item(2);
        QCOMPARE(second.ItemID(), QStringLiteral("X9"));
        QCOMPARE(second.ItemTanka(), 1.5);
        QCOMPARE(second.ItemSuryo(), 123.0);
        QCOMPARE(second.ItemKingaku(), 185);
        QCOMPARE(stored.Meisais().Item(1).ItemBikou(), QStringLiteral("memo"));

        // The window offers the next slip.
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("43"));
        // The next slip is blank: no customer, one empty line (Rows 2 with the header), a zero
        // total, tax still ticked, and the focus back on 納期.
        QCOMPARE(label(&dlg, "txtCustomerID"), QString());
        QCOMPARE(grid(&dlg)->Rows(), 2);
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("0"));
        QVERIFY(check(&dlg, "chkShouhizei")->isChecked());
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
        // Esc on a blank new slip closes the editor.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!dlg.isVisible());
    }

    // SelectedUpdate loads slip 5 even with a zero-padded number; its two lines plus the header
    // row give Rows 3.
    void rowsAreInsertedAndDeleted()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("SelectedUpdate");
        dlg.strDenpyoID = QStringLiteral("000000005");
        QVERIFY(D::open(&dlg));
        QCOMPARE(grid(&dlg)->Rows(), 3);
        D::type(QStringLiteral("{Tab}")); // to the customer ID
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        D::type(QStringLiteral("{Down}{Down}{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerTelephone"));
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        // Above row 1.
        D::type(QStringLiteral("{Alt+Insert}"));
        // A blank line goes in above the current one. The pencil moves to row 2, the numbers in
        // column 0 follow, and the focus stays on row 1.
        QCOMPARE(grid(&dlg)->Rows(), 4);
        QCOMPARE(cell(&dlg, 1, 3), QString());
        QCOMPARE(cell(&dlg, 2, 3), QStringLiteral("鉛筆"));
        QCOMPARE(cell(&dlg, 3, 0), QStringLiteral("3"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        // Ctrl+Alt+Insert is no window key.
        D::type(QStringLiteral("{Ctrl+Alt+Insert}"));
        QCOMPARE(grid(&dlg)->Rows(), 4);
        // Deleting row 2 of 3 renumbers.
        grid(&dlg)->setCurrentCell(2, 1);
        D::type(QStringLiteral("{Alt+Delete}"));
        QCOMPARE(grid(&dlg)->Rows(), 3);
        QCOMPARE(cell(&dlg, 2, 3), QStringLiteral("値引"));
        QCOMPARE(cell(&dlg, 2, 0), QStringLiteral("2"));
        QCOMPARE(label(&dlg, "wlbMeisaisu"), QStringLiteral("2"));
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("-100"));
        // Alt+Delete from the customer block still deletes the grid's row.
        D::type(QStringLiteral("{Home}{Alt+Delete}{Alt+Delete}"));
        QCOMPARE(grid(&dlg)->Rows(), 2);
        QCOMPARE(cell(&dlg, 1, 0), QStringLiteral("1"));
        QCOMPARE(cell(&dlg, 1, 3), QString());
        QCOMPARE(label(&dlg, "wlbMeisaisu"), QStringLiteral("1"));
        QVERIFY(d.messages.isEmpty());
    }

    // Both rows load slip 5. SelectedUpdate edits it under its own number, while ReferenceNew
    // copies it into a new slip numbered 42 by the counter.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shownNumber");
        QTest::addColumn<QString>("okCaption");
        QTest::addColumn<QString>("panel2");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closesAfterSave");
        QTest::addColumn<int>("storedAs");
        QTest::newRow("SelectedUpdate") << "SelectedUpdate" << "000000005" << "5" << "更新(F12)" << "伝票更新"
                                        << "伝票 5 を更新しますか？" << true << 5;
        QTest::newRow("ReferenceNew") << "ReferenceNew" << "5" << "42" << "登録(F12)" << "新規伝票"
                                      << "伝票 42 を登録しますか？" << true << 42;
    }
    // QTEST compares against the current data row's named column, so the mode-specific numbers,
    // captions and question come from modes_data.
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, number);
        D d;
        frmDenpyo dlg;
        dlg.strMode = mode;
        dlg.strDenpyoID = number;
        QVERIFY(D::open(&dlg));
        QTEST(label(&dlg, "txtDenpyoID"), "shownNumber");
        QTEST(label(&dlg, "cmdOK"), "okCaption");
        QTEST(label(&dlg, "stbPanel2"), "panel2");
        QVERIFY(!enabled(&dlg, "txtDenpyoID"));
        // Either mode fills the form from slip 5: the customer, 納期 2026-11-03 and the 10 % rate.
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("山田商店"));
        QCOMPARE(dlg.findChild<QDateEdit *>(QStringLiteral("datNouki"))->date(), QDate(2026, 11, 3));
        QVERIFY(check(&dlg, "chkNebikiRitsu")->isChecked());
        QCOMPARE(label(&dlg, "txtNebikiRitsu"), QStringLiteral("10"));
        // 1,100 less 10 % is 990, with tax 1,089: the stored 1,188 differs.
        QCOMPARE(label(&dlg, "txtNebikiKingaku"), QStringLiteral("110"));
        QCOMPARE(label(&dlg, "wlbSumWithShouhizei"), QStringLiteral("1,089"));
        // Only an update shows the warning that the stored 税込合計 and the shown one differ; the
        // ReferenceNew form shows no message.
        const bool update = mode == QLatin1String("SelectedUpdate");
        QCOMPARE(label(&dlg, "lblMessage"),
                 update ? QStringLiteral("登録されている「税込合計」と表示されている「税込合計」が異なっています。")
                        : QString());

        // F12 asks one question and, in both modes, saves and closes. The stored slip takes the
        // recomputed 1,089 and a discount of 110.
        D::type(QStringLiteral("{F12}"));
        QTEST(d.texts().value(0), "question");
        QCOMPARE(d.messages.size(), 1);
        QTEST(!dlg.isVisible(), "closesAfterSave");
        QVERIFY(dlg.ResultModified());
        QFETCH(int, storedAs);
        Denpyo stored;
        QVERIFY(stored.Load(storedAs));
        QCOMPARE(stored.SummeryWithShouhizei(), 1089);
        QCOMPARE(stored.NebikiKingaku(), 110);
        QCOMPARE(stored.Meisais().Count(), 2);
        // An update keeps the stages and memo; a slip made from another starts without them.
        QCOMPARE(stored.Juchu(), update);
        QCOMPARE(stored.Memo(), update ? QStringLiteral("覚え") : QString());
        QCOMPARE(slipCount(), update ? 1 : 2);
    }

    // The editor is shown with plain show(), and QTRY_VERIFY waits for it to report the missing
    // slip and close by itself. Nothing is added to the one stored slip.
    void slipThatCannotBeLoaded()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("SelectedUpdate");
        dlg.strDenpyoID = QStringLiteral("999");
        dlg.show();
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(d.texts(), QStringList{QStringLiteral("この伝票は存在しません。")});
        QCOMPARE(slipCount(), 1);
    }

    // SelectableUpdate starts in the Key state: only the number box takes input, 登録 and the
    // customer boxes are disabled, and Esc closes.
    void selectableUpdateMovesBetweenKeyAndData()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("SelectableUpdate");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.editState(), QStringLiteral("Key"));
        QCOMPARE(D::focusName(), QStringLiteral("txtDenpyoID"));
        QVERIFY(!enabled(&dlg, "cmdOK"));
        QVERIFY(!enabled(&dlg, "txtCustomerID"));
        QCOMPARE(label(&dlg, "cmdEnd"), QStringLiteral("閉じる(ESC)"));
        // F12, End and the row keys do nothing while the form is locked.
        D::type(QStringLiteral("{F12}{End}{Alt+Insert}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtDenpyoID"));
        QCOMPARE(grid(&dlg)->Rows(), 2);
        QVERIFY(d.messages.isEmpty());

        // Enter on the empty number asks for one. Typing 0 then reports an unknown number with a
        // critical icon, and the form stays in Key.
        D::type(QStringLiteral("{Enter}0{Enter}"));
        QCOMPARE(d.texts(), (QStringList{"伝票番号を入力してください。", "この伝票番号は存在しません。"}));
        QCOMPARE(d.messages.last().icon, ui::Icon::Critical);
        QCOMPARE(dlg.editState(), QStringLiteral("Key"));

        // setText puts the number in without keys, so only the following Enter is typed. That
        // Enter loads slip 5 and switches to Data, with the focus on 納期 and Esc now clearing the
        // form.
        dlg.findChild<ucTextInput *>(QStringLiteral("txtDenpyoID"))->setText(QStringLiteral("5"));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(dlg.editState(), QStringLiteral("Data"));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
        QCOMPARE(label(&dlg, "cmdEnd"), QStringLiteral("クリア(ESC)"));
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("山田商店"));
        // Esc in "Data" clears without saving.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.editState(), QStringLiteral("Key"));
        QCOMPARE(label(&dlg, "txtCustomerName"), QString());
        QCOMPARE(D::focusName(), QStringLiteral("txtDenpyoID"));

        // Loading 5 again and changing the name shows that F12 updates the stored slip, keeps its
        // 受注 flag, and returns the form to Key with the number cleared.
        dlg.findChild<ucTextInput *>(QStringLiteral("txtDenpyoID"))->setText(QStringLiteral("5"));
        D::type(QStringLiteral("{Enter}"));
        dlg.findChild<ucTextInput *>(QStringLiteral("txtCustomerName"))->setText(QStringLiteral("新しい名前"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts().last(), QStringLiteral("伝票 5 を更新しますか？"));
        QVERIFY(dlg.ResultModified());
        QCOMPARE(dlg.editState(), QStringLiteral("Key"));
        QCOMPARE(label(&dlg, "txtDenpyoID"), QString());
        QCOMPARE(D::focusName(), QStringLiteral("txtDenpyoID"));
        Denpyo stored;
        QVERIFY(stored.Load(5));
        QCOMPARE(stored.CustomerName(), QStringLiteral("新しい名前"));
        QVERIFY(stored.Juchu());
        // Esc in Key closes the editor.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!dlg.isVisible());
    }

    // r10 finds the customer with a rate: the rate box is ticked with 10 and editable, while the
    // amount box, which follows from the rate, is disabled.
    void customerRateIsTakenOver()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        auto *id = dlg.findChild<ucTextInput *>(QStringLiteral("txtCustomerID"));
        id->setFocus();
        enterCell(QStringLiteral("r10"));
        QVERIFY(check(&dlg, "chkNebikiRitsu")->isChecked());
        QCOMPARE(label(&dlg, "txtNebikiRitsu"), QStringLiteral("10"));
        QVERIFY(enabled(&dlg, "txtNebikiRitsu"));
        QVERIFY(!enabled(&dlg, "txtNebikiKingaku"));
        // 2 × 1,200 = 2,400; 10 % of that is 240, and 2,400 − 240 = 2,160.
        enterCell(QStringLiteral("p1"));
        enterCell(QStringLiteral("2"));
        QCOMPARE(label(&dlg, "txtNebikiKingaku"), QStringLiteral("240"));
        QCOMPARE(label(&dlg, "wlbSum"), QStringLiteral("2,160"));
        // A customer without a rate switches back to a discount by amount,
        // which keeps the amount last computed.
        id->setFocus();
        // setText followed by a typed Enter reruns the customer lookup, this time on A1, which has
        // no rate.
        id->setText(QStringLiteral("A1"));
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(!check(&dlg, "chkNebikiRitsu")->isChecked());
        QCOMPARE(label(&dlg, "txtNebikiRitsu"), QStringLiteral("0"));
        QVERIFY(enabled(&dlg, "txtNebikiKingaku"));
        QCOMPARE(label(&dlg, "txtNebikiKingaku"), QStringLiteral("240"));
        QCOMPARE(label(&dlg, "wlbSum"), QStringLiteral("2,160"));
        // An unknown ID changes nothing and moves on.
        id->setFocus();
        // NONE matches no customer, so the previous name stays and no message is raised; the focus
        // moves on to the first postal box.
        id->setText(QStringLiteral("NONE"));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerPostNumber1"));
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("山田商店"));
        QVERIFY(d.messages.isEmpty());
    }

    // F11 on the customer ID opens frmCustomerList. The callback runs while that picker is modal,
    // types R10, and picks it with F12.
    void pickersFillTheForm()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        bool picked = false;
        D::onNextModal([&picked](QWidget *modal) {
            QVERIFY(qobject_cast<frmCustomerList *>(modal));
            D::type(QStringLiteral("R10{Enter}{F12}"));
            picked = true;
        });
        D::type(QStringLiteral("{F11}"));
        QVERIFY(picked);
        QVERIFY(D::open(&dlg));
        QCOMPARE(label(&dlg, "txtCustomerID"), QStringLiteral("R10"));
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("割引商事"));
        QVERIFY(check(&dlg, "chkNebikiRitsu")->isChecked());
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));

        D::type(QStringLiteral("5"));
        D::type(QStringLiteral("{Enter}")); // no product 5: on to 品番
        grid(&dlg)->setCurrentCell(1, 5);
        enterCell(QStringLiteral("4"));
        grid(&dlg)->setCurrentCell(1, 1);
        picked = false;
        D::onNextModal([&picked](QWidget *modal) {
            QVERIFY(qobject_cast<frmShohinList *>(modal));
            D::type(QStringLiteral("P1{Enter}{F12}"));
            picked = true;
        });
        D::type(QStringLiteral("{F11}"));
        QVERIFY(picked);
        QVERIFY(D::open(&dlg));
        // The pick keeps the quantity typed earlier: 1,200 × 4 = 4,800, and R10's rate, still in
        // force, takes 10 % = 480 off. The focus lands on the quantity.
        QCOMPARE(cell(&dlg, 1, 1), QStringLiteral("P1"));
        QCOMPARE(cell(&dlg, 1, 2), QStringLiteral("HB-1"));
        QCOMPARE(cell(&dlg, 1, 4), QStringLiteral("1,200"));
        QCOMPARE(cell(&dlg, 1, 5), QStringLiteral("4"));
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("4,800"));
        QCOMPARE(label(&dlg, "txtNebikiKingaku"), QStringLiteral("480"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,5*"));
    }

    // Column 4 is the price; 9,999,999,999 on its own still leaves 登録 enabled.
    void overflowDisablesRegistering()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        grid(&dlg)->setFocus();
        grid(&dlg)->setCurrentCell(1, 4);
        enterCell(QStringLiteral("9999999999"));
        QVERIFY(enabled(&dlg, "cmdOK"));
        enterCell(QStringLiteral("1"));
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("9,999,999,999"));
        // Tax on top leaves the range.
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("数値オーバー"));
        QCOMPARE(label(&dlg, "wlbSumWithShouhizei"), QString());
        QVERIFY(!enabled(&dlg, "cmdOK"));
        // Unticking tax brings the total back into range: 9,999,999,999 shows again and 登録 is
        // enabled.
        check(&dlg, "chkShouhizei")->setChecked(false);
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("9,999,999,999"));
        QVERIFY(enabled(&dlg, "cmdOK"));

        grid(&dlg)->setFocus();
        grid(&dlg)->setCurrentCell(1, 5);
        // A quantity of 1.001 makes the line itself overflow, at about 10,010,000,000. The line,
        // the total and 登録 all show the overflow state, and F12 does nothing, not even a message.
        enterCell(QStringLiteral("1.001"));
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("数値オーバー"));
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("数値オーバー"));
        QCOMPARE(label(&dlg, "wlbSum"), QString());
        QVERIFY(!enabled(&dlg, "cmdOK"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(d.messages.isEmpty());

        // In range but past the slip's 32-bit fields: refused, input kept.
        grid(&dlg)->setCurrentCell(1, 5);
        // 0.5 × 9,999,999,999 = 4,999,999,999.5, shown rounded as 5,000,000,000.
        enterCell(QStringLiteral("0.5"));
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("5,000,000,000"));
        QVERIFY(enabled(&dlg, "cmdOK"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts().size(), 1);
        QCOMPARE(d.messages.last().icon, ui::Icon::Critical);
        QCOMPARE(slipCount(), 1);
        QVERIFY(!dlg.ResultModified());
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("5,000,000,000"));
    }

    // A minus sign is no digit: a twelve-digit negative price is kept, its
    // line shows the amount and the line total below the range the overflow.
    void twelveDigitNegativePriceShowsTheOverflow()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        grid(&dlg)->setFocus();
        grid(&dlg)->setCurrentCell(1, 4);
        // Twelve digits plus the sign: the price cell keeps all of them, and with quantity 1 the
        // line amount equals the price.
        enterCell(QStringLiteral("-999999999999"));
        enterCell(QStringLiteral("1"));
        QCOMPARE(cell(&dlg, 1, 4), QStringLiteral("-999,999,999,999"));
        QCOMPARE(cell(&dlg, 1, 7), QStringLiteral("-999,999,999,999"));
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("数値オーバー"));
        QCOMPARE(label(&dlg, "wlbSum"), QString());
        QVERIFY(!enabled(&dlg, "cmdOK"));
        QVERIFY(d.messages.isEmpty());
    }

    // Register, print and refer copy the form into a slip, whose amounts are
    // 32-bit fields: an amount past them is refused before anything is
    // stored or handed on, and the form keeps what was typed.
    void actionsRefuseAmountsPastTheSlipFields_data()
    {
        // Each row types one line at quantity 1, sets the tax switch and optionally a discount
        // amount, then runs the action. The limit is qint32's largest value, 2,147,483,647: it
        // fits, and 2,147,483,648 does not. A line of 3,000,000,000 less a 1,000,000,000 discount
        // gives a total of 2,000,000,000 that fits while the line does not.
        QTest::addColumn<QString>("action"); // "register", "print" or "refer"
        QTest::addColumn<QString>("price");  // quantity 1
        QTest::addColumn<bool>("tax");
        QTest::addColumn<QString>("discount"); // "": none
        QTest::addColumn<QString>("total");    // 税込合計 shown
        QTest::addColumn<bool>("refused");
        // 5,000,000,000 plus 10 % tax is 5,500,000,000, past the limit for both the line and the
        // total.
        QTest::newRow("print, line past") << "print" << "5000000000" << true << "" << "5,500,000,000" << true;
        QTest::newRow("refer, line past") << "refer" << "5000000000" << true << "" << "5,500,000,000" << true;
        // −3,000,000,000 is below qint32's smallest value, −2,147,483,648, so a negative line is
        // refused the same way.
        QTest::newRow("print, negative line past")
            << "print" << "-3000000000" << true << "" << "-3,300,000,000" << true;
        QTest::newRow("print, first yen past") << "print" << "2147483648" << false << "" << "2,147,483,648" << true;
        QTest::newRow("print, largest that fits")
            << "print" << "2147483647" << false << "" << "2,147,483,647" << false;
        QTest::newRow("refer, largest that fits")
            << "refer" << "2147483647" << false << "" << "2,147,483,647" << false;
        QTest::newRow("register, largest that fits")
            << "register" << "2147483647" << false << "" << "2,147,483,647" << false;
        // Only the total with tax is past.
        QTest::newRow("register, taxed total past")
            << "register" << "2000000000" << true << "" << "2,200,000,000" << true;
        QTest::newRow("refer, taxed total past") << "refer" << "2000000000" << true << "" << "2,200,000,000" << true;
        // The total fits after the discount, the line does not.
        QTest::newRow("register, line past, total fits")
            << "register" << "3000000000" << false << "1000000000" << "2,000,000,000" << true;
        QTest::newRow("print, line past, total fits")
            << "print" << "3000000000" << false << "1000000000" << "2,000,000,000" << true;
    }
    void actionsRefuseAmountsPastTheSlipFields()
    {
        QFETCH(QString, action);
        QFETCH(QString, price);
        QFETCH(bool, tax);
        QFETCH(QString, discount);
        QFETCH(bool, refused);
        // An empty 納品書.rpx is written to the print form folder before the editor opens. The print
        // rows then choose it at index 1 of the print box, and the file closes when the temporary
        // QFile is destroyed.
        QFile(gstrDenpyoPrintFormFolder + QStringLiteral("納品書.rpx")).open(QIODevice::WriteOnly);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        check(&dlg, "chkShouhizei")->setChecked(tax);
        grid(&dlg)->setFocus();
        grid(&dlg)->setCurrentCell(1, 4);
        enterCell(price);
        enterCell(QStringLiteral("1"));
        // The discount goes straight into the amount box with setText, without keys.
        if (!discount.isEmpty())
            dlg.findChild<ucTextInput *>(QStringLiteral("txtNebikiKingaku"))->setText(discount);
        // 登録 is enabled in every row before the action, because the shown amounts stay within the
        // form's range even when they are past the slip fields.
        QVERIFY(enabled(&dlg, "cmdOK"));
        QTEST(label(&dlg, "wlbSumWithShouhizei"), "total");
        // The line amount, the taxed total and the row count are kept, so a refusal can be shown
        // to leave the form as typed.
        const QString lineAmount = cell(&dlg, 1, 7);
        const QString shownTotal = label(&dlg, "wlbSumWithShouhizei");
        const int rows = grid(&dlg)->Rows();

        // Whatever window the action opens is recorded and closed.
        QString opened;
        // The zero-delay timer fires from inside whatever modal loop the action starts. It records
        // the class of the active modal widget and closes it; when no modal window opens, opened
        // stays empty.
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, &closer, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start(0);
        if (action == QLatin1String("register")) {
            D::type(QStringLiteral("{F12}"));
        } else if (action == QLatin1String("print")) {
            auto *box = dlg.findChild<QComboBox *>(QStringLiteral("cmbPrint"));
            box->setCurrentIndex(1);
            // activated is emitted by hand because setCurrentIndex does not emit it; index 1 is
            // 納品書.
            emit box->activated(1);
        } else {
            // The 伝票参照 button starts the refer action, which opens frmDenpyoList when it goes
            // ahead.
            dlg.findChild<QPushButton *>(QStringLiteral("cmdDenpyoSearch"))->click();
        }
        // qWait(0) lets the timer and any queued events run before the checks.
        QTest::qWait(0);

        // A refusal shows only the too-large message, opens no window, stores nothing, and leaves
        // the form's amounts and rows as they were.
        if (refused) {
            QCOMPARE(d.texts(), QStringList{DenpyoTexts::kTooLarge});
            QCOMPARE(d.messages.last().icon, ui::Icon::Critical);
            QCOMPARE(opened, QString());
            QCOMPARE(slipCount(), 1);
            QVERIFY(!dlg.ResultModified());
            QVERIFY(dlg.isVisible());
            QCOMPARE(cell(&dlg, 1, 7), lineAmount);
            QCOMPARE(label(&dlg, "wlbSumWithShouhizei"), shownTotal);
            QCOMPARE(grid(&dlg)->Rows(), rows);
            return;
        }
        QVERIFY(!d.texts().contains(DenpyoTexts::kTooLarge));
        // Registering 2,147,483,647 stores exactly qint32's maximum as both the line amount and
        // the total.
        if (action == QLatin1String("register")) {
            QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 42 を登録しますか？")});
            Denpyo stored;
            QVERIFY(stored.Load(42));
            QCOMPARE(stored.SummeryWithShouhizei(), std::numeric_limits<qint32>::max());
            QCOMPARE(stored.Meisais().Item(1).ItemKingaku(), std::numeric_limits<qint32>::max());
        } else {
            // Print opens frmItemPrint and refer opens frmDenpyoList; neither one stores a slip.
            QCOMPARE(opened, action == QLatin1String("print") ? QStringLiteral("frmItemPrint")
                                                               : QStringLiteral("frmDenpyoList"));
            QCOMPARE(slipCount(), 1);
        }
    }

    // Another user removed the slip being changed, or took the number of the
    // slip being made, before it was registered: the reason is shown, nothing
    // is stored and the form keeps its input.
    void refusedSaveShowsTheReason_data()
    {
        // An update loses its slip to a delete through another Denpyo object, reported with an
        // exclamation icon. A new slip finds number 42 already taken, reported as critical. The
        // focus returns to the name box for an update and to 納期 for a new slip.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focusAfter");
        const QString gone = QStringLiteral("この伝票は存在しません。");
        const QString taken = QStringLiteral("この伝票は既に存在します。");
        QTest::newRow("SelectedUpdate, slip gone")
            << "SelectedUpdate" << gone << int(ui::Icon::Exclamation) << "txtCustomerName";
        QTest::newRow("SelectableUpdate, slip gone")
            << "SelectableUpdate" << gone << int(ui::Icon::Exclamation) << "txtCustomerName";
        QTest::newRow("New, number taken") << "New" << taken << int(ui::Icon::Critical) << "datNouki";
        QTest::newRow("ReferenceNew, number taken") << "ReferenceNew" << taken << int(ui::Icon::Critical) << "datNouki";
    }
    void refusedSaveShowsTheReason()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QFETCH(int, icon);
        D d;
        frmDenpyo dlg;
        dlg.strMode = mode;
        dlg.strDenpyoID = QStringLiteral("5");
        QVERIFY(D::open(&dlg));
        // SelectableUpdate starts in Key, so slip 5 is loaded by typing its number first.
        if (mode == QLatin1String("SelectableUpdate")) {
            D::type(QStringLiteral("5{Enter}"));
            QCOMPARE(dlg.editState(), QStringLiteral("Data"));
        }
        const bool update = mode.endsWith(QLatin1String("Update"));
        // The conflict is made in storage after the form has loaded, through a separate Denpyo
        // object: slip 5 is deleted, or a slip 42 is stored.
        if (update) {
            Denpyo other;
            QVERIFY(other.Load(5));
            QVERIFY(other.Delete());
        } else {
            QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("42"));
            Denpyo other;
            other.setDenpyoID(42);
            other.setCustomerName(QStringLiteral("他の人"));
            QVERIFY(other.Apply());
        }
        auto *name = dlg.findChild<ucTextInput *>(QStringLiteral("txtCustomerName"));
        name->setFocus();
        name->setText(QStringLiteral("入力した名前"));
        // The name is changed by setText after the box is focused; F12 then asks its question and
        // meets the conflict.
        D::type(QStringLiteral("{F12}"));

        // There are two messages: the register or update question, then the reason. The form stays
        // open in Data with the typed name, and storage holds only what the other object left.
        QCOMPARE(d.texts().size(), 2);
        QCOMPARE(d.texts().last(), message);
        QCOMPARE(int(d.messages.last().icon), icon);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.ResultModified());
        QCOMPARE(dlg.editState(), QStringLiteral("Data"));
        QTEST(D::focusName(), "focusAfter");
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("入力した名前"));
        Denpyo stored;
        if (update) {
            QVERIFY(!stored.Load(5));
        } else {
            QVERIFY(stored.Load(42));
            QCOMPARE(stored.CustomerName(), QStringLiteral("他の人"));
        }
    }

    // Pattern 0 adds 10 % of 1,100 on top, giving 110. Pattern 1 treats the tax as contained in
    // the price, 1,100 × 10 / 110 = 100, and marks the caption 内税. Pattern 2 keeps the plain
    // caption but also gives 100.
    void taxCaptionFollowsThePattern_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tax");
        QTest::newRow("on top") << 0 << "消費税" << "110";
        QTest::newRow("contained") << 1 << "消費税(内税)" << "100";
        QTest::newRow("other pattern") << 2 << "消費税" << "100";
    }
    void taxCaptionFollowsThePattern()
    {
        QFETCH(int, pattern);
        setLong("ShouhizeiPattern", pattern);
        setLong("ShouhizeiRitsu", 10);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QTEST(check(&dlg, "chkShouhizei")->text(), "caption");
        grid(&dlg)->setFocus();
        grid(&dlg)->setCurrentCell(1, 4);
        enterCell(QStringLiteral("1100"));
        enterCell(QStringLiteral("1"));
        QTEST(label(&dlg, "wlbShouhizei"), "tax");
    }

    // Slip 5 is loaded by the plain number 5. The hint panel stays empty and the insert button
    // disabled until the grid takes the focus.
    void gridKeysAndHints()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("SelectedUpdate");
        dlg.strDenpyoID = QStringLiteral("5");
        QVERIFY(D::open(&dlg));
        QCOMPARE(label(&dlg, "stbPanel1"), QString());
        QVERIFY(!enabled(&dlg, "cmdIns"));
        grid(&dlg)->setFocus();
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        // On a line that is not the last, the hint offers Alt+Enter to move to the next line
        // rather than to add one.
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("F11-商品検索  Alt+Enter-次の行"));
        QVERIFY(enabled(&dlg, "cmdIns"));
        // Up from the first row goes to the telephone box.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerTelephone"));
        QVERIFY(!enabled(&dlg, "cmdIns"));
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        // An apostrophe is no product: Enter goes on to 品番 quietly.
        D::type(QStringLiteral("x'1{Enter}"));
        QCOMPARE(cell(&dlg, 1, 1), QStringLiteral("X'1"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,2*"));
        // Enter on 品番 moves to 品名, and away from the product ID column the hint drops its F11
        // part.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("Alt+Enter-次の行"));
        // Alt+Enter in a middle column of the first row: the next row, no new one.
        D::type(QStringLiteral("{Alt+Enter}"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,1*"));
        QCOMPARE(grid(&dlg)->Rows(), 3);
        // Leaving a price cell formats it.
        grid(&dlg)->setCurrentCell(2, 4);
        // The typed digits stay raw while editing; leaving by Down formats them with separators.
        // Down from the last line leaves the grid for the rate check box, and Up returns.
        D::type(QStringLiteral("1234567{Down}"));
        QCOMPARE(cell(&dlg, 2, 4), QStringLiteral("1,234,567"));
        QCOMPARE(D::focusName(), QStringLiteral("chkNebikiRitsu"));
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("VSFlexGrid1"));
        // Alt+Enter on the last row appends one.
        grid(&dlg)->setCurrentCell(2, 3);
        D::type(QStringLiteral("{Alt+Enter}"));
        QCOMPARE(grid(&dlg)->Rows(), 4);
        QCOMPARE(focusCell(&dlg), QStringLiteral("3,1*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("F11-商品検索  Alt+Enter-行追加"));
        QVERIFY(d.messages.isEmpty());
    }

    // The hint names the keys of the cell that has the focus, also after a
    // product pick and after a row delete moved the focus to another row.
    void hintFollowsTheFocusedCell()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        dlg.setWindowModality(Qt::ApplicationModal);
        QVERIFY(D::open(&dlg));
        typeKeys(QStringLiteral("{Enter}a1{Enter}"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        // pick prepares the next modal picker: when it opens, it types the given ID, then Enter
        // and F12 to choose it.
        auto pick = [](const QString &id) {
            D::onNextModal([id](QWidget *) {
                D::type(id);
                D::type(QStringLiteral("{Enter}{F12}"));
            });
        };
        pick(QStringLiteral("P1"));
        D::type(QStringLiteral("{F11}"));
        QVERIFY(D::open(&dlg));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,5*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("Alt+Enter-行追加"));
        // Three rows; a product without a price on the middle one, by the button.
        D::type(QStringLiteral("{Alt+Enter}{Alt+Enter}"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("3,1*"));
        grid(&dlg)->setCurrentCell(2, 1);
        pick(QStringLiteral("Z0"));
        QTest::mouseClick(dlg.findChild<QPushButton *>("cmdShohinID"), Qt::LeftButton);
        QVERIFY(D::open(&dlg));
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,4*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("Alt+Enter-次の行"));
        // Deleting the last row leaves the focus on the new last one.
        grid(&dlg)->setCurrentCell(3, 2);
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("Alt+Enter-行追加"));
        D::type(QStringLiteral("{Alt+Delete}"));
        QCOMPARE(grid(&dlg)->Rows(), 3);
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,2*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("Alt+Enter-行追加"));
        // A middle row: the row that moves up is not the last.
        D::type(QStringLiteral("{Alt+Enter}"));
        grid(&dlg)->setCurrentCell(2, 1);
        D::type(QStringLiteral("{Alt+Delete}"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,1*"));
        QCOMPARE(label(&dlg, "stbPanel1"), QStringLiteral("F11-商品検索  Alt+Enter-行追加"));
        QVERIFY(d.messages.isEmpty());
    }

    // A whole slip typed ahead of the window (a stalled window, a fast typist,
    // a barcode scanner): every key waits in the queue before the first is
    // handled, and each must land where it would at normal speed.
    void keysTypedAheadLandWhereTheyWould_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("sum");
        QTest::newRow("two lines") << QStringLiteral("p1{Enter}3{Enter}{Enter}{Enter}" "{Enter}HB-2{Enter}ペン{Enter}500{Enter}2{Enter}本{Enter}替芯付{Enter}")
                                   << QStringList{"P1|HB-1|鉛筆|1200|3|本|3600|", "|HB-2|ペン|500|2|本|1000|替芯付"}
                                   << 4600;
        QTest::newRow("product without a price") << QStringLiteral("z0{Enter}250{Enter}4{Enter}{Enter}{Enter}p1{Enter}2{Enter}dz{Enter}x{Enter}")
                                                 << QStringList{"Z0||見本|250|4||1000|", "P1|HB-1|鉛筆|1200|2|dz|2400|x"}
                                                 << 3400;
        QString lines;
        QStringList stored;
        int sum = 0;
        // In the twenty typed lines, line i costs i × 10 at quantity 2, so its amount is i × 20
        // and the sum is 20 × (1 + … + 20) = 4,200.
        for (int i = 1; i <= 20; ++i) {
            lines += QStringLiteral("{Enter}H%1{Enter}N%1{Enter}%2{Enter}2{Enter}ko{Enter}m%1{Enter}").arg(i).arg(i * 10);
            stored << QStringLiteral("|H%1|N%1|%2|2|ko|%3|m%1").arg(i).arg(i * 10).arg(i * 20);
            sum += i * 20;
        }
        QTest::newRow("twenty lines") << lines << stored << sum;
    }

    void keysTypedAheadLandWhereTheyWould()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, stored);
        QFETCH(int, sum);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
        QStringList opened;
        // Every editor opening is logged as "row,col". The same cell appearing twice in a row
        // would mean the editor reopened on a cell the keys were leaving.
        connect(grid(&dlg), &grid::FlexGrid::editStarted, &dlg,
                [&opened](int row, int col) { opened << QStringLiteral("%1,%2").arg(row).arg(col); });
        // The date, the customer, the lines, then F12 to register.
        queueKeys(&dlg, QStringLiteral("{Enter}a1{Enter}") + lines + QStringLiteral("{F12}"));
        QTest::qWait(0);
        QCoreApplication::processEvents();

        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 42 を登録しますか？")});
        // The stored rows must match the data exactly, so a key that landed in the wrong cell
        // shows up as a shifted field.
        QCOMPARE(storedRows(42), stored);
        // The editor opened once on each cell the keys went to, never again
        // on a cell they were leaving.
        for (qsizetype i = 1; i < opened.size(); ++i)
            QVERIFY2(opened[i] != opened[i - 1], qPrintable(opened.mid(0, i + 1).join(QLatin1Char(' '))));
        Denpyo slip;
        QVERIFY(slip.Load(42));
        QCOMPARE(slip.CustomerID(), QStringLiteral("A1"));
        QCOMPARE(slip.MeisaiSum(), sum);
        // The window has moved on to the next slip.
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("43"));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
    }

    // A refused save puts the focus back on 納期 after its message: the date
    // typed next is taken as typed.
    void dateTypedAfterARefusedSave()
    {
        // Number 42 is first stored by another Denpyo, so the first F12 meets a conflict: shown
        // holds the register question and the already-exists reason.
        D d;
        QStringList shown;
        frmDenpyo dlg;
        answerInRealBoxes(&dlg, &shown);
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        Denpyo other;
        other.setDenpyoID(42);
        QVERIFY(other.Apply());
        D::press(&dlg, QStringLiteral("2026/12/05{F12}"), false);
        QTRY_COMPARE(D::focusName(), QStringLiteral("datNouki"));
        QCOMPARE(shown.size(), 2);
        // Deleting the other slip frees 42. The new date is typed over the old one, queued, and
        // registered with one more question.
        QVERIFY(other.Delete());
        D::press(&dlg, QStringLiteral("2026/12/15{F12}"), true);
        QTRY_COMPARE(shown.size(), 3);
        Denpyo slip;
        QVERIFY(slip.Load(42));
        QCOMPARE(slip.Nouki().date(), QDate(2026, 12, 15));
    }

    // After 登録 the editor offers the next slip with the focus back on 納期;
    // the next date is typed from its year whatever part the last one ended
    // on. The message boxes are real windows, which the focus leaves the
    // editor for, or are answered without taking the focus (as when the
    // window system keeps it on the editor).
    void nextSlipTakesTheDateAsTyped_data()
    {
        // Every case is added four times, with real or focus-less boxes and with keys queued or
        // one by one, for 24 rows. The calendar cases start from the offered date, the fixed now
        // of 2026-12-10: Left then Enter picks 12-09, while Esc leaves 12-10 whatever the arrows
        // chose.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QDate>("nextDate");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("realBoxes");
        const struct {
            const char *name;
            const char *first;
            const char *next;
            QDate nextDate;
        } cases[] = {
            {"F12 in the date box", "2026/12/05{F12}", "2026/12/15", QDate(2026, 12, 15)},
            {"F12 after the customer", "2026/12/05{Enter}a1{Enter}{F12}", "2026-12-15", QDate(2026, 12, 15)},
            {"digits only", "2026/12/05{F12}", "20270105", QDate(2027, 1, 5)},
            {"Ctrl+A", "2026/12/05{F12}", "{Right}{Right}{Ctrl+a}2027/1/5", QDate(2027, 1, 5)},
            {"calendar: Alt+Down, arrows, Esc", "2026/12/05{F12}", "{Alt+Down}{Right}{Down}{Esc}", QDate(2026, 12, 10)},
            {"calendar: F4, arrow, Enter", "2026/12/05{F12}", "{F4}{Left}{Enter}", QDate(2026, 12, 9)},
        };
        for (const auto &c : cases) {
            for (bool realBoxes : {true, false}) {
                for (bool queued : {false, true})
                    QTest::addRow("%s%s%s", c.name, queued ? ", queued" : "", realBoxes ? "" : ", boxes without focus")
                        << QString::fromUtf8(c.first) << QString::fromUtf8(c.next) << c.nextDate << queued
                        << realBoxes;
            }
        }
    }
    void nextSlipTakesTheDateAsTyped()
    {
        QFETCH(QString, first);
        QFETCH(QString, next);
        QFETCH(QDate, nextDate);
        QFETCH(bool, queued);
        QFETCH(bool, realBoxes);
        D d;
        QStringList shown;
        frmDenpyo dlg;
        if (realBoxes) {
            answerInRealBoxes(&dlg, &shown);
        } else {
            // Without real boxes, the responder only records the text and answers Yes, so the
            // focus never leaves the editor.
            ui::setMessageResponder([&shown](const ui::MessageRequest &r) {
                shown << r.text;
                return ui::Answer::Yes;
            });
        }
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
        // The first slip is typed one key at a time and registered. The editor then offers 43 with
        // the focus on 納期.
        D::press(&dlg, first, false);
        QTRY_COMPARE(D::focusName(), QStringLiteral("datNouki"));
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("43"));

        // The second date plus F12 is sent queued or one by one, as the row says. Two questions in
        // total show that both slips were registered.
        D::press(&dlg, next + QStringLiteral("{F12}"), queued);
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown, QStringList({QStringLiteral("伝票 42 を登録しますか？"), QStringLiteral("伝票 43 を登録しますか？")}));
        Denpyo slip;
        QVERIFY(slip.Load(42));
        QCOMPARE(slip.Nouki().date(), QDate(2026, 12, 5));
        QVERIFY(slip.Load(43));
        QCOMPARE(slip.Nouki().date(), nextDate);
    }

    // Keys typed ahead through a picker: the search, the choice and the lines
    // after it. "queued": all wait before the picker handles the first, and
    // the window system addresses every one to the picker; "after the
    // choice": the keys typed after the choice already go to the editor's
    // window, while the program is still busy closing the picker; "late to
    // the picker": they are still addressed to the picker but come in only
    // after the editor has taken the choice; "chosen by mouse": as "after
    // the choice" after a click on 選択, so that no key of the choice itself
    // is still on its way; "one by one": each is handled before the next is
    // typed.
    void keysTypedAheadThroughAPicker_data()
    {
        // Every route runs with both openers, F11 or the button, for both the customer and the
        // product picker, giving 20 rows. inPicker searches and chooses; after types the rest of
        // the slip, ending with F12. Every route must store the same rows.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("inPicker");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("stored");
        const QString customerLines = QStringLiteral("p1{Enter}3{Enter}{Enter}{Enter}" "{Enter}HB-2{Enter}ペン{Enter}500{Enter}2{Enter}本{Enter}替芯付{Enter}{F12}");
        const QStringList customerRows{"P1|HB-1|鉛筆|1200|3|本|3600|", "|HB-2|ペン|500|2|本|1000|替芯付"};
        const QString productLines = QStringLiteral("3{Enter}{Enter}x{Enter}{F12}");
        const QStringList productRows{"P1|HB-1|鉛筆|1200|3|本|3600|x"};
        for (const char *route : {"queued", "after the choice", "late to the picker", "chosen by mouse", "one by one"}) {
            for (const char *opener : {"F11", "button"}) {
                QTest::addRow("customer, %s, %s", opener, route)
                    << QStringLiteral("customer ") + QLatin1String(opener) << QString::fromLatin1(route)
                    << QStringLiteral("a1{Enter}{Enter}") << customerLines << customerRows;
                QTest::addRow("product, %s, %s", opener, route)
                    << QStringLiteral("product ") + QLatin1String(opener) << QString::fromLatin1(route)
                    << QStringLiteral("p1{Enter}{Enter}") << productLines << productRows;
            }
        }
    }

    void keysTypedAheadThroughAPicker()
    {
        QFETCH(QString, opener);
        QFETCH(QString, route);
        QFETCH(QString, inPicker);
        QFETCH(QString, after);
        QFETCH(QStringList, stored);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        dlg.setWindowModality(Qt::ApplicationModal);
        QVERIFY(D::open(&dlg));
        D::type(QStringLiteral("{Enter}"));
        const bool product = opener.startsWith(QLatin1String("product"));
        if (product) {
            typeKeys(QStringLiteral("a1{Enter}"));
            QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        }
        QCOMPARE(D::focusName(), product ? QStringLiteral("VSFlexGrid1") : QStringLiteral("txtCustomerID"));

        // The picker's keys are posted as it shows, before its loop runs.
        WindowEvents pickerEvents;
        int pickers = 0;
        // Counts the pickers shown; exactly one must open per run.
        pickerEvents.onShow = [&](QWidget *picker) {
            ++pickers;
            if (route == QLatin1String("one by one") || route == QLatin1String("chosen by mouse")) {
                // For these two routes, the keys wait for a zero-delay timer that runs once the
                // picker's modal loop has started. The picker is activated and awaited first, so
                // the typed keys reach it.
                QTimer::singleShot(0, picker, [picker, inPicker, route] {
                    picker->activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(picker, testsupport::kHangMs));
                    if (route == QLatin1String("one by one")) {
                        typeKeys(inPicker);
                        return;
                    }
                    typeKeys(inPicker.chopped(1));
                    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                });
                return;
            }
            // For the other routes, the keys are posted to the picker as it shows. "queued" sends
            // the rest of the slip along with them; the others send only the picker's part.
            queueKeys(picker, route == QLatin1String("queued") ? inPicker + after : inPicker);
        };
        // As the picker hides, the rest is posted either to the editor's window or, for "late to
        // the picker", still to the picker's window.
        pickerEvents.onHide = [&](QWidget *picker) {
            if (route == QLatin1String("after the choice") || route == QLatin1String("chosen by mouse"))
                queueKeys(&dlg, after);
            else if (route == QLatin1String("late to the picker"))
                queueKeys(picker, after);
        };
        if (opener.endsWith(QLatin1String("F11")))
            D::type(QStringLiteral("{F11}"));
        else
            QTest::mouseClick(dlg.findChild<QPushButton *>(product ? "cmdShohinID" : "cmdCustomerID"), Qt::LeftButton);
        // Exactly one picker has been shown by the time the opening call returns.
        QCOMPARE(pickers, 1);
        // "one by one" types the rest only after the picker is gone and the opening call has
        // returned.
        if (route == QLatin1String("one by one"))
            typeKeys(after);

        // Waiting for number 43 means the slip was registered and the next one offered. Then one
        // question, the stored rows, customer A1 and the focus on 納期 are checked.
        QTRY_COMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("43"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 42 を登録しますか？")});
        QCOMPARE(storedRows(42), stored);
        Denpyo slip;
        QVERIFY(slip.Load(42));
        QCOMPARE(slip.CustomerID(), QStringLiteral("A1"));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
    }

    // A typist with the input method on types the date, the customer and
    // product IDs and the numbers full-width, as keys or as the input
    // method's commits: the slip stores them as their half-width forms.
    void fullWidthTypingIsStoredHalfWidth_data() { D::addEntryRoutes(); }

    // The commits column supplied by D::addEntryRoutes chooses between full-width keys and
    // input-method commits.
    void fullWidthTypingIsStoredHalfWidth()
    {
        QFETCH(bool, commits);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::focusName(), QStringLiteral("datNouki"));
        // The full-width date is read as 2026-12-01, and the full-width a1 finds customer A1.
        enterCell(QStringLiteral("２０２６／１２／０１"), commits);
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        enterCell(QStringLiteral("ａ１"), commits);
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("山田商店"));
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,1*"));
        // A known product goes on to the quantity.
        enterCell(QStringLiteral("ｐ１"), commits);
        QCOMPARE(focusCell(&dlg), QStringLiteral("1,5*"));
        enterCell(QStringLiteral("２"), commits);
        enterCell(QString(), commits);
        enterCell(QString(), commits);
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,1*"));
        // An unknown one through its price.
        enterCell(QStringLiteral("Ｘ９"), commits);
        // Two empty Enters skip 品番 and 品名 to reach the price; the full-width 500 × 3 gives 1,500.
        enterCell(QString(), commits);
        enterCell(QString(), commits);
        QCOMPARE(focusCell(&dlg), QStringLiteral("2,4*"));
        enterCell(QStringLiteral("５００"), commits);
        enterCell(QStringLiteral("３"), commits);
        QCOMPARE(cell(&dlg, 2, 7), QStringLiteral("1,500"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 42 を登録しますか？")});

        // Storage holds the half-width forms: P1 at quantity 2 for 2,400, and X9 at 500 × 3 for
        // 1,500.
        Denpyo stored;
        QVERIFY(stored.Load(42));
        QCOMPARE(stored.Nouki().date(), QDate(2026, 12, 1));
        QCOMPARE(stored.CustomerID(), QStringLiteral("A1"));
        QCOMPARE(stored.Meisais().Count(), 2);
        const Meisai &first = stored.Meisais().Item(1);
        QCOMPARE(first.ItemID(), QStringLiteral("P1"));
        QCOMPARE(first.ItemSuryo(), 2.0);
        QCOMPARE(first.ItemKingaku(), 2400);
        const Meisai &second = stored.Meisais().Item(2);
        QCOMPARE(second.ItemID(), QStringLiteral("X9"));
        QCOMPARE(second.ItemTanka(), 500.0);
        QCOMPARE(second.ItemSuryo(), 3.0);
        QCOMPARE(second.ItemKingaku(), 1500);
        D::type(QStringLiteral("{Esc}"));
    }

    // A line break pasted into a text cell is dropped as it comes in: the
    // cell shows what it keeps, and its limit counts only that.
    void pastedLineBreaksAreDropped_data()
    {
        // The limits per column: 品番, 品名 and 備考 take 50 characters, 単位 takes 10.
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("limit");
        QTest::newRow("品番") << 2 << 50;
        QTest::newRow("品名") << 3 << 50;
        QTest::newRow("単位") << 6 << 10;
        QTest::newRow("備考") << 8 << 50;
    }

    void pastedLineBreaksAreDropped()
    {
        QFETCH(int, col);
        QFETCH(int, limit);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        dlg.findChild<QWidget *>(QStringLiteral("txtCustomerID"))->setFocus();
        enterCell(QStringLiteral("a1"));
        // The grid first visits a neighbouring column and then col, after which the editor must be
        // open on col.
        grid(&dlg)->setCurrentCell(1, col == 2 ? 3 : 2);
        grid(&dlg)->setCurrentCell(1, col);
        QVERIFY(grid(&dlg)->isEditing());
        // The pasted text is limit − 5 letters, two CR LF pairs and LINE2. Without the breaks it
        // has exactly limit characters (for 単位, 5 + 5 = 10), so counting the four break characters
        // would push it past the limit.
        const QString head(limit - 5, QLatin1Char('A'));
        QGuiApplication::clipboard()->setText(head + QStringLiteral("\r\nLINE2\r\n"));
        D::type(QStringLiteral("{Ctrl+v}"));
        QCOMPARE(grid(&dlg)->editor()->text(), head + QStringLiteral("LINE2"));
        // Moving to another column commits the edit into the cell.
        grid(&dlg)->setCurrentCell(1, col == 8 ? 6 : 8);
        QCOMPARE(cell(&dlg, 1, col), head + QStringLiteral("LINE2"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 42 を登録しますか？")});
        const QStringList stored = storedRows(42);
        QCOMPARE(stored.size(), 1);
        // storedRows puts the ID first, so column col is field col − 1: 品番 is field 1 and 備考 is
        // field 7.
        QCOMPARE(stored.first().split(QLatin1Char('|')).value(col - 1), head + QStringLiteral("LINE2"));
    }

    // The product ID and the two numbers take a paste as the fields that
    // take only some characters do: whole, or not at all, with a note at the
    // cell saying why, and the cell left as it was when Tab moves on.
    void restrictedCellsTakeAPasteWholeOrNotAtAll_data()
    {
        // The note is read from the label boxNote, and an empty note means the label is absent or
        // hidden. 1,234 in the quantity is taken as shown, and a 21-character product ID is past
        // the 15-character limit.
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("note"); // empty: none shown
        const QString refused = QStringLiteral("貼り付けできません：%1はこの欄に入力できません");
        QTest::newRow("単価: a letter") << 4 << "12a" << "" << refused.arg("「a」");
        QTest::newRow("数量: a letter") << 5 << "12a" << "" << refused.arg("「a」");
        QTest::newRow("数量: two copied cells") << 5 << "12\n34" << "" << refused.arg("改行");
        QTest::newRow("数量: the separators it shows") << 5 << "1,234" << "1,234" << "";
        QTest::newRow("商品ID: two lines") << 1 << "A1\r\nB2" << "" << refused.arg("改行");
        QTest::newRow("商品ID: past its length") << 1 << "ABCDEFGHIJKLMNOPQRSTU" << ""
                                               << QStringLiteral("貼り付けできません：この欄は15文字までです");
    }

    void restrictedCellsTakeAPasteWholeOrNotAtAll()
    {
        QFETCH(int, col);
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        QFETCH(QString, note);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        dlg.findChild<QWidget *>(QStringLiteral("txtCustomerID"))->setFocus();
        enterCell(QStringLiteral("a1"));
        // As in the paste test, the grid visits a neighbouring column first and then col, with the
        // editor open.
        grid(&dlg)->setCurrentCell(1, col == 5 ? 4 : 5);
        grid(&dlg)->setCurrentCell(1, col);
        QVERIFY(grid(&dlg)->isEditing());
        QGuiApplication::clipboard()->setText(pasted);
        D::type(QStringLiteral("{Ctrl+v}"));
        const auto *shown = dlg.findChild<QLabel *>(QStringLiteral("boxNote"));
        // The note must be visible right after the paste, before Tab moves on.
        QCOMPARE(shown && !shown->isHidden() ? shown->text() : QString(), note);
        D::type(QStringLiteral("{Tab}"));
        QVERIFY(!grid(&dlg)->isEditing());
        QCOMPARE(cell(&dlg, 1, col), stored);
        // Column 7 stays empty: no amount comes from a refused paste, nor from an accepted
        // quantity without a price.
        QCOMPARE(cell(&dlg, 1, 7), QString());
    }

    // 伝票参照 is a tab stop between the customer block and the lines; Enter
    // on it opens the slip search.
    void referButtonIsATabStop()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        dlg.findChild<QWidget *>(QStringLiteral("txtCustomerFax"))->setFocus();
        // After the walk the focus is on chkNebikiRitsu, so two Shift+Tab presses go back past the
        // grid to 伝票参照.
        QCOMPARE(D::tabWalk(3), (QStringList{"txtCustomerFax", "cmdDenpyoSearch", "VSFlexGrid1"}));
        QCOMPARE(D::focusName(), QStringLiteral("chkNebikiRitsu"));
        D::type(QStringLiteral("{Shift+Tab}{Shift+Tab}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdDenpyoSearch"));
        bool searched = false;
        // Enter on the button opens frmDenpyoList; the callback only checks its class and closes
        // it.
        D::onNextModal([&searched](QWidget *modal) {
            searched = qobject_cast<frmDenpyoList *>(modal) != nullptr;
            modal->close();
        });
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(searched);
        QVERIFY(d.messages.isEmpty());
    }

    // A place saved at 200% on a 3200x1800 screen, the editor opened on a
    // 1366x768 one at each scale (in a process of its own: Qt takes its
    // screen at start): the editor lies on the screen, and so do its update
    // and close buttons.
    void placeFromALargerScreen_data()
    {
        // Scales of 1, 1.5 and 2 leave the 1366x768 screen fewer logical pixels each time, against
        // a place saved for a larger screen.
        QTest::addColumn<QString>("scale");
        QTest::newRow("100%") << "1";
        QTest::newRow("150%") << "1.5";
        QTest::newRow("200%") << "2";
    }
    void placeFromALargerScreen()
    {
        QFETCH(QString, scale);
        QTemporaryDir dir;
        // runSelf starts this test binary again to run editorOnTheSmallerScreen, with an offscreen
        // platform built from dir at 1366x768, the scale factor, and the variable that lets the
        // child's body run.
        testsupport::runSelf(QStringLiteral("editorOnTheSmallerScreen"),
                             {{QStringLiteral("QT_QPA_PLATFORM"), testsupport::offscreenScreen(dir.path(), {1366, 768})},
                              {QStringLiteral("QT_SCALE_FACTOR"), scale},
                              {QStringLiteral("QVX_SCREEN_CHILD"), QStringLiteral("1")}});
    }
    void editorOnTheSmallerScreen()
    {
        // Without QVX_SCREEN_CHILD the test is skipped, so an ordinary run reaches it only through
        // the child process.
        if (!qEnvironmentVariableIsSet("QVX_SCREEN_CHILD"))
            QSKIP("run by placeFromALargerScreen at each scale");
        // The saved place for frmDenpyo is written under Window Positions in the Size settings
        // file before the editor is built.
        QVERIFY(fnWriteSetting(settingsFileName(QStringLiteral("Size")), QStringLiteral("Window Positions"),
                               QStringLiteral("frmDenpyo"), QStringLiteral("090000450014400084000")));
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        // The whole window frame must lie inside the screen's available area, and each of the two
        // buttons inside both that area and the window.
        const QRect area = dlg.screen()->availableGeometry();
        QVERIFY(area.contains(dlg.frameGeometry()));
        for (const QString name : {QStringLiteral("cmdOK"), QStringLiteral("cmdEnd")}) {
            const auto *button = dlg.findChild<QPushButton *>(name);
            QVERIFY(button);
            const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(area.contains(shown) && dlg.geometry().contains(shown), qPrintable(button->text()));
        }
    }

    // The first editor is resized, has its column 3 widened inside its own scope, and is then
    // closed with Esc and destroyed. The second editor must show what the first one left.
    void windowAndColumnsAreRemembered()
    {
        QSize shrunk, grown;
        {
            frmDenpyo dlg;
            dlg.strMode = QStringLiteral("New");
            QVERIFY(D::open(&dlg));
            shrunk = dlg.size();
            // Smaller than the smallest size snaps back.
            dlg.resize(dlg.width() / 2, dlg.height() / 2);
            QCOMPARE(dlg.size(), shrunk);
            dlg.resize(shrunk.width() + 120, shrunk.height() + 80);
            grown = dlg.size();
            grid(&dlg)->setColWidth(3, 222);
            // The width set in code is announced with columnResized by hand; the second editor
            // must show 222 within one pixel.
            emit grid(&dlg)->columnResized(3);
            D::type(QStringLiteral("{Esc}"));
        }
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.size(), grown);
        // The one-pixel tolerance allows for rounding when the width is saved and restored.
        QVERIFY(qAbs(grid(&dlg)->ColWidth(3) - 222) <= 1);
    }

    void printBoxPrintsTheFormAsItStands()
    {
        // The empty form file is written before the editor opens, and the box then lists (印刷) and
        // 納品書.
        QFile(gstrDenpyoPrintFormFolder + QStringLiteral("納品書.rpx")).open(QIODevice::WriteOnly);
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        auto *box = dlg.findChild<QComboBox *>(QStringLiteral("cmbPrint"));
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("(印刷)"));
        QCOMPARE(box->itemText(1), QStringLiteral("納品書"));
        grid(&dlg)->setFocus();
        enterCell(QStringLiteral("p1"));
        enterCell(QStringLiteral("2"));
        D::type(QStringLiteral("{Alt+Enter}"));
        QCOMPARE(grid(&dlg)->Rows(), 3);

        QString type, formName;
        // The print window opens modally; the callback reads the object type and form name it was
        // given, then cancels.
        D::onNextModal([&](QWidget *modal) {
            auto *print = qobject_cast<frmItemPrint *>(modal);
            QVERIFY(print);
            type = print->ObjectType;
            formName = print->FormName;
            print->reject();
        });
        box->setCurrentIndex(1);
        emit box->activated(1);
        QCOMPARE(type, QStringLiteral("伝票"));
        QCOMPARE(formName, QStringLiteral("納品書"));
        // Nothing is stored, the box shows "(印刷)" again and the grid keeps
        // its blank last row.
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(grid(&dlg)->Rows(), 3);
        // Printing stores nothing and does not mark the result as modified.
        QCOMPARE(slipCount(), 1);
        QVERIFY(!dlg.ResultModified());
    }

    void slipSearchPicksASlip()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("SelectableUpdate");
        QVERIFY(D::open(&dlg));
        // Closed without a choice: nothing loads.
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmDenpyoList *>(modal));
            D::type(QStringLiteral("{Esc}"));
        });
        D::type(QStringLiteral("{F11}"));
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.editState(), QStringLiteral("Key"));
        QCOMPARE(label(&dlg, "txtDenpyoID"), QString());
        QCOMPARE(D::focusName(), QStringLiteral("txtDenpyoID"));

        D::onNextModal([](QWidget *modal) {
            // The search box is focused and 5 is searched; F12 takes the found slip, which loads
            // into the form in Data.
            modal->findChild<QWidget *>(QStringLiteral("txtSearchDenpyoID"))->setFocus();
            D::type(QStringLiteral("5{Enter}{F12}"));
        });
        D::type(QStringLiteral("{F11}"));
        QVERIFY(D::open(&dlg));
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("5"));
        QCOMPARE(dlg.editState(), QStringLiteral("Data"));
        QCOMPARE(label(&dlg, "txtCustomerName"), QStringLiteral("山田商店"));
        QVERIFY(d.messages.isEmpty());
    }

    void referTakesLinesOfAnotherSlip()
    {
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        bool copied = false;
        D::onNextModal([&copied](QWidget *modal) {
            QVERIFY(qobject_cast<frmDenpyoList *>(modal));
            modal->findChild<QWidget *>(QStringLiteral("txtSearchDenpyoID"))->setFocus();
            // The search turns the windows' loop while it reads: the next
            // window is awaited once it is done.
            D::type(QStringLiteral("5{Enter}"));
            // Registered inside the first callback, this handles the frmDenpyoCopy window in Refer
            // mode: all lines are selected and F12 copies them.
            D::onNextModal([&copied](QWidget *second) {
                auto *copy = qobject_cast<frmDenpyoCopy *>(second);
                QVERIFY(copy);
                QCOMPARE(copy->Mode, QStringLiteral("Refer"));
                copy->cmdAllSelect_Click();
                D::type(QStringLiteral("{F12}"));
                copied = true;
            });
            D::type(QStringLiteral("{F12}"));
        });
        // Clicking 伝票参照 runs the whole chain; copied is set only once the copy window has been
        // reached.
        dlg.findChild<QPushButton *>(QStringLiteral("cmdDenpyoSearch"))->click();
        QVERIFY(copied);
        QVERIFY(D::open(&dlg));
        // The lines are in the form, under the new slip's number; nothing is stored.
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("42"));
        QCOMPARE(cell(&dlg, 1, 3), QStringLiteral("鉛筆"));
        QCOMPARE(cell(&dlg, 2, 3), QStringLiteral("値引"));
        // The copied lines total 1,200 − 100 = 1,100.
        QCOMPARE(label(&dlg, "lblMeisaiKei"), QStringLiteral("1,100"));
        QCOMPARE(slipCount(), 1);
        QVERIFY(!dlg.ResultModified());
    }

    // The last slip number is 999,999,999, the most the number box takes.
    // A slip may take it; with the counter at it, or above it (the sqlite3
    // shell writes any 32-bit value), no new slip can be made: the editor
    // says so and closes, and nothing is stored. After the last number is
    // registered, the editor does the same instead of offering another.
    void counterAtTheEndOfTheRange_data()
    {
        // 999,999,998 leaves one number, 999,999,999. The other two rows start with no number
        // left, the last of them at qint32's maximum.
        QTest::addColumn<qint32>("start");
        QTest::newRow("one below the last") << qint32(999999998);
        QTest::newRow("at the last") << qint32(999999999);
        QTest::newRow("at the largest 32-bit value") << qint32(2147483647);
    }
    void counterAtTheEndOfTheRange()
    {
        QFETCH(qint32, start);
        // The counter is set before the editor is created.
        setLong("CurrentDenpyoID", start);
        const QString noneLeft = QStringLiteral("伝票番号がこれ以上ありません。");
        const int slipsBefore = slipCount();
        D d;
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        // With one number left, the editor offers 999,999,999 and the slip is typed and
        // registered. Instead of a next slip, the no-numbers message appears with an exclamation
        // icon and the editor closes.
        if (start == 999999998) {
            QVERIFY(D::open(&dlg));
            QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("999999999"));
            D::type(QStringLiteral("{Enter}"));
            enterCell(QStringLiteral("a1"));
            enterCell(QStringLiteral("p1"));
            enterCell(QStringLiteral("3"));
            D::type(QStringLiteral("{F12}"));
            QCOMPARE(d.texts(), (QStringList{QStringLiteral("伝票 999999999 を登録しますか？"), noneLeft}));
            QCOMPARE(d.messages.last().icon, ui::Icon::Exclamation);
            Denpyo stored;
            QVERIFY(stored.Load(999999999));
            QCOMPARE(stored.Meisais().Count(), 1);
            QCOMPARE(stored.Meisais().Item(1).ItemName(), QStringLiteral("鉛筆"));
        } else {
            // With no number left, the editor is only shown: it reports the message and closes by
            // itself, so D::open is not used.
            dlg.show();
            QTRY_VERIFY(!dlg.isVisible());
            QCOMPARE(d.texts(), QStringList{noneLeft});
            QCOMPARE(d.messages.first().icon, ui::Icon::Exclamation);
        }
        QTRY_VERIFY(!dlg.isVisible());
        // Only the first row adds a slip. The counter ends at 999,999,999 there and is left
        // untouched in the other rows.
        QCOMPARE(slipCount(), slipsBefore + (start == 999999998 ? 1 : 0));
        QCOMPARE(connection()
                     .scalar(QStringLiteral("SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = 'CurrentDenpyoID'"))
                     .toLongLong(),
                 start == 999999998 ? 999999999 : start);
    }

    // The editor closed by its close box with 納期's calendar open and a
    // date half typed in it: nothing of the typed date is left behind, and
    // the slip is not registered.
    void closedWithADateHalfTypedInTheCalendar()
    {
        const int slipsBefore = slipCount();
        D d;
        // The editor lives in a unique_ptr so it can be destroyed right after close, and the slip
        // count is read only once it is gone.
        auto dlg = std::make_unique<frmDenpyo>();
        dlg->strMode = QStringLiteral("New");
        QVERIFY(D::open(dlg.get()));
        calendartyping::typeHalfADate(dlg->findChild<QDateEdit *>(QStringLiteral("datNouki")));
        // close() must return true, so the window accepts the close even with the calendar open.
        QVERIFY(dlg->close());
        dlg.reset();
        QCOMPARE(slipCount(), slipsBefore);
    }

    void firstNumberWithoutCounter()
    {
        // With the counter row deleted, a new slip starts at number 1.
        connection().exec(QStringLiteral("DELETE FROM 基本情報テーブル WHERE 基本情報ID = 'CurrentDenpyoID';"));
        frmDenpyo dlg;
        dlg.strMode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(label(&dlg, "txtDenpyoID"), QStringLiteral("1"));
    }
};

// Expands to the test program's main for this class. The moc include that follows is needed
// because the Q_OBJECT classes are declared in this .cpp file.
QVX_TEST_MAIN(tst_frmDenpyo)
#include "tst_frmdenpyo.moc"
