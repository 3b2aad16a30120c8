/*
 * Tests the product editor frmShohin in its New, NewReturn, SelectedUpdate and SelectableUpdate
 * modes, driving it with DialogDriver keystrokes. init empties the product table and stores
 * product P1 before every test, so each test starts from exactly that one row. stored() reads a
 * column back from the table to check what a save wrote. The checks cover focus movement between
 * boxes, the price box's display (thousands separators when not being edited, the bare number
 * while focused), width and case normalisation of typed IDs, confirmation and error messages, and
 * the stored values.
 */
#include "DialogDriver.h"
#include "TestSupport.h"
#include "core/Globals.h"
#include "core/controls/ucTextInput.h"
#include "masters/frmShohin.h"
#include "masters/frmShohinList.h"
#include "model/Shohin.h"
#include "TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using D = DialogDriver;

class tst_frmShohin : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;

    // Returns the text the driver reports as shown in the named widget.
    static QString text(QWidget *dlg, const char *name) { return D::shown(dlg, name); }
    static QVariant stored(const QString &id, const QString &column)
    {
        db::Statement st = connection().prepare(QStringLiteral("SELECT * FROM 商品テーブル WHERE 商品ID = ?;"));
        st.bind(1, id);
        // A missing row gives the marker text instead of an empty value, so a check against an
        // expected number or text fails.
        return st.step() ? st.value(column) : QVariant(QStringLiteral("<no row>"));
    }

private slots:
    // Opened once. init, which runs before each test, resets the product table.
    void initTestCase() { m_folder.open(); }

    void init()
    {
        connection().exec(QStringLiteral("DELETE FROM 商品テーブル;"));
        Shohin s;
        s.setShohinID(QStringLiteral("P1"));
        s.setNumber(QStringLiteral("X-100"));
        s.setName(QStringLiteral("ボルト"));
        s.setMaker(QStringLiteral("山田製作所"));
        // A price with five decimals, more than the price box lets a user type.
        // storedPriceShowsAndIsKept and pickedProductFillsAllButTheId rely on it being saved
        // unchanged.
        s.setTanka(1.23456);
        s.setTanni(QStringLiteral("本"));
        QVERIFY(s.Apply());
    }

    void newModeTakesAFormattedPrice()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("新規商品"));
        const QStringList clipped = D::clippedTexts(&dlg);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        // A new product's price box starts at 0.
        QCOMPARE(text(&dlg, "txtShohinTanka"), QStringLiteral("0"));
        // The lowercase p2 is saved as P2, and Enter in the ID box moves to the part number box.
        D::type(QStringLiteral("p2{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinNumber"));
        // From the name box, two Downs pass the maker box and reach the price.
        D::type(QStringLiteral("N-1{Enter}ナット{Down}{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinTanka"));
        D::type(QStringLiteral("1200.5{Enter}"));
        // Leaving the price box formats 1200.5 with a separator. Focus is then on the unit box,
        // which takes the next typing.
        QCOMPARE(text(&dlg, "txtShohinTanka"), QStringLiteral("1,200.5"));
        D::type(QStringLiteral("kilogram1234"));
        // The unit box keeps only the first eleven of the twelve typed characters.
        QCOMPARE(text(&dlg, "txtShohinTanni"), QStringLiteral("kilogram123"));
        D::type(QStringLiteral("{Up}"));
        // Back in the price box, the separator is removed again for editing.
        QCOMPARE(text(&dlg, "txtShohinTanka"), QStringLiteral("1200.5"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("商品 P2 を登録しますか？")});
        QCOMPARE(stored(QStringLiteral("P2"), QStringLiteral("単価")).toDouble(), 1200.5);
        QCOMPARE(stored(QStringLiteral("P2"), QStringLiteral("品名")).toString(), QStringLiteral("ナット"));
        QCOMPARE(stored(QStringLiteral("P2"), QStringLiteral("単位")).toString(), QStringLiteral("kilogram123"));
        // In New mode, a confirmed save keeps the dialog open, returns focus to the ID box and
        // resets the price box to 0.
        QVERIFY(dlg.isVisible());
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinID"));
        QCOMPARE(text(&dlg, "txtShohinTanka"), QStringLiteral("0"));
    }

    // The ID and the price typed full-width, as keys or as the input
    // method's commits, are stored half-width.
    void fullWidthTypingIsStoredHalfWidth_data() { D::addEntryRoutes(); }

    void fullWidthTypingIsStoredHalfWidth()
    {
        QFETCH(bool, commits);
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        D::enter(QStringLiteral("ｐ００１"), commits);
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinNumber"));
        D::type(QStringLiteral("{Enter}{Down}{Down}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinTanka"));
        D::enter(QStringLiteral("１２００．５"), commits);
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(text(&dlg, "txtShohinTanka"), QStringLiteral("1,200.5"));
        D::type(QStringLiteral("{F12}"));
        // The full-width ｐ００１ becomes P001, and the full-width price becomes the number 1200.5.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("商品 P001 を登録しますか？")});
        QCOMPARE(stored(QStringLiteral("P001"), QStringLiteral("単価")).toDouble(), 1200.5);
    }

    void emptyIdIsRefusedCritically()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        // Enter on an empty ID, then F12: the save is refused with a critical message, and focus
        // stays on the ID box.
        D::type(QStringLiteral("{Enter}{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("商品IDを入力してください。")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Critical);
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinID"));
    }

    void storedPriceShowsAndIsKept_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("walk");
        QTest::addColumn<double>("expected");
        // The stored price is shown in full, also where it has more
        // decimals or integer digits than can be typed; an unedited price is
        // saved as it was stored.
        QTest::newRow("four decimals untouched") << 1.23456 << "1.23456" << "" << false << 1.23456;
        QTest::newRow("four decimals walked through") << 1.23456 << "1.23456" << "" << true << 1.23456;
        QTest::newRow("pasted price walked through") << 1234.5678 << "1,234.5678" << "" << true << 1234.5678;
        QTest::newRow("negative pasted price") << -1234.5678 << "-1,234.5678" << "" << true << -1234.5678;
        QTest::newRow("four decimals edited") << 1.23456 << "1.23456" << "5" << false << 5.0;
        // A lone minus sign leaves no number in the box, and the save stores 0.
        QTest::newRow("box emptied counts as 0") << 1.23456 << "1.23456" << "-" << false << 0.0;
        // More integer digits than can be typed (the box takes nine characters) are still shown in
        // full with separators.
        QTest::newRow("thirteen integer digits") << 1234567890123.0 << "1,234,567,890,123" << "" << false
                                                 << 1234567890123.0;
        // Shown with every digit and separator rather than in exponent form.
        QTest::newRow("sixteen integer digits") << 2.5e15 << "2,500,000,000,000,000" << "" << true << 2.5e15;
        QTest::newRow("tiny fraction") << 1e-5 << "0.00001" << "" << true << 1e-5;
        QTest::newRow("showable walked through") << 1200.5 << "1,200.5" << "" << true << 1200.5;
        QTest::newRow("twelve integer digits") << 123456789012.0 << "123,456,789,012" << "" << false
                                               << 123456789012.0;
    }
    void storedPriceShowsAndIsKept()
    {
        QFETCH(double, price);
        QFETCH(QString, typed);
        QFETCH(bool, walk);
        // The update has no WHERE clause, but after init P1 is the only row.
        db::Statement st = connection().prepare(QStringLiteral("UPDATE 商品テーブル SET 単価 = ?;"));
        st.bind(1, price);
        st.step();
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("SelectedUpdate");
        dlg.strShohinID = QStringLiteral("P1");
        // SelectedUpdate opens directly on P1, with focus on the part number box since the ID is
        // fixed.
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinNumber"));
        QCOMPARE(text(&dlg, "txtShohinName"), QStringLiteral("ボルト"));
        // QTEST reads the shown column itself. The QFETCH that follows is needed only for the walk
        // checks.
        QTEST(text(&dlg, "txtShohinTanka"), "shown");
        QFETCH(QString, shown);
        if (walk) {
            // Three Enters go from part number through name and maker to the price box.
            for (int i = 0; i < 3; ++i)
                D::type(QStringLiteral("{Enter}"));
            // While it is edited the box holds the bare number.
            QCOMPARE(D::focusName(), QStringLiteral("txtShohinTanka"));
            QCOMPARE(text(&dlg, "txtShohinTanka"), QString(shown).remove(QLatin1Char(',')));
            // Two more Enters go on through the unit box to the memo. The price then shows in its
            // formatted form again.
            for (int i = 0; i < 2; ++i)
                D::type(QStringLiteral("{Enter}"));
            QCOMPARE(D::focusName(), QStringLiteral("txtShohinMemo"));
            QCOMPARE(text(&dlg, "txtShohinTanka"), shown);
        }
        if (!typed.isEmpty()) {
            dlg.findChild<QWidget *>(QStringLiteral("txtShohinTanka"))->setFocus();
            D::type(typed);
        }
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("商品 P1 を更新しますか？")});
        // In an update mode, a confirmed save closes the dialog.
        QVERIFY(!dlg.isVisible());
        QTEST(stored(QStringLiteral("P1"), QStringLiteral("単価")).toDouble(), "expected");
    }

    void keysOfTheButtonsAndHome()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("SelectableUpdate");
        QVERIFY(D::open(&dlg));
        auto *end = dlg.findChild<QPushButton *>(QStringLiteral("cmdEnd"));
        end->setFocus();
        // While no record is loaded, Up and F12 on cmdEnd do nothing and raise no message.
        D::type(QStringLiteral("{Up}{F12}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdEnd"));
        QVERIFY(d.messages.isEmpty());
        // Home reaches the ID box, and loading P1 switches to the data state, where the end button
        // becomes a clear button.
        D::type(QStringLiteral("{Home}P1{Enter}"));
        QCOMPARE(dlg.inputState(), InputState::Data);
        QCOMPARE(text(&dlg, "cmdEnd"), QStringLiteral("クリア(ESC)"));
        end->setFocus();
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinTanni"));
        // In the data state, Home goes to the name box instead of the ID box.
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinName"));
        // The first Esc clears the record back to the key state. The second Esc closes the dialog
        // with nothing modified.
        D::type(QStringLiteral("{Esc}"));
        QCOMPARE(dlg.inputState(), InputState::Key);
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinID"));
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.ResultModified());
    }

    void priceBoxLimitsAndInputMethods()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        auto *tanka = dlg.findChild<ucTextInput *>(QStringLiteral("txtShohinTanka"));
        tanka->setFocus();
        // The price box accepts at most nine characters, so the tenth digit is dropped.
        D::type(QStringLiteral("1234567890"));
        QCOMPARE(tanka->TextBox()->text(), QStringLiteral("123456789"));
        // Part numbers start in plain letters; names in the input method.
        auto hints = [&dlg](const char *name) {
            return dlg.findChild<ucTextInput *>(QLatin1String(name))->TextBox()->inputMethodHints();
        };
        QVERIFY(hints("txtShohinNumber") & Qt::ImhPreferLatin);
        QVERIFY(!(hints("txtShohinName") & Qt::ImhPreferLatin));
        QVERIFY(!(hints("txtShohinMaker") & Qt::ImhPreferLatin));
        // The buttons' Up reaches 単位 in a new mode too.
        D::type(QStringLiteral("{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinTanni"));
        dlg.findChild<QWidget *>(QStringLiteral("cmdEnd"))->setFocus();
        // From cmdEnd, Down, Right and Left all leave focus where it is, while Up reaches the unit
        // box.
        D::type(QStringLiteral("{Down}{Right}{Left}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdEnd"));
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinTanni"));
    }

    void newReturnHandsBackTheId()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("NewReturn");
        QVERIFY(D::open(&dlg));
        // The lowercase ID is returned uppercased as P-100.
        D::type(QStringLiteral("p-100"));
        // Enter presses the focused save button.
        D::type(QStringLiteral("{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        // In NewReturn mode, saving closes the dialog, and the ID comes back through
        // ResutltShohinID with ResultModified set.
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.ResutltShohinID, QStringLiteral("P-100"));
        QVERIFY(dlg.ResultModified());
    }

    void recordGoneAtSaveIsNamed()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("SelectableUpdate");
        QVERIFY(D::open(&dlg));
        D::type(QStringLiteral("P1{Enter}"));
        // The record is removed after it was loaded, so the save must find it gone.
        connection().exec(QStringLiteral("DELETE FROM 商品テーブル;"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), (QStringList{"商品 P1 を更新しますか？", "この商品IDは存在しません。"}));
        QCOMPARE(d.messages.last().icon, ui::Icon::Critical);
        QCOMPARE(dlg.inputState(), InputState::Data);
        QCOMPARE(D::focusName(), QStringLiteral("txtShohinNumber"));
        // The refused update does not insert the row again, and the dialog keeps the loaded data
        // with focus on the part number box.
        QCOMPARE(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 商品テーブル;")).toInt(), 0);
    }

    void pickedProductFillsAllButTheId()
    {
        D d;
        frmShohin dlg;
        dlg.Mode = QStringLiteral("New");
        QVERIFY(D::open(&dlg));
        D::type(QStringLiteral("P9"));
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmShohinList *>(modal));
            // The first Enter searches the picker's list, and the second chooses its only product,
            // P1.
            D::type(QStringLiteral("{Enter}{Enter}"));
        });
        D::type(QStringLiteral("{F11}"));
        QVERIFY(D::open(&dlg));
        // Choosing a product copies its fields but keeps the ID already typed.
        QCOMPARE(text(&dlg, "txtShohinID"), QStringLiteral("P9"));
        QCOMPARE(text(&dlg, "txtShohinMaker"), QStringLiteral("山田製作所"));
        D::type(QStringLiteral("{F12}"));
        // The copied price keeps all five decimals when the new product is saved.
        QCOMPARE(stored(QStringLiteral("P9"), QStringLiteral("単価")).toDouble(), 1.23456);
    }
};

QVX_TEST_MAIN(tst_frmShohin)
#include "tst_frmshohin.moc"
