/*
 * Drives the name-entry dialog through QtTest. Each slot builds its own frmNameInput, gives it a
 * title and sometimes an original name, and shows it active. It then acts on the dialog with keys,
 * clicks or exec() and checks the caption, the focus, OK() and ResultString(). A MessageLog in
 * scope records every message box the dialog raises, so a refused name is checked by its text,
 * icon and title. Data-driven slots pair a _data function that adds rows with a test function that
 * QFETCHes them by column name.
 */
#include "KeyTyping.h"
#include "MessageLog.h"

#include "core/controls/ucJaInput.h"
#include "core/dialogs/frmNameInput.h"
#include "TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using ui::Icon;

class TestFrmNameInput : public QObject {
    Q_OBJECT
private slots:
    void captionAndPromptBuiltFromTitle();
    void originalNameFillsBox_data();
    void originalNameFillsBox();
    void confirmingChecksName_data();
    void confirmingChecksName();
    void cancelPathsLeaveNoResult_data();
    void cancelPathsLeaveNoResult();
    void keysMoveBetweenControls();
    void execReturnsTypedName();

};

// The title is the only input to the caption and the prompt: "フォーム" gives the caption "フォーム名入力"
// and the prompt "フォーム名を入力してください。".
void TestFrmNameInput::captionAndPromptBuiltFromTitle()
{
    frmNameInput d;
    d.setTitle("フォーム");
    QVERIFY(showActive(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("フォーム名入力"));
    QCOMPARE(d.lblPrompt->text(), QStringLiteral("フォーム名を入力してください。"));
    QCOMPARE(d.cmdOK->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(d.cmdCancel->text(), QStringLiteral("ｷｬﾝｾﾙ(ESC)"));
    QCOMPARE(d.txtString->MaxLength(), 50);
    // The dialog opens with the keyboard in the text box of its ucJaInput, not on a button.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.txtString->TextBox()));
    // Before anything is confirmed OK() is false, so a caller that only shows the dialog gets no
    // name.
    QVERIFY(!d.OK());
}

void TestFrmNameInput::originalNameFillsBox_data()
{
    QTest::addColumn<QString>("original");
    // A null original name must leave the box empty rather than holding stale text.
    QTest::newRow("none") << QString();
    QTest::newRow("current name") << QStringLiteral("月末締め");
}

void TestFrmNameInput::originalNameFillsBox()
{
    QFETCH(QString, original);
    frmNameInput d;
    d.setTitle("フィルター");
    d.setOriginalName(original);
    QVERIFY(showActive(&d));
    QCOMPARE(d.txtString->TextBox()->text(), original);
}

void TestFrmNameInput::confirmingChecksName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    // Every refused-character row expects this one message, whichever character triggered it.
    const QString bad = QStringLiteral("フォーム名には次の文字は使えません。\r\n\t\\/:*?<>|");
    QTest::newRow("plain") << "月次" << true << "月次" << "月次" << QString() << 0;
    // Blanks at both ends are trimmed, and the trimmed name is written back into the box as well
    // as into the result. The blank between the two words is kept.
    QTest::newRow("blanks around") << "  月次 帳票  " << true << "月次 帳票" << "月次 帳票" << QString() << 0;
    // A name of blanks alone is refused as empty, with the Critical icon, and here the box keeps
    // its three blanks.
    QTest::newRow("blanks only") << "   " << false << "" << "   " << QStringLiteral("名前を入力してください。") << int(Icon::Critical);
    QTest::newRow("empty") << "" << false << "" << "" << QStringLiteral("名前を入力してください。") << int(Icon::Critical);
    // " a/b " shows "a/b" in the box afterwards, so trimming happens before the character check
    // even when the check then refuses the name.
    QTest::newRow("slash") << " a/b " << false << "" << "a/b" << bad << int(Icon::Exclamation);
    QTest::newRow("backslash") << "a\\b" << false << "" << "a\\b" << bad << int(Icon::Exclamation);
    QTest::newRow("each refused character") << "x:*?<>|" << false << "" << "x:*?<>|" << bad << int(Icon::Exclamation);
    const QString hidden = QStringLiteral("フォーム名の先頭に「.」は使えません。");
    QTest::newRow("leading dot") << ".隠しフォーム" << false << "" << ".隠しフォーム" << hidden << int(Icon::Exclamation);
    // The leading-dot rule looks at the trimmed name: "  .x" becomes ".x" and is refused.
    QTest::newRow("leading dot after blanks") << "  .x" << false << "" << ".x" << hidden << int(Icon::Exclamation);
    QTest::newRow("dot") << "." << false << "" << "." << hidden << int(Icon::Exclamation);
    // Only a dot in first place is refused; "v1.2" is accepted unchanged.
    QTest::newRow("dot inside") << "v1.2" << true << "v1.2" << "v1.2" << QString() << 0;
}

void TestFrmNameInput::confirmingChecksName()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    QFETCH(QString, boxAfter);
    QFETCH(QString, message);
    QFETCH(int, icon);
    MessageLog log;
    frmNameInput d;
    d.setTitle("フォーム");
    QVERIFY(showActive(&d));
    // Return in the box only moves the focus to OK, as the next check asserts. The second Return,
    // on the button, is what confirms.
    keynotation::type(typed, d.txtString->TextBox());
    QTest::keyClick(d.txtString->TextBox(), Qt::Key_Return); // to the OK button
    QCOMPARE(QApplication::focusWidget(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Return);
    QCOMPARE(d.OK(), ok);
    QCOMPARE(d.ResultString(), result);
    // The dialog hides itself only on an accepted name. A refused name leaves it open for another
    // try.
    QCOMPARE(d.isVisible(), !ok);
    QCOMPARE(d.txtString->TextBox()->text(), boxAfter);
    if (message.isEmpty()) {
        QVERIFY(log.shown.isEmpty());
    } else {
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(int(log.shown[0].icon), icon);
        // Refusal messages carry an empty title.
        QVERIFY(log.shown[0].title.isEmpty());
    }
}

void TestFrmNameInput::cancelPathsLeaveNoResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("esc in box") << "escBox";
    QTest::newRow("esc on ok") << "escOK";
    QTest::newRow("enter on cancel") << "enterCancel";
    // The five ways out: Escape in the box, Escape on OK, Return on Cancel, a click on Cancel, and
    // closing the window.
    QTest::newRow("click cancel") << "clickCancel";
    QTest::newRow("window closed") << "close";
}

void TestFrmNameInput::cancelPathsLeaveNoResult()
{
    QFETCH(QString, how);
    frmNameInput d;
    d.setTitle("フィルター");
    // An original name is set so the test shows that cancelling does not hand it back as the
    // result.
    d.setOriginalName("旧名");
    QVERIFY(showActive(&d));
    if (how == "escBox") {
        QTest::keyClick(d.txtString->TextBox(), Qt::Key_Escape);
    } else if (how == "escOK") {
        d.cmdOK->setFocus();
        QTest::keyClick(d.cmdOK, Qt::Key_Escape);
    } else if (how == "enterCancel") {
        d.cmdCancel->setFocus();
        QTest::keyClick(d.cmdCancel, Qt::Key_Return);
    } else if (how == "clickCancel") {
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    } else {
        d.close();
    }
    QVERIFY(!d.isVisible());
    // Every way out ends with Rejected, OK() false and an empty ResultString(), even though the
    // box still held "旧名".
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.OK());
    QCOMPARE(d.ResultString(), QString());
}

void TestFrmNameInput::keysMoveBetweenControls()
{
    frmNameInput d;
    d.setTitle("フォーム");
    d.setOriginalName("abc");
    QVERIFY(showActive(&d));
    QWidget *box = d.txtString->TextBox();
    auto focus = [] { return QApplication::focusWidget(); };

    // Up and Down move between the box and the button row, and Left and Right move along the row.
    // A key with no control in its direction leaves the focus where it was.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(focus(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Down); // nothing below
    QCOMPARE(focus(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Left); // nothing to the left
    QCOMPARE(focus(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Right);
    QCOMPARE(focus(), d.cmdCancel);
    QTest::keyClick(d.cmdCancel, Qt::Key_Right);
    QCOMPARE(focus(), d.cmdCancel);
    QTest::keyClick(d.cmdCancel, Qt::Key_Left);
    QCOMPARE(focus(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Up);
    QCOMPARE(focus(), box);
    // End jumps from the box to OK and Home jumps back. Inside the box, Home keeps its editing
    // meaning, as tested below.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(focus(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Home);
    QCOMPARE(focus(), box);
    // In the box Right and Left only move the caret.
    d.txtString->setSelStart(3);
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(focus(), box);
    d.txtString->setSelStart(0);
    QTest::keyClick(box, Qt::Key_Left);
    QCOMPARE(focus(), box);
    // Home in the box is the box's own: the caret goes to the start.
    d.txtString->setSelStart(2);
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(focus(), box);
    QCOMPARE(d.txtString->SelStart(), 0);
    // None of the navigation keys closes the dialog.
    QVERIFY(d.isVisible());
}

void TestFrmNameInput::execReturnsTypedName()
{
    frmNameInput d;
    d.setTitle("フィルター");
    // exec() blocks in its own event loop, so the typing and the click are queued with a
    // zero-delay timer. They then run inside that loop, once the dialog is shown.
    QTimer::singleShot(0, &d, [&d] {
        keynotation::type(QStringLiteral("得意先 A"), d.txtString->TextBox());
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // A click on OK with a valid name ends exec() with Accepted. The blank inside "得意先 A" survives
    // because only the ends are trimmed.
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(d.OK());
    QCOMPARE(d.ResultString(), QStringLiteral("得意先 A"));
}

QVX_TEST_MAIN(TestFrmNameInput)
#include "tst_frmnameinput.moc"
