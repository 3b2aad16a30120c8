/*
 * Drives the frmCustomer dialog through DialogDriver (aliased D) in each of its modes. Each test
 * types keys into the dialog, then checks the texts and focus it shows, the message boxes the
 * driver records, and the rows left in 顧客テーブル. init wipes the table before every test and stores
 * one sample record, A1, so each test starts from exactly one row. initTestCase opens the program
 * folder once and places the files that the invoice-form list is built from. Each test constructs
 * a driver before the dialog, sets Mode and any key or object, and only then opens the dialog.
 */
#include "DialogDriver.h"
#include "SampleRecords.h"
#include "TestSupport.h"
#include "core/Globals.h"
#include "core/controls/ucTextInput.h"
#include "masters/frmCustomer.h"
#include "masters/frmCustomerList.h"
#include "model/Customer.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using D = DialogDriver;

class tst_frmCustomer : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;

    // Returns the text the control shows, as the driver reads it; used alike for line edits, combo
    // boxes and buttons.
    static QString text(QWidget *dlg, const char *name) { return D::shown(dlg, name); }
    // A ucTextInput counts as enabled only when its own Enabled() flag, the widget itself and its
    // inner TextBox all are; any other control uses isEnabled. The named child must exist.
    static bool enabled(QWidget *dlg, const char *name)
    {
        auto *w = dlg->findChild<QWidget *>(QLatin1String(name));
        if (auto *input = qobject_cast<ucTextInput *>(w))
            return input->Enabled() && input->isEnabled() && input->TextBox()->isEnabled();
        return w->isEnabled();
    }
    // The stored row as "column=value" texts of the columns asked for.
    static QString row(const QString &id, const QStringList &columns)
    {
        db::Statement st = connection().prepare(QStringLiteral("SELECT * FROM 顧客テーブル WHERE 顧客ID = ?;"));
        st.bind(1, id);
        // A missing row yields "<no row>" instead of failing, so a comparison shows it plainly.
        if (!st.step())
            return QStringLiteral("<no row>");
        QStringList out;
        for (const QString &c : columns)
            out << c + QLatin1Char('=') + (st.isNull(c) ? QStringLiteral("<null>") : st.value(c).toString());
        return out.join(QLatin1Char(';'));
    }
    static int count()
    {
        // After init the table holds one row, so a refused save must leave this at 1.
        return connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客テーブル;")).toInt();
    }

private slots:
    void initTestCase()
    {
        m_folder.open();
        // The files are created empty and only their names matter. listsOfTheBillingBlock expects
        // the .rpx and .RPX ones to be listed as 標準 and A請求, and the .txt one to be left out.
        QFile(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("標準.rpx")).open(QIODevice::WriteOnly);
        QFile(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("A請求.RPX")).open(QIODevice::WriteOnly);
        QFile(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("メモ.txt")).open(QIODevice::WriteOnly);
    }

    void init()
    {
        // Every test starts from an empty table plus the one sample record, whose ID the tests use
        // as A1, so counts and rows are predictable.
        connection().exec(QStringLiteral("DELETE FROM 顧客テーブル;"));
        Customer c = samples::yamadaWithAddress();
        // Fields beyond the sample are filled so that copy and update tests can check each part of
        // the form, including the closing day and invoice form of the billing block.
        c.setBumon(QStringLiteral("営業部"));
        c.setNebikiRitsu(10);
        // The memo is stored with CR LF; the editor shows it with a bare line feed, as
        // referenceNewCopiesEverythingButTheId checks.
        c.setMemo(QStringLiteral("一行目\r\n二行目"));
        c.setTsukiSeikyu(true);
        c.setShimeBi(QStringLiteral("20日締め"));
        c.setSeikyushoForm(QStringLiteral("標準"));
        // A failed Apply stops this test here, before any dialog is opened.
        QVERIFY(c.Apply());
    }

    void newModeSavesAndStaysOpen()
    {
        D d;
        frmCustomer dlg;
        // Mode is set before D::open so the dialog opens in that mode.
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("新規顧客"));
        QCOMPARE(text(&dlg, "cmdOK"), QStringLiteral("登録(F12)"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        QCOMPARE(text(&dlg, "txtCustomerNebikiRitsu"), QStringLiteral("0"));

        // The ID is typed in lower case and saved as B-2, so the box upper-cases it; Enter moves
        // on to the kana name.
        D::type(QStringLiteral("b-2{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        // After the kanji name, Down moves to txtCustomerBumon and Enter from there to the first
        // postcode box.
        D::type(QStringLiteral("すずき{Enter}鈴木{Down}{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerPostNumber1"));
        D::type(QStringLiteral("98x7"));
        // The letter is dropped: the postcode box takes digits only.
        QCOMPARE(text(&dlg, "txtCustomerPostNumber1"), QStringLiteral("987"));
        // With the caret at the end, Right crosses into the second postcode box.
        D::type(QStringLiteral("{Right}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerPostNumber2"));
        // Only 6543 of 65432 is kept, giving the stored postcode 9876543; the two Enters then pass
        // both address boxes to reach the telephone.
        D::type(QStringLiteral("65432{Enter}大阪府{Enter}{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerTelephone"));
        D::type(QStringLiteral("06-1234{Enter}{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNebikiRitsu"));
        // The rate box keeps three digits, so 9995 is saved as 999.
        D::type(QStringLiteral("9995{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerMemo"));
        // Enter inside the memo starts a new line instead of moving on; the line break is stored
        // as CR LF.
        D::type(QStringLiteral("a{Enter}b"));
        // The lists keep a choice while the box is unticked; it is not saved.
        dlg.findChild<QComboBox *>(QStringLiteral("cmbShimeBi"))->setCurrentIndex(3);
        D::type(QStringLiteral("{F12}"));

        // One confirmation question, answered by the driver so the row is written; no other box
        // appears.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("顧客 B-2 を登録しますか？")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Question);
        // The billing box was never ticked, so 月締め請求 is 0 and both lists are stored as NULL,
        // whatever cmbShimeBi showed.
        QCOMPARE(row(QStringLiteral("B-2"), {"顧客名かな", "顧客名漢字", "郵便番号", "所在地１", "電話番号", "値引率",
                                              "メモ", "月締め請求", "締め日", "請求書フォーム"}),
                 QStringLiteral("顧客名かな=すずき;顧客名漢字=鈴木;郵便番号=9876543;所在地１=大阪府;電話番号=06-1234;"
                                "値引率=999;メモ=a\r\nb;月締め請求=0;締め日=<null>;請求書フォーム=<null>"));
        // New mode stays open after a save, clears the form back to its start (rate 0, focus on
        // the ID) and already reports a change.
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.ResultModified());
        QCOMPARE(text(&dlg, "txtCustomerID"), QString());
        QCOMPARE(text(&dlg, "txtCustomerNameKana"), QString());
        QCOMPARE(text(&dlg, "txtCustomerNebikiRitsu"), QStringLiteral("0"));
        QCOMPARE(text(&dlg, "cmdOK"), QStringLiteral("登録(F12)"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        // Esc then closes, and the earlier save still counts as a change.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.ResultModified());
    }

    void saveIsRefused_data()
    {
        // The answer and icon enum values travel as ints through the data table and are turned
        // back before use.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        // Each row leaves the table at its one record: a check stops the save, or the question is
        // declined, or the insert meets the existing A1.
        QTest::newRow("empty id") << "" << false << int(ui::Answer::Yes)
                                  << QStringList{"顧客IDを入力してください。"} << int(ui::Icon::Exclamation)
                                  << "txtCustomerID";
        // Ticking the billing box without picking a closing day is refused, and the focus goes to
        // that list.
        QTest::newRow("no closing day") << "C1" << true << int(ui::Answer::Yes)
                                        << QStringList{"締め日を選択してください。"} << int(ui::Icon::Exclamation)
                                        << "cmbShimeBi";
        QTest::newRow("answered no") << "C1" << false << int(ui::Answer::No)
                                     << QStringList{"顧客 C1 を登録しますか？"} << int(ui::Icon::Question)
                                     << "txtCustomerNameKana";
        // For a taken ID the confirmation comes first, then the duplicate notice with no icon, and
        // the focus returns to the ID box.
        QTest::newRow("taken id") << "A1" << false << int(ui::Answer::Yes)
                                  << QStringList{"顧客 A1 を登録しますか？", "この顧客は既に存在します。"}
                                  << int(ui::Icon::None) << "txtCustomerID";
    }
    void saveIsRefused()
    {
        QFETCH(QString, id);
        QFETCH(bool, tick);
        D d;
        QFETCH(int, answer);
        // The driver gives this answer to the confirmation question, so it is set before F12 is
        // typed.
        d.answer = ui::Answer(answer);
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        // An empty id types nothing, leaving the ID box blank.
        D::type(id);
        D::type(QStringLiteral("{Enter}かな"));
        if (tick)
            dlg.findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->setChecked(true);
        D::type(QStringLiteral("{F12}"));
        QTEST(d.texts(), "texts");
        QTEST(int(d.messages.last().icon), "icon");
        QTEST(D::focusName(), "focus");
        // After any refusal there is still one row, the dialog is open, no change is reported and
        // the typed kana is kept, so the user can correct the input and retry.
        QCOMPARE(count(), 1);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.ResultModified());
        QCOMPARE(text(&dlg, "txtCustomerNameKana"), QStringLiteral("かな"));
    }

    void newReturnHandsBackTheId()
    {
        D d;
        frmCustomer dlg;
        // NewReturn closes after one save and hands the stored ID back through ResultCustomerID.
        dlg.Mode = QStringLiteral("NewReturn");
        dlg.ResultCustomerID = QStringLiteral("untouched");
        QVERIFY(D::open(&dlg));
        // c9 comes back as C9, the upper-cased key that was stored; the count of 2 is A1 plus the
        // new row.
        D::type(QStringLiteral("c9{F12}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.ResultModified());
        QCOMPARE(dlg.ResultCustomerID, QStringLiteral("C9"));
        QCOMPARE(count(), 2);
    }

    void closingWithoutSaveLeavesResults()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("NewReturn");
        dlg.ResultCustomerID = QStringLiteral("untouched");
        QVERIFY(D::open(&dlg));
        // Esc with unsaved input closes without asking, and ResultCustomerID keeps what the caller
        // put there.
        D::type(QStringLiteral("C9{Esc}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.ResultModified());
        QCOMPARE(dlg.ResultCustomerID, QStringLiteral("untouched"));
        QVERIFY(d.messages.isEmpty());
    }

    void referenceNewCopiesEverythingButTheId()
    {
        D d;
        frmCustomer dlg;
        // ReferenceNew loads the record named by strCustomerID as a template and leaves the ID box
        // empty for a new key.
        dlg.Mode = QStringLiteral("ReferenceNew");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        QCOMPARE(text(&dlg, "txtCustomerID"), QString());
        QCOMPARE(text(&dlg, "txtCustomerNameKnj"), QStringLiteral("山田商店"));
        // The stored postcode 1234567 is split 3 + 4 across the two boxes.
        QCOMPARE(text(&dlg, "txtCustomerPostNumber1"), QStringLiteral("123"));
        QCOMPARE(text(&dlg, "txtCustomerPostNumber2"), QStringLiteral("4567"));
        QCOMPARE(text(&dlg, "txtCustomerNebikiRitsu"), QStringLiteral("10"));
        QCOMPARE(text(&dlg, "txtCustomerMemo"), QStringLiteral("一行目\n二行目"));
        // The billing block comes over too, with the closing-day list enabled because the box is
        // ticked.
        QVERIFY(dlg.findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->isChecked());
        QVERIFY(enabled(&dlg, "cmbShimeBi"));
        QCOMPARE(text(&dlg, "cmbShimeBi"), QStringLiteral("20日締め"));
        QCOMPARE(text(&dlg, "cmbSeikyushoForm"), QStringLiteral("標準"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));

        // Reusing A1 is refused and the dialog stays open; one BackSpace turns A1 into A2, which
        // saves and closes.
        D::type(QStringLiteral("A1{F12}"));
        QCOMPARE(d.texts().last(), QStringLiteral("この顧客は既に存在します。"));
        QVERIFY(dlg.isVisible());
        D::type(QStringLiteral("{BackSpace}2{F12}"));
        QVERIFY(!dlg.isVisible());
        // The copy keeps every field shown, including the CR LF memo and the billing values.
        QCOMPARE(row(QStringLiteral("A2"), {"顧客名漢字", "郵便番号", "月締め請求", "締め日", "請求書フォーム", "メモ"}),
                 QStringLiteral("顧客名漢字=山田商店;郵便番号=1234567;月締め請求=1;締め日=20日締め;請求書フォーム=標準;"
                                "メモ=一行目\r\n二行目"));
    }

    void copyNewShowsTheObject()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("CopyNew");
        // CopyNew shows CustomerObject as given, ID included, without reading the record from the
        // table.
        dlg.CustomerObject.setCustomerID(QStringLiteral("P5"));
        dlg.CustomerObject.setNameKnj(QStringLiteral("貼付"));
        dlg.CustomerObject.setShimeBi(QStringLiteral("99日締め"));
        QVERIFY(D::open(&dlg));
        QCOMPARE(text(&dlg, "txtCustomerID"), QStringLiteral("P5"));
        QCOMPARE(text(&dlg, "txtCustomerNameKnj"), QStringLiteral("貼付"));
        // A closing day that is not in the list shows as an empty choice.
        QCOMPARE(text(&dlg, "cmbShimeBi"), QString());
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(row(QStringLiteral("P5"), {"顧客名漢字"}), QStringLiteral("顧客名漢字=貼付"));
    }

    void selectableUpdateWalksKeyAndData()
    {
        D d;
        frmCustomer dlg;
        // SelectableUpdate opens in state Key: only the ID box takes input, and the data boxes and
        // cmdOK stay disabled until a record is loaded.
        dlg.Mode = QStringLiteral("SelectableUpdate");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("顧客修正"));
        QCOMPARE(text(&dlg, "cmdOK"), QStringLiteral("更新(F12)"));
        QCOMPARE(text(&dlg, "cmdEnd"), QStringLiteral("閉じる(ESC)"));
        QVERIFY(!enabled(&dlg, "txtCustomerNameKana"));
        QVERIFY(!enabled(&dlg, "cmdOK"));

        // State "Key": Enter with an empty box, an unknown ID; Down, End, F12 do nothing.
        D::type(QStringLiteral("{Enter}Z9{Enter}{Down}{End}{F12}"));
        // Both the empty ID and the unknown one are reported with the Critical icon, and the
        // dialog stays in Key with the focus on the ID box.
        QCOMPARE(d.texts(), (QStringList{"顧客IDを入力してください。", "この顧客IDは存在しません。"}));
        QCOMPARE(d.messages[0].icon, ui::Icon::Critical);
        QCOMPARE(d.messages[1].icon, ui::Icon::Critical);
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        QCOMPARE(dlg.inputState(), InputState::Key);

        D::type(QStringLiteral("{Home}"));
        for (int i = 0; i < 2; ++i)
            D::type(QStringLiteral("{BackSpace}"));
        // Lower-case a1 finds A1; loading switches to Data, locks the ID box and turns cmdEnd into
        // the clear button.
        D::type(QStringLiteral("a1{Enter}"));
        QCOMPARE(dlg.inputState(), InputState::Data);
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        QVERIFY(!enabled(&dlg, "txtCustomerID"));
        QCOMPARE(text(&dlg, "cmdEnd"), QStringLiteral("クリア(ESC)"));
        QCOMPARE(text(&dlg, "txtCustomerNameKnj"), QStringLiteral("山田商店"));
        // Up from the first field cannot reach the locked ID box; Home goes to かな.
        D::type(QStringLiteral("{Down}{Up}{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        D::type(QStringLiteral("{Down}{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));

        // Esc drops the changes and returns to "Key".
        D::type(QStringLiteral("x{Esc}"));
        QCOMPARE(dlg.inputState(), InputState::Key);
        QCOMPARE(text(&dlg, "txtCustomerID"), QString());
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        // The discarded x never reached the table; the kana is still the stored やまだ.
        QCOMPARE(row(QStringLiteral("A1"), {"顧客名かな"}), QStringLiteral("顧客名かな=やまだ"));

        // Load again, change and save: back to "Key" and an empty form.
        D::type(QStringLiteral("A1{F11}"));
        QCOMPARE(dlg.inputState(), InputState::Data);
        // Unticking the box before saving clears the closing day and invoice form that the record
        // held.
        dlg.findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->setChecked(false);
        // The typed kana replaces the loaded one rather than adding to it; End jumps to cmdOK.
        D::type(QStringLiteral("よしだ{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts().last(), QStringLiteral("顧客 A1 を更新しますか？"));
        QCOMPARE(row(QStringLiteral("A1"), {"顧客名かな", "顧客名漢字", "月締め請求", "締め日", "請求書フォーム"}),
                 QStringLiteral("顧客名かな=よしだ;顧客名漢字=山田商店;月締め請求=0;締め日=<null>;請求書フォーム=<null>"));
        QVERIFY(dlg.ResultModified());
        // After an update this mode goes back to Key with an empty form and stays open; Esc in Key
        // then closes it.
        QCOMPARE(dlg.inputState(), InputState::Key);
        QCOMPARE(text(&dlg, "txtCustomerNameKana"), QString());
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!dlg.isVisible());
    }

    void pickerChoiceFillsTheForm()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("SelectableUpdate");
        QVERIFY(D::open(&dlg));
        bool picked = false;
        // The callback runs when the next modal window opens, here the frmCustomerList picker that
        // F11 shows with an empty ID box; it picks A1 inside the picker.
        D::onNextModal([&picked](QWidget *modal) {
            auto *picker = qobject_cast<frmCustomerList *>(modal);
            QVERIFY(picker);
            D::type(QStringLiteral("A1{Enter}{F12}"));
            picked = true;
        });
        D::type(QStringLiteral("{F11}"));
        // picked proves the picker really opened; without it, a picker that never appeared would
        // go unnoticed.
        QVERIFY(picked);
        QVERIFY(D::open(&dlg));
        // The choice loads the whole record into the form in state Data, as the department and
        // invoice form show.
        QCOMPARE(dlg.inputState(), InputState::Data);
        QCOMPARE(text(&dlg, "txtCustomerID"), QStringLiteral("A1"));
        QCOMPARE(text(&dlg, "txtCustomerBumon"), QStringLiteral("営業部"));
        QCOMPARE(text(&dlg, "cmbSeikyushoForm"), QStringLiteral("標準"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
    }

    void selectedUpdateKeepsTheKey()
    {
        D d;
        frmCustomer dlg;
        // SelectedUpdate opens straight on the record named by strCustomerID, with its ID box
        // locked.
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        QVERIFY(!enabled(&dlg, "txtCustomerID"));
        QCOMPARE(text(&dlg, "txtCustomerID"), QStringLiteral("A1"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        QCOMPARE(text(&dlg, "cmdEnd"), QStringLiteral("閉じる(ESC)"));
        // Home leads back to the kana box, never to the locked ID.
        D::type(QStringLiteral("{Down}{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        // Down reaches the kanji box, whose text is replaced by the typing; this mode closes after
        // the save.
        D::type(QStringLiteral("{Down}山田本店{F12}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.ResultModified());
        // Fields not touched, such as the postcode and closing day, are written back unchanged.
        QCOMPARE(row(QStringLiteral("A1"), {"顧客名漢字", "郵便番号", "締め日"}),
                 QStringLiteral("顧客名漢字=山田本店;郵便番号=1234567;締め日=20日締め"));
    }

    void selectedUpdatePicksDetailsButNotTheId()
    {
        // A second record to pick from; its billing box is left unticked.
        Customer other;
        other.setCustomerID(QStringLiteral("B7"));
        other.setNameKnj(QStringLiteral("別商事"));
        other.setPostNumber(QStringLiteral("7654321"));
        QVERIFY(other.Apply());
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmCustomerList *>(modal));
            // Choosing B7 in the picker copies its details, but not its key, into the open A1
            // form.
            D::type(QStringLiteral("B7{Enter}{Enter}"));
        });
        D::type(QStringLiteral("{F11}"));
        QVERIFY(D::open(&dlg));
        QCOMPARE(text(&dlg, "txtCustomerID"), QStringLiteral("A1"));
        // B7's postcode 7654321 splits into 765 and 4321, and its unticked billing block clears
        // A1's closing day.
        QCOMPARE(text(&dlg, "txtCustomerNameKnj"), QStringLiteral("別商事"));
        QCOMPARE(text(&dlg, "txtCustomerPostNumber2"), QStringLiteral("4321"));
        QVERIFY(!dlg.findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->isChecked());
        QCOMPARE(text(&dlg, "cmbShimeBi"), QString());
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!dlg.isVisible());
        // The update goes to A1, which now holds B7's details.
        QCOMPARE(row(QStringLiteral("A1"), {"顧客名漢字", "郵便番号", "月締め請求"}),
                 QStringLiteral("顧客名漢字=別商事;郵便番号=7654321;月締め請求=0"));
    }

    void pastedCustomerStartsWithoutAnId()
    {
        D d;
        frmCustomer dlg;
        // CopyNew with no ID in the object puts the focus on the empty ID box, and saving is
        // refused until one is typed.
        dlg.Mode = QStringLiteral("CopyNew");
        dlg.CustomerObject.setNameKnj(QStringLiteral("貼付"));
        QVERIFY(D::open(&dlg));
        QCOMPARE(text(&dlg, "txtCustomerID"), QString());
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerID"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("顧客IDを入力してください。")});
        D::type(QStringLiteral("p6{F12}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.ResultModified());
        QCOMPARE(row(QStringLiteral("P6"), {"顧客名漢字"}), QStringLiteral("顧客名漢字=貼付"));
    }

    void recordGoneAtSaveIsNamed()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        // The record is deleted after it was loaded, so the update finds nothing to change.
        connection().exec(QStringLiteral("DELETE FROM 顧客テーブル;"));
        D::type(QStringLiteral("{F12}"));
        // The confirmation is asked first; only then is the missing row reported with the Critical
        // icon, and the form stays open.
        QCOMPARE(d.texts(), (QStringList{"顧客 A1 を更新しますか？", "この顧客IDは存在しません。"}));
        QCOMPARE(d.messages.last().icon, ui::Icon::Critical);
        QVERIFY(dlg.isVisible());
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        // No row is inserted in its place.
        QCOMPARE(count(), 0);
    }

    void databaseFailureKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("when");
        QTest::newRow("opening") << "SelectedUpdate" << "opening";
        QTest::newRow("id lookup") << "SelectableUpdate" << "lookup";
        QTest::newRow("save") << "New" << "save";
    }
    void databaseFailureKeepsTheDialog()
    {
        QFETCH(QString, mode);
        QFETCH(QString, when);
        // Renaming the table makes every statement on 顧客テーブル fail, at the point each case chooses.
        const auto breakTable = [] { connection().exec(QStringLiteral("ALTER TABLE 顧客テーブル RENAME TO 顧客退避;")); };
        D d;
        frmCustomer dlg;
        dlg.Mode = mode;
        dlg.strCustomerID = QStringLiteral("A1");
        if (when == QLatin1String("opening"))
            breakTable();
        QVERIFY(D::open(&dlg));
        if (when == QLatin1String("lookup")) {
            D::type(QStringLiteral("A1"));
            breakTable();
            D::type(QStringLiteral("{Enter}"));
        } else if (when == QLatin1String("save")) {
            D::type(QStringLiteral("N1{Enter}しんき"));
            breakTable();
            D::type(QStringLiteral("{F12}"));
        }
        // The table is restored before any check, so row() and the retried save can use it.
        connection().exec(QStringLiteral("ALTER TABLE 顧客退避 RENAME TO 顧客テーブル;"));
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.ResultModified());
        // The error text names the table and uses the Exclamation icon; the dialog stays open
        // without reporting a change.
        QVERIFY(d.messages.last().text.contains(QStringLiteral("顧客テーブル")));
        QCOMPARE(d.messages.last().icon, ui::Icon::Exclamation);
        if (when == QLatin1String("opening")) {
            // A failed load on opening leaves the ID box locked.
            QVERIFY(!enabled(&dlg, "txtCustomerID"));
        } else if (when == QLatin1String("lookup")) {
            // A failed lookup stays in Key with the typed ID kept.
            QCOMPARE(dlg.inputState(), InputState::Key);
            QCOMPARE(text(&dlg, "txtCustomerID"), QStringLiteral("A1"));
        } else {
            QCOMPARE(text(&dlg, "txtCustomerID"), QStringLiteral("N1"));
            QCOMPARE(text(&dlg, "txtCustomerNameKana"), QStringLiteral("しんき"));
            // The same save goes through once the table is back.
            D::type(QStringLiteral("{F12}"));
            QVERIFY(dlg.ResultModified());
            QCOMPARE(row(QStringLiteral("N1"), {"顧客名かな"}), QStringLiteral("顧客名かな=しんき"));
        }
    }

    // With the input method on, the ID, postcode, telephone and rate come
    // full-width, as keys or as commits; the record stores them half-width.
    void fullWidthTypingIsStoredHalfWidth_data() { D::addEntryRoutes(); }

    void fullWidthTypingIsStoredHalfWidth()
    {
        // D::addEntryRoutes supplies this column; every row types the same input and expects the
        // same stored record.
        QFETCH(bool, commits);
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        // Full-width ｂ－２＠ is stored as B-2@: converted to half-width and upper-cased, with the @
        // kept in the ID.
        D::enter(QStringLiteral("ｂ－２＠"), commits);
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNameKana"));
        D::type(QStringLiteral("{Enter}"));
        // The kanji name has no half-width form and is stored as typed.
        D::enter(QStringLiteral("鈴木"), commits);
        D::type(QStringLiteral("{Down}{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerPostNumber1"));
        D::enter(QStringLiteral("９８７"), commits);
        D::type(QStringLiteral("{Right}"));
        D::enter(QStringLiteral("６５４３"), commits);
        // Enter from the second postcode box, then from both address boxes, lands on the
        // telephone.
        D::type(QStringLiteral("{Enter}{Enter}{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerTelephone"));
        D::enter(QStringLiteral("０６－１２３４"), commits);
        D::type(QStringLiteral("{Enter}"));
        D::enter(QStringLiteral("０６－９９"), commits);
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerNebikiRitsu"));
        D::enter(QStringLiteral("１５"), commits);
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("顧客 B-2@ を登録しますか？")});
        QCOMPARE(row(QStringLiteral("B-2@"), {"顧客名漢字", "郵便番号", "電話番号", "FAX番号", "値引率"}),
                 QStringLiteral("顧客名漢字=鈴木;郵便番号=9876543;電話番号=06-1234;FAX番号=06-99;値引率=15"));
        D::type(QStringLiteral("{Esc}"));
    }

    void shortPostcodeIsSavedUnchanged()
    {
        // A five-digit postcode, shorter than the 3 + 4 the boxes take.
        connection().exec(QStringLiteral("UPDATE 顧客テーブル SET 郵便番号 = '12345';"));
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        // It is split as 123 and 45, and saved back as 12345 with nothing padded.
        QCOMPARE(text(&dlg, "txtCustomerPostNumber1"), QStringLiteral("123"));
        QCOMPARE(text(&dlg, "txtCustomerPostNumber2"), QStringLiteral("45"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(row(QStringLiteral("A1"), {"郵便番号"}), QStringLiteral("郵便番号=12345"));
    }

    void memoLeavesFromItsFirstAndLastLines()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        auto *memo = dlg.findChild<QPlainTextEdit *>(QStringLiteral("txtCustomerMemo"));
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        // With the caret on the memo's second line, the first Up stays inside; the second, from
        // the first line, leaves for the telephone box rather than the rate box just before the
        // memo in the tab order.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerMemo"));
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerTelephone"));
        memo->setFocus();
        memo->moveCursor(QTextCursor::Start);
        // From the first line, the first Down moves to the second line, and the next leaves
        // straight to cmdOK, past the billing block.
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtCustomerMemo"));
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
    }

    void arrowsOnTheBillingBlockAndButtonsStay_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        // Three controls times four arrow keys give twelve rows, named like "cmdOK Up".
        for (const char *control : {"chkTsukiSeikyu", "cmdOK", "cmdEnd"}) {
            for (const char *name : {"Up", "Down", "Right", "Left"})
                QTest::addRow("%s %s", control, name) << control << QStringLiteral("{%1}").arg(QLatin1String(name));
        }
    }
    void arrowsOnTheBillingBlockAndButtonsStay()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        dlg.findChild<QWidget *>(control)->setFocus();
        D::type(key);
        QCOMPARE(D::focusName(), control);
        // The key neither moves the focus nor raises any message.
        QVERIFY(d.messages.isEmpty());
    }

    void tabChainFollowsTheEntryOrder_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("withId");
        QTest::newRow("New") << "New" << true;
        QTest::newRow("SelectedUpdate") << "SelectedUpdate" << false;
    }
    void tabChainFollowsTheEntryOrder()
    {
        QFETCH(QString, mode);
        QFETCH(bool, withId);
        D d;
        frmCustomer dlg;
        dlg.Mode = mode;
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        // The lists are enabled so that they take the focus too.
        dlg.findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->setChecked(true);
        QStringList expected = {"txtCustomerNameKana",    "txtCustomerNameKnj",  "txtCustomerBumon",
                                "txtCustomerPostNumber1", "txtCustomerPostNumber2", "txtCustomerAddress1",
                                "txtCustomerAddress2",    "txtCustomerTelephone", "txtCustomerFax",
                                "txtCustomerNebikiRitsu", "txtCustomerMemo",     "chkTsukiSeikyu",
                                "cmbShimeBi",             "cmbSeikyushoForm",    "cmdOK",
                                "cmdEnd"};
        // Only New lets the focus enter the ID box; in SelectedUpdate it is locked, so the chain
        // starts at the kana box.
        if (withId)
            expected.prepend(QStringLiteral("txtCustomerID"));
        // The first name is repeated at the end to check that Tab wraps around after cmdEnd; New
        // walks 18 stops, SelectedUpdate 17.
        expected << expected.first();
        QCOMPARE(D::tabWalk(int(expected.size())), expected);
    }

    void rateTextAtSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // An emptied rate box is saved as 0, neither as NULL nor refused.
        QTest::newRow("emptied counts as 0") << "" << "値引率=0";
        // There is no upper limit at 100: 150 is stored as typed.
        QTest::newRow("over a hundred kept") << "150" << "値引率=150";
    }
    void rateTextAtSave()
    {
        QFETCH(QString, typed);
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strCustomerID = QStringLiteral("A1");
        QVERIFY(D::open(&dlg));
        dlg.findChild<QWidget *>(QStringLiteral("txtCustomerNebikiRitsu"))->setFocus();
        // The expected 値引率=0 shows that this one BackSpace clears both digits of the loaded 10.
        D::type(QStringLiteral("{BackSpace}"));
        D::type(typed);
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!dlg.isVisible());
        QTEST(row(QStringLiteral("A1"), {"値引率"}), "stored");
    }

    void memoTakes254Characters()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        auto *memo = dlg.findChild<QPlainTextEdit *>(QStringLiteral("txtCustomerMemo"));
        memo->setFocus();
        D::type(QString(250, QLatin1Char('x')));
        // The memo counts a line break as two characters, as it is stored, so only "ab" of "abcd"
        // fits; the editor itself holds a bare line feed.
        D::type(QStringLiteral("{Enter}abcd"));
        // 250 + CR LF + 2 = 254.
        QCOMPARE(memo->toPlainText(), QString(250, QLatin1Char('x')) + QStringLiteral("\nab"));
    }

    void listsOfTheBillingBlock()
    {
        D d;
        frmCustomer dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        auto *forms = dlg.findChild<QComboBox *>(QStringLiteral("cmbSeikyushoForm"));
        QStringList entries;
        for (int i = 0; i < forms->count(); ++i)
            entries << forms->itemText(i);
        // An empty choice comes first, then the report files from initTestCase without their
        // extension; メモ.txt is not offered.
        QCOMPARE(entries, (QStringList{"", "A請求", "標準"}));
        auto *days = dlg.findChild<QComboBox *>(QStringLiteral("cmbShimeBi"));
        // Eight closing days, ending with 月末締め.
        QCOMPARE(days->count(), 8);
        QCOMPARE(days->itemText(7), QStringLiteral("月末締め"));
        // The closing-day list starts disabled in New and is enabled by ticking the billing box,
        // along with the form list.
        QVERIFY(!days->isEnabled());
        dlg.findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->setChecked(true);
        QVERIFY(days->isEnabled());
        QVERIFY(forms->isEnabled());
    }
};

QVX_TEST_MAIN(tst_frmCustomer)
#include "tst_frmcustomer.moc"
