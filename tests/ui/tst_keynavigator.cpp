/*
 * Tests for a key navigator that moves focus between a window's fields, and for a nesting wait
 * cursor. Each navigation test builds a Form and waits for its window to become active. It then
 * sets focus, caret or selection, sends key clicks with QTest, and checks the focused widget, the
 * field's text or the callback counts. The Form wires its chain once in its constructor, and tests
 * add or clear entries on f.keys to compare a field's own entry with the window-wide one.
 */
#include "core/controls/ucJaInput.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/WaitCursor.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using ui::NavKey;

// A window of fields chained first to last by Enter/Down (back by Up), with
// Home, End and Esc set window-wide.
struct Form {
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    // A composite field: focus lands on its TextBox(), so tests compare against that inner box
    // rather than against third itself.
    ucJaInput *third = new ucJaInput(&window);
    QPlainTextEdit *notes = new QPlainTextEdit(&window);
    QPushButton *ok = new QPushButton("OK", &window);
    // Declared after window, so it is constructed after the window and destroyed before it.
    ui::KeyNavigator keys{&window};
    int closed = 0;

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{first, second, third, notes, ok})
            layout->addWidget(w);
        const QList<QWidget *> chain{first, second, third, notes, ok};
        // With five widgets, i runs 0 to 3, giving four forward links and four back links. For
        // example, i = 1 maps second to third for Enter/Down/Right and third to second for
        // Up/Left.
        for (int i = 0; i + 1 < chain.size(); ++i) {
            for (NavKey k : {NavKey::Enter, NavKey::Down, NavKey::Right})
                keys.setMove(chain[i], k, chain[i + 1]);
            for (NavKey k : {NavKey::Up, NavKey::Left})
                keys.setMove(chain[i + 1], k, chain[i]);
        }
        // A nullptr source is the window-wide slot; windowWideKeysAndOwnEntries later removes Home
        // from it with clear(nullptr, Home).
        keys.setMove(nullptr, NavKey::Home, first);
        keys.setMove(nullptr, NavKey::End, ok);
        // closed counts window-wide Escape actions; a field's own Escape entry must leave it
        // unchanged.
        keys.setAction(nullptr, NavKey::Escape, [this] { ++closed; });
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Can be an inner box, such as third->TextBox(), rather than a Form member.
    QWidget *focused() const { return QApplication::focusWidget(); }
};

class TestKeyNavigator : public QObject {
    Q_OBJECT
private slots:
    void arrowsLeaveTextOnlyAtItsEnds_data();
    void arrowsLeaveTextOnlyAtItsEnds();
    void multiLineBoxLeavesFromOuterLines();
    void fieldThatCannotTakeFocusIsPassedOver();
    void nothingToMoveToLeavesFocus();
    void windowWideKeysAndOwnEntries();
    void moveToTheFocusedFieldLeavesTheKeyToIt();
    void compositeFieldSeenBeforeItsOwnHandling();
    void entryWinsOverWindowShortcut();
    void altArrowsStayWithADateBoxCalendar();
    void waitCursorNests();
};

// Each row gives a key, a caret position in "abc", whether all text is selected, and whether focus
// should leave second. For example, caret 3 equals the length, so Right leaves; caret 1 keeps it
// inside. With everything selected, the arrow stays in the box instead of leaving.
void TestKeyNavigator::arrowsLeaveTextOnlyAtItsEnds_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("right at end") << int(Qt::Key_Right) << 3 << false << true;
    QTest::newRow("right inside") << int(Qt::Key_Right) << 1 << false << false;
    QTest::newRow("right with all selected") << int(Qt::Key_Right) << 3 << true << false;
    QTest::newRow("left at start") << int(Qt::Key_Left) << 0 << false << true;
    QTest::newRow("left inside") << int(Qt::Key_Left) << 2 << false << false;
    QTest::newRow("left with all selected") << int(Qt::Key_Left) << 0 << true << false;
    QTest::newRow("down anywhere") << int(Qt::Key_Down) << 1 << true << true;
    QTest::newRow("enter anywhere") << int(Qt::Key_Return) << 1 << false << true;
}

void TestKeyNavigator::arrowsLeaveTextOnlyAtItsEnds()
{
    QFETCH(int, key);
    QFETCH(int, caret);
    QFETCH(bool, selectAll);
    QFETCH(bool, leaves);
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    f.second->setText("abc");
    f.second->setFocus();
    f.second->setCursorPosition(caret);
    if (selectAll)
        f.second->selectAll();
    QTest::keyClick(f.second, Qt::Key(key));
    QWidget *expected = f.second;
    if (leaves)
        expected = key == Qt::Key_Left ? static_cast<QWidget *>(f.first) : static_cast<QWidget *>(f.third->TextBox());
    QCOMPARE(f.focused(), expected);
}

void TestKeyNavigator::multiLineBoxLeavesFromOuterLines()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    f.notes->setPlainText("one\ntwo\nthree");
    f.notes->setFocus();
    QTextCursor c = f.notes->textCursor();
    c.setPosition(5); // on "two"
    f.notes->setTextCursor(c);
    // From a middle line the arrows stay in the box; Up leaves only from the top line, and Down
    // only from the bottom.
    QTest::keyClick(f.notes, Qt::Key_Up);
    QCOMPARE(f.focused(), f.notes);      // moved to the first line only
    QTest::keyClick(f.notes, Qt::Key_Up);
    QCOMPARE(f.focused(), static_cast<QWidget *>(f.third->TextBox()));

    // Refocus notes and put the caret back on the middle line for the Down half.
    f.notes->setFocus();
    c.setPosition(5);
    f.notes->setTextCursor(c);
    QTest::keyClick(f.notes, Qt::Key_Down);
    QCOMPARE(f.focused(), f.notes);
    QTest::keyClick(f.notes, Qt::Key_Down);
    QCOMPARE(f.focused(), f.ok);
}

void TestKeyNavigator::fieldThatCannotTakeFocusIsPassedOver()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    // With second and third disabled, Enter from first skips both and lands on notes.
    f.second->setEnabled(false);
    f.third->setEnabled(false); // the entry field's own box is disabled
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    QCOMPARE(f.focused(), f.notes);
    f.notes->setFocus();
    f.notes->moveCursor(QTextCursor::Start);
    // Up from the start of notes skips the same two fields back to first.
    QTest::keyClick(f.notes, Qt::Key_Up);
    QCOMPARE(f.focused(), f.first);
    f.third->setEnabled(true);
    // A hidden field is skipped like a disabled one, so Down from first reaches third's re-enabled
    // box.
    f.second->hide();
    QTest::keyClick(f.first, Qt::Key_Down);
    QCOMPARE(f.focused(), static_cast<QWidget *>(f.third->TextBox()));
}

void TestKeyNavigator::nothingToMoveToLeavesFocus()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    // With ok disabled, notes has no enabled field to move to.
    f.ok->setEnabled(false);
    f.notes->setFocus();
    f.notes->moveCursor(QTextCursor::End);
    QTest::keyClick(f.notes, Qt::Key_Return); // Enter has an entry: it is used up
    QCOMPARE(f.focused(), f.notes);
    // The empty text shows that Enter did not insert a line break.
    QCOMPARE(f.notes->toPlainText(), QString());
    // End's window-wide target is ok, which is disabled, so focus stays where it is.
    QTest::keyClick(f.notes, Qt::Key_End);
    QCOMPARE(f.focused(), f.notes);
}

void TestKeyNavigator::windowWideKeysAndOwnEntries()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    QList<NavKey> seen;
    // Collects every key the navigator acts on; the order is checked below.
    connect(&f.keys, &ui::KeyNavigator::keyPressed, [&](QWidget *, NavKey k) { seen << k; });
    f.third->setFocus();
    QTest::keyClick(f.third->TextBox(), Qt::Key_End);
    QCOMPARE(f.focused(), f.ok);
    QTest::keyClick(f.ok, Qt::Key_Home, Qt::ShiftModifier); // modifiers do not matter
    QCOMPARE(f.focused(), f.first);
    QTest::keyClick(f.first, Qt::Key_Escape);
    QCOMPARE(f.closed, 1);
    QCOMPARE(seen, (QList<NavKey>{NavKey::End, NavKey::Home, NavKey::Escape}));

    // A field's own entry wins over the window-wide one; clearing it gives
    // the key back to the field.
    f.keys.setAction(f.first, NavKey::Escape, [] {});
    QTest::keyClick(f.first, Qt::Key_Escape);
    QCOMPARE(f.closed, 1);
    // With the window-wide Home gone, Home reaches the line edit and moves its caret from 3 to 0.
    f.keys.clear(nullptr, NavKey::Home);
    f.first->setText("abc");
    f.first->setCursorPosition(3);
    QTest::keyClick(f.first, Qt::Key_Home);
    QCOMPARE(f.focused(), f.first);
    QCOMPARE(f.first->cursorPosition(), 0);
    // Keys the navigator has no word for reach the field.
    QTest::keyClick(f.first, Qt::Key_F11);
    // "x" goes in at position 0, giving "xabc", which shows that F11 changed neither text nor
    // caret.
    QTest::keyClicks(f.first, "x");
    QCOMPARE(f.first->text(), QString("xabc"));
}

// Home goes to the first field; pressed there it is the field's own Home.
void TestKeyNavigator::moveToTheFocusedFieldLeavesTheKeyToIt()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    int seen = 0;
    // seen stays 0 because a move whose target is the focused field emits nothing and leaves the
    // key to the field.
    connect(&f.keys, &ui::KeyNavigator::keyPressed, [&](QWidget *, NavKey) { ++seen; });
    f.first->setText("abc");
    f.first->setFocus();
    f.first->setCursorPosition(3);
    QTest::keyClick(f.first, Qt::Key_Home);
    QCOMPARE(f.focused(), f.first);
    QCOMPARE(f.first->cursorPosition(), 0);
    QCOMPARE(seen, 0);

    // A composite field is recognised through its inner box.
    f.keys.setMove(f.third, NavKey::End, f.third);
    f.third->setText("xyz");
    f.third->setFocus();
    f.third->setSelStart(0);
    QTest::keyClick(f.third->TextBox(), Qt::Key_End);
    QCOMPARE(f.focused(), f.third->TextBox());
    // The field's own End moved the selection start to 3, the length of "xyz".
    QCOMPARE(f.third->SelStart(), 3);
    QCOMPARE(seen, 0);
}

void TestKeyNavigator::compositeFieldSeenBeforeItsOwnHandling()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    int keyDowns = 0;
    // Counts keys that reach the composite's own key handling.
    connect(f.third, &ucTextInput::TextBoxKeyDown, [&](int &, int &) { ++keyDowns; });
    f.third->setFocus();
    // Return is used by the navigator before the composite sees it, so keyDowns stays 0; the plain
    // letter below passes through.
    QTest::keyClick(f.third->TextBox(), Qt::Key_Return);
    QCOMPARE(f.focused(), f.notes);
    QCOMPARE(keyDowns, 0);
    f.third->setFocus();
    QTest::keyClick(f.third->TextBox(), Qt::Key_A);
    QCOMPARE(keyDowns, 1);
}

// Alt+Down and Alt+Up belong to a date box's drop-down calendar; without a
// calendar, and without Alt, the arrows move on as set.
void TestKeyNavigator::altArrowsStayWithADateBoxCalendar()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    auto *withCalendar = new QDateEdit(&f.window);
    withCalendar->setCalendarPopup(true);
    auto *plain = new QDateEdit(&f.window);
    // Both boxes get the same moves, so only the calendar popup differs between them.
    for (QDateEdit *box : {withCalendar, plain}) {
        box->show();
        f.keys.setMove(box, NavKey::Down, f.ok);
        f.keys.setMove(box, NavKey::Up, f.first);
    }
    int seen = 0;
    connect(&f.keys, &ui::KeyNavigator::keyPressed, [&](QWidget *, NavKey) { ++seen; });
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        withCalendar->setFocus();
        // The key goes to whichever widget holds focus, not necessarily the date box itself.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QVERIFY(withCalendar->hasFocus());
        QCOMPARE(seen, 0);
        plain->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QCOMPARE(f.focused(), key == Qt::Key_Down ? static_cast<QWidget *>(f.ok) : f.first);
        withCalendar->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(f.focused(), key == Qt::Key_Down ? static_cast<QWidget *>(f.ok) : f.first);
        // Moves from the plain box emit keyPressed, so the count is reset for the next key.
        seen = 0;
    }
}

void TestKeyNavigator::entryWinsOverWindowShortcut()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window, testsupport::kHangMs));
    int shortcutF12 = 0, shortcutF11 = 0, navigatorF12 = 0;
    auto *save = new QAction(&f.window);
    save->setShortcut(Qt::Key_F12);
    connect(save, &QAction::triggered, [&] { ++shortcutF12; });
    auto *pick = new QAction(&f.window);
    pick->setShortcut(Qt::Key_F11);
    connect(pick, &QAction::triggered, [&] { ++shortcutF11; });
    f.window.addActions({save, pick});
    // The navigator's window-wide F12 takes the key ahead of the save action's shortcut. F11 has
    // no navigator entry, so its shortcut still fires.
    f.keys.setAction(nullptr, NavKey::F12, [&] { ++navigatorF12; });
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_F12);
    QTest::keyClick(f.first, Qt::Key_F11);
    QCOMPARE(navigatorF12, 1);
    QCOMPARE(shortcutF12, 0);
    QCOMPARE(shortcutF11, 1);
}

void TestKeyNavigator::waitCursorNests()
{
    // Requires that no override cursor is set before the test starts.
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        ui::WaitCursor outer;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::WaitCursor inner;
            // After the inner cursor is released and its scope ends, the outer wait cursor is
            // still showing. The override goes only when outer is destroyed.
            inner.release();
            QVERIFY(QGuiApplication::overrideCursor());
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

QVX_TEST_MAIN(TestKeyNavigator)
#include "tst_keynavigator.moc"
