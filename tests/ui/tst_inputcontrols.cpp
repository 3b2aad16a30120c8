/*
 * Tests the program's text-entry controls, each a ucTextInput made by kind name through
 * makeControl, together with the date box and two labels. It covers each control's designed limits
 * and alignment, whether the input method is let in, and how typed, pasted and committed text is
 * filtered. It also covers the signal order EventLog records, what entering and leaving a field
 * does to amounts, and the labels' geometry. Paste tests fill the clipboard, or the X selection
 * where there is one, and go through pasteByRoute or keys. The test can run on a private display;
 * when that was asked for and did not start, initTestCase skips every test with the reason in
 * notRunning.
 */
#include "KeyTyping.h"
#include "PasteRoutes.h"

#include "core/controls/DateBox.h"
#include "core/controls/ucDenpyoID.h"
#include "core/controls/ucEnInput.h"
#include "core/controls/ucIDInput.h"
#include "core/controls/ucJaInput.h"
#include "core/controls/ucKingakuInput.h"
#include "core/controls/ucNumLeftInput.h"
#include "core/controls/ucNumRightInput.h"
#include "core/controls/ucRightLabel.h"
#include "core/controls/ucTankaInput.h"
#include "core/controls/ucTelInput.h"
#include "core/controls/ucTitleLabel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "slips/SlipDialogParts.h"
#include "XSession.h"

#include <QAccessible>
#include <QClipboard>
#include <QDateEdit>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

// Set when the test runs on a private display (-privatedisplay).
XSession *session = nullptr;
// Why the private display did not start. It is only consulted when session is set.
QString notRunning;

// Returns null for a kind it does not list. Callers use the result without a check, so every data
// row must name a listed kind.
std::unique_ptr<ucTextInput> makeControl(const QString &kind, QWidget *parent = nullptr)
{
    if (kind == "ucJaInput") return std::make_unique<ucJaInput>(parent);
    if (kind == "ucEnInput") return std::make_unique<ucEnInput>(parent);
    if (kind == "ucIDInput") return std::make_unique<ucIDInput>(parent);
    if (kind == "ucDenpyoID") return std::make_unique<ucDenpyoID>(parent);
    if (kind == "ucNumLeftInput") return std::make_unique<ucNumLeftInput>(parent);
    if (kind == "ucNumRightInput") return std::make_unique<ucNumRightInput>(parent);
    if (kind == "ucTelInput") return std::make_unique<ucTelInput>(parent);
    if (kind == "ucKingakuInput") return std::make_unique<ucKingakuInput>(parent);
    if (kind == "ucTankaInput") return std::make_unique<ucTankaInput>(parent);
    return nullptr;
}

// Records the signals of a field by name, in order.
struct EventLog {
    // One entry per signal, in the order emitted, so tests can compare both counts and order.
    QStringList events;
    // The key code of each TextBoxKeyDown, in order, as the handler saw it.
    QList<int> keys;
    explicit EventLog(ucTextInput *c)
    {
        QObject::connect(c, &ucTextInput::TextBoxChange, [this] { events << "Change"; });
        // The key arrives by reference, so a connected handler can change it before the box acts
        // on it; keyDownHandlerCanKeepKeyFromBox relies on this.
        QObject::connect(c, &ucTextInput::TextBoxKeyDown, [this](int &key, int &) {
            events << "KeyDown";
            keys << key;
        });
        QObject::connect(c, &ucTextInput::TextBoxGotFocus, [this] { events << "GotFocus"; });
        QObject::connect(c, &ucTextInput::TextBoxLostFocus, [this] { events << "LostFocus"; });
    }
};

// A shown, active window with a field to test and a second field to leave to.
struct FocusWindow {
    // Members are destroyed in reverse order. The other box and the field therefore go before the
    // window they are laid out in, and the window never deletes them itself.
    QWidget window;
    std::unique_ptr<ucTextInput> field;
    QLineEdit other;
    explicit FocusWindow(const QString &kind)
    {
        auto *layout = new QVBoxLayout(&window);
        field = makeControl(kind, &window);
        layout->addWidget(field.get());
        layout->addWidget(&other);
        window.show();
        // The other box takes the focus at the start, so that enter() gives the field a real
        // focus-in rather than finding it already focused.
        QApplication::setActiveWindow(&window);
        other.setFocus();
    }
    // Waits at most kHangMs, so an activation that never comes fails the test instead of hanging
    // it.
    bool activate() { return QTest::qWaitForWindowActive(&window, testsupport::kHangMs); }
    // The Tab reason makes the move look like moving in from the keyboard.
    void enter() { field->setFocus(Qt::TabFocusReason); }
    void leave() { other.setFocus(Qt::TabFocusReason); }
};

} // namespace

class TestInputControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void designedSettings_data();
    void designedSettings();
    void typedCharactersAreFiltered_data();
    void typedCharactersAreFiltered();
    void fullFieldRefusesTypingUntilBackspace();
    void pasteIsTakenWholeOrNotAtAll_data();
    void pasteIsTakenWholeOrNotAtAll();
    void inputMethodCommitIsFiltered();
    void enteredTextTakesTheFieldsForm_data();
    void enteredTextTakesTheFieldsForm();
    void enterReachesWindowAndInsertsNothing();
    void keyDownHandlerCanKeepKeyFromBox();
    void maxLengthRange();
    void textReadsBackTrimmed();
    void assignedTextIsNotFiltered();
    void plainFieldSelectsAllOnEntry();
    void amountFormattingRoundTrip();
    void otherWindowDoesNotLeaveField();
    void focusMovedWhileAnotherWindowIsActiveLeavesField();
    void passingActivationKeepsTheEdit_data();
    void passingActivationKeepsTheEdit();
    void amountLeavingCleansText_data();
    void amountLeavingCleansText();
    void amountAssignmentFormats_data();
    void amountAssignmentFormats();
    void storedNumberSurvivesEntering_data();
    void storedNumberSurvivesEntering();
    void rightLabelGeometryAndColour();
    void titleLabelBand();
    void dateComposedByTheInputMethod_data();
    void dateComposedByTheInputMethod();
    void dateBoxTakesAPasteWhole_data();
    void dateBoxTakesAPasteWhole();
    void dateBoxKeepsTheInputMethodOut_data();
    void dateBoxKeepsTheInputMethodOut();
    void dateBoxIsOneBoxToAssistiveTools_data();
    void dateBoxIsOneBoxToAssistiveTools();
};

void TestInputControls::initTestCase()
{
    // Skips only when a private display was requested and failed; an ordinary run goes on.
    if (session && !notRunning.isEmpty())
        QSKIP(qPrintable(notRunning));
}

void TestInputControls::designedSettings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<bool>("inputMethod");
    QTest::newRow("ucJaInput") << "ucJaInput" << 50 << false << true;
    // -1 stands for no length limit, the other end of the range checked in maxLengthRange.
    QTest::newRow("ucEnInput") << "ucEnInput" << -1 << false << true;
    QTest::newRow("ucIDInput") << "ucIDInput" << 14 << false << false;
    QTest::newRow("ucDenpyoID") << "ucDenpyoID" << 9 << true << true;
    QTest::newRow("ucNumLeftInput") << "ucNumLeftInput" << -1 << false << false;
    QTest::newRow("ucNumRightInput") << "ucNumRightInput" << -1 << true << false;
    QTest::newRow("ucTelInput") << "ucTelInput" << 15 << false << false;
    // The amount field's 11 fits nine digits plus two separators, the 11 characters of
    // "123,456,789".
    QTest::newRow("ucKingakuInput") << "ucKingakuInput" << 11 << true << false;
    QTest::newRow("ucTankaInput") << "ucTankaInput" << 11 << true << false;
}

void TestInputControls::designedSettings()
{
    QFETCH(QString, kind);
    QFETCH(int, maxLength);
    QFETCH(bool, rightAligned);
    QFETCH(bool, inputMethod);
    auto c = makeControl(kind);
    QCOMPARE(c->MaxLength(), maxLength);
    QCOMPARE(bool(c->TextBox()->alignment() & Qt::AlignRight), rightAligned);
    QCOMPARE(c->TextBox()->testAttribute(Qt::WA_InputMethodEnabled), inputMethod);
    // The question the input method asks the box with the focus: a field
    // with it disabled says no, so that no input method composes there.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(c->TextBox(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
    // The direct inputMethodQuery call must agree with the answer given through the event.
    QCOMPARE(c->TextBox()->inputMethodQuery(Qt::ImEnabled).toBool(), inputMethod);
    // An editable box made read-only and back still keeps it out.
    c->TextBox()->setReadOnly(true);
    c->TextBox()->setReadOnly(false);
    QApplication::sendEvent(c->TextBox(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
    // A new control starts empty.
    QCOMPARE(c->Text(), QString());
    // The box is the focus proxy, so setFocus() on the control lands in the text box; the window
    // tests rely on this.
    QCOMPARE(c->focusProxy(), static_cast<QWidget *>(c->TextBox()));
}

void TestInputControls::typedCharactersAreFiltered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("maxLength"); // -2: as designed
    QTest::addColumn<bool>("forSearch");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ja: full-width text") << "ucJaInput" << -2 << false << "あいう　漢字" << "あいう　漢字";
    // 55 hiragana are typed and the first 50 are kept, the designed limit.
    QTest::newRow("ja: stops at 50") << "ucJaInput" << -2 << false << QString(55, QChar(0x3042)) << QString(50, QChar(0x3042));
    QTest::newRow("ja: limit set by window") << "ucJaInput" << 3 << false << "abcd" << "abc";
    QTest::newRow("en: anything") << "ucEnInput" << -2 << false << "Ab 1.'*" << "Ab 1.'*";
    // A limit of 0 refuses every character.
    QTest::newRow("en: limit 0 refuses all") << "ucEnInput" << 0 << false << "a1" << "";
    QTest::newRow("id: lower case made capital") << "ucIDInput" << -2 << false << "ab-1" << "AB-1";
    QTest::newRow("id: plus and at sign") << "ucIDInput" << -2 << false << "x+y@z" << "X+Y@Z";
    // The quote, the point, the blank and the double quote are all dropped, and the letters left
    // are capitalised: "ABCD".
    QTest::newRow("id: quote, point, blank refused") << "ucIDInput" << -2 << false << "a'b.c d\"" << "ABCD";
    // Each full-width letter, digit or minus counts as one half-width character, and the
    // full-width small letter is also capitalised.
    QTest::newRow("id: full-width read as half-width") << "ucIDInput" << -2 << false << "ＡＢ1ｃ－" << "AB1C-";
    QTest::newRow("id: no half-width form refused") << "ucIDInput" << -2 << false << "あＡ漢１" << "A1";
    QTest::newRow("id: full-width blank refused") << "ucIDInput" << -2 << false << "Ａ　Ｂ" << "AB";
    QTest::newRow("id: full-width asterisk for search only") << "ucIDInput" << -2 << false << "＊Ａ" << "A";
    // forSearch lets the asterisk in, full-width or not; without it the asterisk is dropped, as in
    // the row above.
    QTest::newRow("id: full-width asterisk for search") << "ucIDInput" << -2 << true << "＊Ａ" << "*A";
    // Fifteen full-width digits become half-width ones and stop at 14, so they count one each
    // toward the limit.
    QTest::newRow("id: full-width counts to 14") << "ucIDInput" << -2 << false << "１２３４５６７８９０１２３４５" << "12345678901234";
    QTest::newRow("id: asterisk refused") << "ucIDInput" << -2 << false << "a*" << "A";
    QTest::newRow("id: asterisk for search") << "ucIDInput" << -2 << true << "*a*b" << "*A*B";
    QTest::newRow("id: stops at 14") << "ucIDInput" << -2 << false << "123456789012345" << "12345678901234";
    QTest::newRow("denpyo: digits only") << "ucDenpyoID" << -2 << false << "1a2-3.4" << "1234";
    QTest::newRow("denpyo: stops at 9") << "ucDenpyoID" << -2 << false << "1234567890" << "123456789";
    QTest::newRow("denpyo: full-width digits") << "ucDenpyoID" << -2 << false << "１２３ａ" << "123";
    QTest::newRow("numleft: digits only") << "ucNumLeftInput" << -2 << false << "12-3.4x" << "1234";
    QTest::newRow("numleft: no limit") << "ucNumLeftInput" << -2 << false << QString(40, '7') << QString(40, '7');
    QTest::newRow("numright: digits only") << "ucNumRightInput" << -2 << false << "1 2,3" << "123";
    QTest::newRow("numright: limit 3") << "ucNumRightInput" << 3 << false << "1234" << "123";
    QTest::newRow("tel: digits and minus") << "ucTelInput" << -2 << false << "03(1234)5678-x" << "0312345678-";
    QTest::newRow("tel: full-width digits and minus") << "ucTelInput" << -2 << false << "０３－１２３４（５）" << "03-12345";
    // The two literals join into 16 characters, of which the first 15 are kept.
    QTest::newRow("tel: stops at 15") << "ucTelInput" << -2 << false << "0123-4567-89012" "3" << "0123-4567-89012";
    QTest::newRow("kingaku: digits and minus") << "ucKingakuInput" << -2 << false << "-1.2,3" << "-123";
    QTest::newRow("kingaku: nine characters") << "ucKingakuInput" << -2 << false << "1234567890" << "123456789";
    QTest::newRow("kingaku: minus and eight") << "ucKingakuInput" << -2 << false << "-123456789" << "-12345678";
    // A MaxLength of 20 set by the window does not lift the amount field's nine-character cap on
    // typing.
    QTest::newRow("kingaku: max length ignored") << "ucKingakuInput" << 20 << false << "1234567890" << "123456789";
    QTest::newRow("tanka: point accepted") << "ucTankaInput" << -2 << false << "12.5x" << "12.5";
    QTest::newRow("tanka: full-width number") << "ucTankaInput" << -2 << false << "－１２．５" << "-12.5";
    QTest::newRow("kingaku: full-width, nine characters") << "ucKingakuInput" << -2 << false << "１２３４５６７８９０" << "123456789";
    QTest::newRow("numleft: full-width digits") << "ucNumLeftInput" << -2 << false << "１５０" << "150";
    QTest::newRow("numright: full-width digits, limit 3") << "ucNumRightInput" << 3 << false << "１０５０" << "105";
    QTest::newRow("ja: full-width kept") << "ucJaInput" << -2 << false << "ＡＢ１　" << "ＡＢ１　";
    QTest::newRow("en: full-width kept") << "ucEnInput" << -2 << false << "ｗｗｗ．１" << "ｗｗｗ．１";
}

void TestInputControls::typedCharactersAreFiltered()
{
    QFETCH(QString, kind);
    QFETCH(int, maxLength);
    QFETCH(bool, forSearch);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    auto c = makeControl(kind);
    if (maxLength != -2)
        c->setMaxLength(maxLength);
    if (forSearch)
        static_cast<ucIDInput *>(c.get())->setForSearch(true);
    EventLog log(c.get());
    keynotation::type(typed, c->TextBox());
    QCOMPARE(c->TextBox()->text(), expected);
    // A refused character raises no change: one change per kept character.
    QCOMPARE(log.events.count("Change"), expected.size());
    // Every key raises a KeyDown, whether its character is kept or refused.
    QCOMPARE(log.events.count("KeyDown"), typed.size());
}

void TestInputControls::fullFieldRefusesTypingUntilBackspace()
{
    ucJaInput c;
    // 50 characters, the limit, all selected.
    c.setText(QString(50, 'x'));
    c.setSelStart(0);
    c.setSelLength(50);
    // Typing over a selection is refused while the text is at the limit, even when the selection
    // is the whole text. Only after Backspace removes it does typing go in again.
    keynotation::type(QStringLiteral("y"), c.TextBox());
    QCOMPARE(c.TextBox()->text(), QString(50, 'x'));
    QTest::keyClick(c.TextBox(), Qt::Key_Backspace);
    QCOMPARE(c.TextBox()->text(), QString());
    keynotation::type(QStringLiteral("y"), c.TextBox());
    QCOMPARE(c.TextBox()->text(), QString("y"));
}

// A field that takes only some characters takes a paste whole, each
// character as it would go in typed, or not at all: then nothing changes
// and a note at the box, which leaves the focus where it is, says why.
// Blanks and line breaks at the ends of a paste are a copied cell's, not
// the value's; a line break or a tab inside parts two values. Fields that
// take any text keep what of a paste they would keep typed. Ctrl+V,
// Shift+Insert and the box's menu paste alike.
void TestInputControls::pasteIsTakenWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("replace"); // the text before selected, else the caret after it
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("note"); // empty: none shown
    // A mixed name of kanji, half-width kana, letters and digits, repeated. Its first character is
    // the one the refusals name.
    const QString shop = QStringLiteral("山田商店ｱｲｳabc123山田商店ｱｲｳabc123山田商店ｱｲｳabc123");
    // %1 is filled with the first thing refused: a character in 「」, or a word such as 空白, 改行 or
    // タブ.
    const QString refused = QStringLiteral("貼り付けできません：%1はこの欄に入力できません");
    const QString tooLong = QStringLiteral("貼り付けできません：この欄は%1文字までです");
    // In the length rows, 10 characters with the caret after them leave 4 of the ID's 14. "abcd"
    // fits, while "abcde" is refused with 14 named. With the whole text selected, all 14 of its
    // characters count as room.
    const struct {
        const char *name, *kind, *before;
        bool replace;
        QString clipboard, expected, note;
    } rows[] = {
        // A shop's name with its number pasted into the boxes of a number.
        {"単価: a name", "ucTankaInput", "", false, shop, "", refused.arg("「山」")},
        {"値引率: a name", "ucNumRightInput", "", false, shop, "", refused.arg("「山」")},
        {"電話: a name", "ucTelInput", "", false, shop, "", refused.arg("「山」")},
        {"顧客ID: a name", "ucIDInput", "", false, shop, "", refused.arg("「山」")},
        {"金額: a name", "ucKingakuInput", "", false, shop, "", refused.arg("「山」")},
        {"伝票番号: a number with its label", "ucDenpyoID", "", false, "No. 1234", "", refused.arg("「N」")},
        {"顧客ID: a quote, nothing changes", "ucIDInput", "A1", false, "b'c", "A1", refused.arg("「'」")},
        {"顧客ID: a blank inside", "ucIDInput", "", false, "A 1", "", refused.arg("空白")},
        {"顧客ID: the search wildcard", "ucIDInput", "", false, "A*", "", refused.arg("「*」")},
        {"電話: brackets", "ucTelInput", "", false, "03(1234)5678", "", refused.arg("「(」")},
        // What fits goes in as typed text would.
        {"顧客ID: full-width and lower case", "ucIDInput", "", false, "ｐ００１－ｘ", "P001-X", ""},
        {"電話: full-width", "ucTelInput", "", false, "０３－１２３４－５６７８", "03-1234-5678", ""},
        {"単価: full-width", "ucTankaInput", "", false, "－１２．５", "-12.5", ""},
        {"値引率: full-width", "ucNumRightInput", "", false, "１５", "15", ""},
        {"伝票番号: digits", "ucDenpyoID", "", false, "42", "42", ""},
        {"金額: the separators it shows", "ucKingakuInput", "", false, "1,234,567", "1234567", ""},
        {"金額: full-width separators", "ucKingakuInput", "", false, "１，２３４", "1234", ""},
        // Two copied lines or cells are two values, never one.
        {"顧客ID: two lines", "ucIDInput", "", false, "12\r\n34", "", refused.arg("改行")},
        {"伝票番号: two lines", "ucDenpyoID", "7", false, "12\n34", "7", refused.arg("改行")},
        {"電話: two lines", "ucTelInput", "", false, "03\n1234", "", refused.arg("改行")},
        {"郵便番号: two cells side by side", "ucNumLeftInput", "", false, "123\t4567", "", refused.arg("タブ")},
        {"金額: two cells, each with its separators", "ucKingakuInput", "", false, "1,234\r\n5", "",
         refused.arg("改行")},
        {"顧客ID: blanks and a line break at the ends", "ucIDInput", "", false, " \tA1　\r\n", "A1", ""},
        {"顧客ID: over the selection", "ucIDInput", "X9", true, "a1", "A1", ""},
        // The length: the typing limit, less what stays of the text.
        {"顧客ID: just the room left", "ucIDInput", "1234567890", false, "abcd", "1234567890ABCD", ""},
        {"顧客ID: longer than the room left", "ucIDInput", "1234567890", false, "abcde", "1234567890", tooLong.arg(14)},
        {"顧客ID: the room of the selection", "ucIDInput", "12345678901234", true, "ABCDEFGHIJKLMN",
         "ABCDEFGHIJKLMN", ""},
        {"電話: 16 digits", "ucTelInput", "", false, "0123456789012345", "", tooLong.arg(15)},
        {"金額: ten digits", "ucKingakuInput", "", false, "1234567890", "", tooLong.arg(9)},
        {"単価: nine characters", "ucTankaInput", "", false, "12345.678", "12345.678", ""},
        // Fields that take any text: as typed.
        {"かな: line breaks dropped", "ucJaInput", "", false, "上\r\n下\t", "上下", ""},
        {"かな: NUL and noncharacters dropped", "ucJaInput", "", false,
         QString("a") + QChar(0) + QString::fromUtf16(u"b\uFFFEc\uFFFFd"), "abcd", ""},
        {"かな: half a pair dropped, a whole pair kept", "ucJaInput", "", false,
         QString("a") + QChar(0xD842) + QString::fromUtf16(u"b\U00020BB7"), QString::fromUtf16(u"ab\U00020BB7"), ""},
        {"かな: cut at its limit", "ucJaInput", "", false, QString(52, QChar(0x3042)), QString(50, QChar(0x3042)), ""},
        {"英数: a name", "ucEnInput", "", false, shop, shop, ""},
    };
    // Each row is added three times, once per paste route, named "row, route".
    for (const auto &r : rows) {
        for (const char *route : {"Ctrl+V", "Shift+Insert", "menu"})
            QTest::addRow("%s, %s", r.name, route) << r.kind << r.before << r.replace << route << r.clipboard
                                                   << r.expected << r.note;
    }
}

void TestInputControls::pasteIsTakenWholeOrNotAtAll()
{
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(bool, replace);
    QFETCH(QString, route);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(QString, note);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto c = makeControl(kind, &window);
    layout->addWidget(c.get());
    layout->addStretch();
    window.resize(400, 200);
    // The window must be active for the keys and the menu to reach the box.
    QVERIFY(showActive(&window));
    c->setFocus();
    // QTRY_COMPARE waits until the focus has really reached the inner box.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c->TextBox()));
    // The box's own setText() is used, so the starting text skips the control's filters.
    c->TextBox()->setText(before);
    // replace selects the whole starting text; otherwise the caret goes to its end.
    if (replace)
        c->TextBox()->selectAll();
    else
        c->TextBox()->setCursorPosition(int(before.size()));
    // The log is attached after setup, so only the paste's signals are counted.
    EventLog log(c.get());
    QGuiApplication::clipboard()->setText(clipboard);
    pasteByRoute(c->TextBox(), route);
    // pasteByRoute can record a failure itself, for example when its route cannot be carried out.
    // The remaining checks would only add noise, so the test stops.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(c->TextBox()->text(), expected);
    // A Change appears exactly when the paste altered the text. A refused paste and a paste equal
    // to the old text raise none.
    QCOMPARE(log.events.contains("Change"), expected != before);
    const auto *shown = window.findChild<QLabel *>("boxNote");
    // No label, or a hidden one, both count as no note.
    QCOMPARE(shown && !shown->isHidden() ? shown->text() : QString(), note);
    if (!note.isEmpty()) {
        // Beside the box, not over it, and the box keeps the focus.
        const QRect box(c->TextBox()->mapTo(&window, QPoint(0, 0)), c->TextBox()->size());
        QVERIFY(!shown->geometry().intersects(box));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c->TextBox()));
    }
}

void TestInputControls::inputMethodCommitIsFiltered()
{
    ucIDInput c;
    QInputMethodEvent event;
    // The commit is filtered character by character like typing: the quote is dropped and the
    // full-width c becomes C, giving "ABC1".
    event.setCommitString(QStringLiteral("ab'ｃ1"));
    QApplication::sendEvent(c.TextBox(), &event);
    QCOMPARE(c.TextBox()->text(), QString("ABC1"));

    ucJaInput ja;
    ja.setMaxLength(3);
    QInputMethodEvent commit;
    // Five characters committed into a field limited to 3 are cut to the first three, not refused
    // whole as a paste would be.
    commit.setCommitString(QStringLiteral("日本語入力"));
    QApplication::sendEvent(ja.TextBox(), &commit);
    QCOMPARE(ja.TextBox()->text(), QString("日本語"));
}

// Characters a file would give back as other ones come in as those, and a
// half-width field takes full-width letters, digits and signs as half-width
// ones, by every way text enters a field; a NUL never does.
void TestInputControls::enteredTextTakesTheFieldsForm_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("expected");
    // Each character here must turn into the character at the same position in forms.
    const QString aliases = QStringLiteral("〜‖−—¢£¬");
    const QString forms = QStringLiteral("～∥－―￠￡￢");
    // Every row is added once for each of the four routes into a field.
    for (const QString route : {"typed", "pasted", "menu paste", "input method"}) {
        QTest::addRow("ja, %s", qPrintable(route)) << "ucJaInput" << route << "A" + aliases + "ボルト" << "A" + forms + "ボルト";
        QTest::addRow("en, %s", qPrintable(route)) << "ucEnInput" << route << "1〜2" << "1～2";
        QTest::addRow("ja, NUL, %s", qPrintable(route)) << "ucJaInput" << route << QString("a") + QChar(0) + "b" << "ab";
        QTest::addRow("en, NUL, %s", qPrintable(route)) << "ucEnInput" << route << QString(QChar(0)) + "x" << "x";
        // The half-width fields read full-width forms as half-width ones.
        // Typed, a character the field refuses is dropped; a paste holding
        // one is refused whole.
        const bool pasted = route == "pasted" || route == "menu paste";
        QTest::addRow("id, full-width, %s", qPrintable(route))
            << "ucIDInput" << route << (pasted ? "ｐ００１－Ｘ" : "ｐ００１－Ｘ　あ") << "P001-X";
        QTest::addRow("tel, full-width, %s", qPrintable(route)) << "ucTelInput" << route << "０３－１２" << "03-12";
        QTest::addRow("tanka, full-width, %s", qPrintable(route)) << "ucTankaInput" << route << "５００．５" << "500.5";
        QTest::addRow("denpyo, full-width, %s", qPrintable(route)) << "ucDenpyoID" << route << "４２" << "42";
    }
}

void TestInputControls::enteredTextTakesTheFieldsForm()
{
    QFETCH(QString, kind);
    QFETCH(QString, route);
    QFETCH(QString, entered);
    QFETCH(QString, expected);
    QWidget window;
    auto c = makeControl(kind, &window);
    if (route == "typed") {
        keynotation::type(entered, c->TextBox());
    } else if (route == "pasted") {
        QGuiApplication::clipboard()->setText(entered);
        pasteByRoute(c->TextBox(), "Ctrl+V");
    } else if (route == "menu paste") {
        // Only the menu route shows the window and waits for it, before filling the clipboard.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, testsupport::kHangMs));
        QGuiApplication::clipboard()->setText(entered);
        pasteByRoute(c->TextBox(), "menu");
        if (QTest::currentTestFailed())
            return;
    } else {
        QInputMethodEvent event;
        event.setCommitString(entered);
        QApplication::sendEvent(c->TextBox(), &event);
    }
    QCOMPARE(c->TextBox()->text(), expected);
}

void TestInputControls::enterReachesWindowAndInsertsNothing()
{
    ucJaInput c;
    c.setText("abc");
    EventLog log(&c);
    QTest::keyClick(c.TextBox(), Qt::Key_Return);
    QTest::keyClick(c.TextBox(), Qt::Key_Enter);
    // Return and Enter both reach the KeyDown handler, and neither inserts anything or raises a
    // Change.
    QCOMPARE(log.keys, (QList<int>{Qt::Key_Return, Qt::Key_Enter}));
    QCOMPARE(log.events, (QStringList{"KeyDown", "KeyDown"}));
    QCOMPARE(c.TextBox()->text(), QString("abc"));
}

void TestInputControls::keyDownHandlerCanKeepKeyFromBox()
{
    ucEnInput c;
    // Setting the key to 0 keeps it from the box: of "abc" only a and c go in.
    connect(&c, &ucTextInput::TextBoxKeyDown, [](int &key, int &) {
        if (key == Qt::Key_B)
            key = 0;
    });
    EventLog log(&c);
    keynotation::type(QStringLiteral("abc"), c.TextBox());
    QCOMPARE(c.TextBox()->text(), QString("ac"));
    // The key-down comes before the change it causes.
    QCOMPARE(log.events, (QStringList{"KeyDown", "Change", "KeyDown", "KeyDown", "Change"}));
}

void TestInputControls::maxLengthRange()
{
    ucEnInput c;
    c.setMaxLength(32766);
    QCOMPARE(c.MaxLength(), 32766);
    c.setMaxLength(-1);
    QCOMPARE(c.MaxLength(), -1);
    // The accepted range is -1 to 32766. 32767 and -2 throw std::out_of_range and leave the limit
    // at -1.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.setMaxLength(32767));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.setMaxLength(-2));
    QCOMPARE(c.MaxLength(), -1);
}

void TestInputControls::textReadsBackTrimmed()
{
    ucJaInput c;
    // The box keeps the text as assigned; Text() trims half-width and full-width blanks from both
    // ends.
    c.setText("  word  ");
    QCOMPARE(c.TextBox()->text(), QString("  word  "));
    QCOMPARE(c.Text(), QString("word"));
    c.setText(QStringLiteral("　全角　"));
    QCOMPARE(c.Text(), QStringLiteral("全角"));
}

void TestInputControls::assignedTextIsNotFiltered()
{
    ucIDInput c;
    EventLog log(&c);
    // setText() bypasses the filters and the limit. The ID keeps its quote and asterisk, the slip
    // number takes 11 digits past its 9, and the whole assignment raises a single Change.
    c.setText("ab'c*");
    QCOMPARE(c.Text(), QString("ab'c*"));
    QCOMPARE(log.events, QStringList{"Change"});
    ucDenpyoID d;
    d.setText("12345678901");
    QCOMPARE(d.Text(), QString("12345678901"));
}

void TestInputControls::plainFieldSelectsAllOnEntry()
{
    FocusWindow w("ucTelInput");
    QVERIFY(w.activate());
    w.field->setText("03-1234");
    // The caret is put at 2 so the test can show that entering replaces it with a full selection.
    w.field->TextBox()->setCursorPosition(2);
    EventLog log(w.field.get());
    w.enter();
    QCOMPARE(w.field->SelStart(), 0);
    // The whole of "03-1234", 7 characters, is selected on entry.
    QCOMPARE(w.field->SelLength(), 7);
    w.leave();
    // Entering and leaving a telephone field raises no Change: it has no formatting to undo or
    // redo.
    QCOMPARE(log.events, (QStringList{"GotFocus", "LostFocus"}));
    QCOMPARE(w.field->Text(), QString("03-1234"));
}

void TestInputControls::amountFormattingRoundTrip()
{
    FocusWindow w("ucKingakuInput");
    QVERIFY(w.activate());
    auto *amount = static_cast<ucKingakuInput *>(w.field.get());
    amount->setText("1234567");
    QCOMPARE(amount->TextBox()->text(), QString("1,234,567"));
    // An assigned amount is shown with separators, and Text() gives that formatted form.
    QCOMPARE(amount->Text(), QString("1,234,567"));

    EventLog log(amount);
    bool formattingSeen = false;
    // Records flgFormatting while the entry rewrites the text. A handler can read it to tell the
    // control's own reformatting from the user's edits.
    connect(amount->TextBox(), &QLineEdit::textChanged, [&] { formattingSeen = amount->flgFormatting(); });
    w.enter();
    QCOMPARE(amount->TextBox()->text(), QString("1234567"));
    QVERIFY(formattingSeen);
    QVERIFY(!amount->flgFormatting());
    QCOMPARE(amount->SelStart(), 0);
    QCOMPARE(amount->SelLength(), 7);
    // Removing the separators on entry raises no Change signal, only GotFocus.
    QCOMPARE(log.events, QStringList{"GotFocus"});

    // Assigning while editing still stores the formatted form.
    amount->setText("98765");
    QCOMPARE(amount->Text(), QString("98,765"));
    // The box's own setText() stands in for typing while the field is being edited.
    amount->TextBox()->setText("1234567");

    log.events.clear();
    w.leave();
    QCOMPARE(amount->TextBox()->text(), QString("1,234,567"));
    // Leaving puts the separators back, "1,234,567", and emits Change before LostFocus.
    QCOMPARE(log.events, (QStringList{"Change", "LostFocus"}));
}

void TestInputControls::otherWindowDoesNotLeaveField()
{
    // A message box or another window taking the focus for a while must not
    // format the amount being edited, nor select it all again on return.
    FocusWindow w("ucKingakuInput");
    QVERIFY(w.activate());
    w.field->setText("1234567");
    w.enter();
    // The caret is moved to 3 so its survival can be checked after the other window.
    w.field->setSelStart(3);
    EventLog log(w.field.get());
    {
        QWidget box;
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box, testsupport::kHangMs));
        // While the other window is active the amount keeps its unformatted edit form.
        QCOMPARE(w.field->TextBox()->text(), QString("1234567"));
    }
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window, testsupport::kHangMs));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.field->TextBox()));
    QCOMPARE(w.field->SelStart(), 3);
    QCOMPARE(w.field->SelLength(), 0);
    // Losing and regaining the window raises no LostFocus, GotFocus or Change, and the caret stays
    // at 3 with nothing selected.
    QVERIFY(log.events.isEmpty());
    w.leave();
    QCOMPARE(log.events, (QStringList{"Change", "LostFocus"}));
}

// A window that moves the focus while a message box is up (as after a
// refusal) has left the field once it is active again.
void TestInputControls::focusMovedWhileAnotherWindowIsActiveLeavesField()
{
    FocusWindow w("ucKingakuInput");
    QVERIFY(w.activate());
    w.field->setText("1234567");
    w.enter();
    EventLog log(w.field.get());
    {
        QWidget box;
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box, testsupport::kHangMs));
        // The focus is moved inside the inactive window.
        w.other.setFocus(Qt::OtherFocusReason);
    }
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window, testsupport::kHangMs));
    // On reactivation the field counts as left: the amount is formatted and Change then LostFocus
    // are raised once.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&w.other));
    QCOMPARE(w.field->TextBox()->text(), QString("1,234,567"));
    QCOMPARE(log.events, (QStringList{"Change", "LostFocus"}));

    // Entering it again is a new entry.
    log.events.clear();
    // Coming back is a fresh entry: the separators are removed again and only GotFocus is raised.
    w.enter();
    QCOMPARE(w.field->TextBox()->text(), QString("1234567"));
    QCOMPARE(log.events, QStringList{"GotFocus"});
}

// A window that loses the activation and gets it back in one moment (the
// window manager activating it late, after the program gave it the
// keyboard) keeps the edit going: the keys typed after it carry on where
// the ones before it stopped. (An amount box does so as the tests above
// show.)
void TestInputControls::passingActivationKeepsTheEdit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("stored");
    // Keys before and after the activation round trip together make 2026/12/04. Here the break
    // falls inside the month's digits; in the next row it falls just after the month.
    QTest::newRow("date box, inside the month") << "date" << "2026/1" << "2/04" << "2026/12/04";
    QTest::newRow("date box, a part just filled") << "date" << "202612" << "04" << "2026/12/04";
    QTest::newRow("grid cell") << "cell" << "ab" << "cd" << "abcd";
}

void TestInputControls::passingActivationKeepsTheEdit()
{
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    DateBox *date = nullptr;
    grid::FlexGrid *cells = nullptr;
    if (kind == "date") {
        date = new DateBox(&window);
        // A date that is not the expected one, so a result of 2026/12/04 can only come from the
        // typing.
        date->setDate(QDate(2025, 1, 1));
        layout->addWidget(date);
    } else {
        cells = new grid::FlexGrid(&window);
        cells->setCols(2);
        cells->setRows(2);
        // Only column 1 is editable, so EditCell on (1, 1) must open an editor.
        cells->setColumnEditable(1, true);
        layout->addWidget(cells);
    }
    QVERIFY(showActive(&window));
    if (date) {
        date->takeFocus();
    } else {
        cells->setFocus(Qt::OtherFocusReason);
        cells->setCurrentCell(1, 1);
        cells->EditCell();
        QVERIFY(cells->editor());
    }
    // A QPointer becomes null if the editor is deleted during the activation round trip, so the
    // test then fails at the check below instead of using a dangling pointer.
    const QPointer<QWidget> typedInto = QApplication::focusWidget();
    QVERIFY(typedInto);
    keynotation::type(before, typedInto);
    {
        // The passing window is destroyed at the end of its block, before the test window is
        // activated again.
        QWidget passing;
        passing.show();
        QApplication::setActiveWindow(&passing);
        QVERIFY(QTest::qWaitForWindowActive(&passing, testsupport::kHangMs));
    }
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, testsupport::kHangMs));
    QVERIFY(typedInto);
    QCOMPARE(QApplication::focusWidget(), typedInto.data());
    keynotation::type(after, typedInto);
    if (date) {
        QTEST(date->date().toString(QStringLiteral("yyyy/MM/dd")), "stored");
    } else {
        // The editor's text has to be written into the cell before TextMatrix can read it.
        cells->commitEdit();
        QTEST(cells->TextMatrix(1, 1), "stored");
    }
}

void TestInputControls::amountLeavingCleansText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("kingaku: nine digits") << "ucKingakuInput" << "123456789" << "123,456,789";
    QTest::newRow("kingaku: negative") << "ucKingakuInput" << "-12345678" << "-12,345,678";
    // A minus anywhere but first, or a minus with no digits, leaves no number, and the field is
    // cleared on leaving.
    QTest::newRow("kingaku: minus inside") << "ucKingakuInput" << "12-3" << "";
    QTest::newRow("kingaku: lone minus") << "ucKingakuInput" << "-" << "";
    QTest::newRow("tanka: decimal kept") << "ucTankaInput" << "1234.5" << "1,234.5";
    // A trailing point is dropped on leaving: "12." shows as "12".
    QTest::newRow("tanka: trailing point") << "ucTankaInput" << "12." << "12";
    // More decimals than typing allows empties the field on leaving.
    QTest::newRow("tanka: four decimals") << "ucTankaInput" << "12.3456" << "";
}

void TestInputControls::amountLeavingCleansText()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FocusWindow w(kind);
    QVERIFY(w.activate());
    w.enter();
    keynotation::type(typed, w.field->TextBox());
    // While the field has the focus the text stays exactly as typed.
    QCOMPARE(w.field->TextBox()->text(), typed);
    w.leave();
    QCOMPARE(w.field->TextBox()->text(), shown);
}

void TestInputControls::amountAssignmentFormats_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("shown");
    // Assigning to an amount field formats a number, keeps an assigned decimal or separators, and
    // clears text that is no number.
    QTest::newRow("kingaku: decimal assigned") << "ucKingakuInput" << "12.5" << "12.5";
    QTest::newRow("kingaku: separators kept") << "ucKingakuInput" << "1,000" << "1,000";
    QTest::newRow("kingaku: no number") << "ucKingakuInput" << "abc" << "";
    QTest::newRow("tanka: empty") << "ucTankaInput" << "" << "";
    QTest::newRow("tanka: negative decimal") << "ucTankaInput" << "-1234.25" << "-1,234.25";
}

void TestInputControls::amountAssignmentFormats()
{
    QFETCH(QString, kind);
    QFETCH(QString, assigned);
    QFETCH(QString, shown);
    auto c = makeControl(kind);
    c->setText(assigned);
    QCOMPARE(c->TextBox()->text(), shown);
}

void TestInputControls::storedNumberSurvivesEntering_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed"); // after entering; empty: nothing typed
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("left");
    // "1234.5678" has more decimals than typed text may keep, yet a stored number keeps them
    // through entering and leaving.
    QTest::newRow("four decimals walked through") << "1234.5678" << "" << "1234.5678" << "1,234.5678";
    QTest::newRow("negative") << "-0.00005" << "" << "-0.00005" << "-0.00005";
    QTest::newRow("thirteen digits") << "1234567890123" << "" << "1234567890123" << "1,234,567,890,123";
    // Once the user types, the rules for typed text apply again, and "12.3456" is cleared on
    // leaving.
    QTest::newRow("retyped: the typed rule") << "1234.5678" << "12.3456" << "1234.5678" << "";
    QTest::newRow("typed over") << "1234.5678" << "99.5" << "1234.5678" << "99.5";
}

// A stored number is shown whole, more decimals than typing takes
// included, through entering and leaving; typing brings back the rules of
// typed text.
void TestInputControls::storedNumberSurvivesEntering()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    FocusWindow w("ucTankaInput");
    QVERIFY(w.activate());
    auto *tanka = static_cast<ucTankaInput *>(w.field.get());
    tanka->showStoredNumber(stored);
    w.enter();
    // On entry the edit form is the stored number without separators.
    QTEST(tanka->TextBox()->text(), "edited");
    if (!typed.isEmpty()) {
        // Nine characters refuse typing until some are taken away.
        QTest::keyClick(tanka->TextBox(), Qt::Key_Backspace);
        keynotation::type(typed, tanka->TextBox());
    }
    w.leave();
    QTEST(tanka->TextBox()->text(), "left");
    // A second pass of entering and leaving shows the same text, so the stored form survives
    // repeated passes.
    w.enter();
    w.leave();
    QTEST(tanka->TextBox()->text(), "left");
}

void TestInputControls::rightLabelGeometryAndColour()
{
    QWidget window;
    ucRightLabel label(&window);
    window.show();
    label.setCaption("1,234,567");
    QCOMPARE(label.Caption(), QString("1,234,567"));
    QVERIFY(label.Label1()->alignment() & Qt::AlignRight);
    for (int width : {100, 250, 600}) {
        label.resize(width, label.height());
        // The picture spans the whole control at every width.
        QCOMPARE(label.Picture1()->width(), width);
        // The label's right edge sits 100 twips in from the control's right edge, converted to
        // pixels for this widget.
        QCOMPARE(label.Label1()->geometry().right() + 1, width - ui::twipsToPixelsX(100, &label));
    }
    label.setForeColor(255);
    QCOMPARE(label.ForeColor(), 255);
    // 255 gives pure red, so the red part is held in the lowest byte.
    QCOMPARE(label.Label1()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // 0x10000 throws std::out_of_range and leaves the colour at 255.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, label.setForeColor(0x10000));
    QCOMPARE(label.ForeColor(), 255);
}

void TestInputControls::titleLabelBand()
{
    QWidget window;
    ucTitleLabel title(&window);
    window.show();
    title.setCaption("伝票一覧");
    for (int width : {200, 800}) {
        title.resize(width, title.height());
        // The band is 10 twips narrower than the control at each width.
        QCOMPARE(title.Picture1()->width(), width - ui::twipsToPixelsX(10, &title));
    }
    QCOMPARE(title.Picture1()->palette().color(QPalette::Window), QColor(224, 224, 224));
    // The control's height is fixed at 315 twips.
    QCOMPARE(title.height(), ui::twipsToPixelsY(315, &title));
}


// A date box takes the date the input method commits, however the input
// method composed it: from the first digit (ibus), after a first digit that
// went in as a key (fcitx5), committed in parts, or given up.
void TestInputControls::dateComposedByTheInputMethod_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("shown");
    // Each event "preedit|commit"; keys typed first.
    QTest::newRow("composed from the first digit")
        << "" << QStringList{"２|", "２０|", "２０２６１２０|", "２０２６１２０５|", "|２０２６１２０５"} << "2026/12/05";
    QTest::newRow("with separators") << "" << QStringList{"２|", "２０２６・１２・０５|", "|２０２６・１２・０５"} << "2026/12/05";
    QTest::newRow("first digit as a key") << "2" << QStringList{"０|", "０２６１２０５|", "|０２６１２０５"} << "2026/12/05";
    // In the second event, 2026 is committed while 12 starts a new composition.
    QTest::newRow("committed in parts") << "" << QStringList{"２０２６|", "１２|２０２６", "|１２", "０５|", "|０５"}
                                        << "2026/12/05";
    // An empty commit after a composition changes nothing: the date stays 2026/12/10.
    QTest::newRow("given up") << "" << QStringList{"２|", "２０|", "|"} << "2026/12/10";
    // The key typed before the composition stays, so the year shows just 2 when the composition is
    // given up.
    QTest::newRow("given up after a first digit") << "2" << QStringList{"０|", "|"} << "2/12/10";
}

void TestInputControls::dateComposedByTheInputMethod()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, events);
    QWidget window;
    auto *box = new DateBox(&window);
    box->setDate(QDate(2026, 12, 10));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, testsupport::kHangMs));
    box->takeFocus();
    // keyClicks with an empty string types nothing, so rows without keys start straight with the
    // events.
    QTest::keyClicks(box, keys);
    for (const QString &e : events) {
        const QStringList parts = e.split(QLatin1Char('|'));
        QList<QInputMethodEvent::Attribute> attributes;
        // A preedit gets a visible cursor, of length 1, at its end; an empty preedit gets no
        // attributes.
        if (!parts.at(0).isEmpty())
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(parts.at(0).size()), 1);
        QInputMethodEvent event(parts.at(0), attributes);
        event.setCommitString(parts.at(1));
        QApplication::sendEvent(box, &event);
    }
    QTEST(box->text(), "shown");
}

// Every date box (the date bar's, the slip editor's 納期, the invoice
// window's, the filter's date condition: all DateBox; the slip dialogs'
// with their empty date) takes a paste by every way into it through the
// boxes' one paste rule: a date copied from a spreadsheet cell, its line
// break and all, replaces the date whole; what is not one date changes
// nothing and the note at the box says why.
void TestInputControls::dateBoxTakesAPasteWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    const QString refusedBreak = QStringLiteral("貼り付けできません：改行はこの欄に入力できません");
    const struct {
        const char *name;
        QString pasted;
        QString shown;
        QString note;
    } pastes[] = {
        {"a cell with its line break", QStringLiteral("20261205\n"), QStringLiteral("2026/12/05"), QString()},
        {"two cells", QStringLiteral("12\n34"), QStringLiteral("2026/12/10"), refusedBreak},
        {"two dates", QStringLiteral("2026/12/01\n2026/12/31"), QStringLiteral("2026/12/10"), refusedBreak},
        {"full-width with blanks and CR LF", QStringLiteral("　２０２６－１２－０５\r\n"), QStringLiteral("2026/12/05"),
         QString()},
        {"no such day", QStringLiteral("2026/13/45"), QStringLiteral("2026/12/10"),
         QStringLiteral("貼り付けできません：「2026/13/45」は日付として読めません")},
        {"a date in words", QStringLiteral("12月5日"), QStringLiteral("2026/12/10"),
         QStringLiteral("貼り付けできません：「月」はこの欄に入力できません")},
    };
    // The middle button pastes the X selection, which only the run on a
    // display of its own (-privatedisplay) has: offscreen there is no such
    // way into the box.
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    for (const char *kind : {"date box", "slip dialogs' date box"}) {
        for (const char *route : {"Ctrl+V", "Shift+Insert", "middle button", "menu"}) {
            // Without a selection the middle-button route is left out instead of being run.
            if (qstrcmp(route, "middle button") == 0 && !selection)
                continue;
            for (const auto &p : pastes)
                QTest::addRow("%s, %s, %s", kind, route, p.name) << kind << route << p.pasted << p.shown << p.note;
        }
    }
}

void TestInputControls::dateBoxTakesAPasteWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, route);
    QFETCH(QString, pasted);
    QClipboard *clipboard = QGuiApplication::clipboard();
    QWidget window;
    window.resize(300, 200);
    auto *layout = new QVBoxLayout(&window);
    // DatePicker is used through a DateBox pointer, so both kinds run the same test code.
    DateBox *box = kind == "date box" ? new DateBox(&window) : new slipdialog::DatePicker(&window);
    layout->addWidget(box);
    layout->addStretch();
    box->setDate(QDate(2026, 12, 10));
    QVERIFY(showActive(&window));
    box->takeFocus();
    // The clipboard and the selection hold different dates: a route that
    // reads the other one shows its date.
    const QString other = QStringLiteral("2001/01/01");
    const bool bySelection = route == "middle button";
    clipboard->setText(bySelection ? other : pasted);
    if (clipboard->supportsSelection()) {
        clipboard->setText(bySelection ? pasted : other, QClipboard::Selection);
        // Taking the X selection is not immediate, so the test waits until the selection is owned.
        QTRY_VERIFY(clipboard->ownsSelection());
    }
    // The date box's own line edit, its direct child. The middle button is clicked on it at x=4,
    // halfway down.
    auto *edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(edit);
    if (route == "Ctrl+V")
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    else if (route == "Shift+Insert")
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    else if (route == "middle button")
        QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(4, edit->height() / 2));
    else
        pasteByRoute(edit, route);
    QTEST(box->text(), "shown");
    // The note is searched only among the window's direct children.
    auto *note = window.findChild<QLabel *>(QStringLiteral("boxNote"), Qt::FindDirectChildrenOnly);
    QTEST(note && note->isVisible() ? note->text() : QString(), "note");
}

// Every date box asks the input method to stay out, as the ID and number
// fields do, whatever the box went through: ibus and fcitx5 with mozc on
// would compose the digits over the selected part of the date and keep the
// first Enter for themselves. The question comes to the box with the focus.
void TestInputControls::dateBoxKeepsTheInputMethodOut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");
    for (const char *kind : {"date box", "slip dialogs' date box"}) {
        for (const char *change : {"as made", "read-only and back", "disabled and back", "no date shown"})
            QTest::addRow("%s, %s", kind, change) << kind << change;
    }
}

void TestInputControls::dateBoxKeepsTheInputMethodOut()
{
    QFETCH(QString, kind);
    QFETCH(QString, change);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    DateBox *box = kind == "date box" ? new DateBox(&window) : new slipdialog::DatePicker(&window);
    layout->addWidget(box);
    box->setDate(QDate(2026, 12, 10));
    if (change == "read-only and back") {
        box->setReadOnly(true);
        box->setReadOnly(false);
    } else if (change == "disabled and back") {
        box->setEnabled(false);
        box->setEnabled(true);
    } else if (change == "no date shown") {
        // A blank special-value text together with the minimum date is how the box shows no date.
        box->setSpecialValueText(QStringLiteral(" "));
        box->setDate(box->minimumDate());
    }
    QVERIFY(showActive(&window));
    box->takeFocus();
    // QTRY_COMPARE waits until the box is the focus object that the input method would question.
    QTRY_COMPARE(QGuiApplication::focusObject(), static_cast<QObject *>(box));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    // The query goes to the current focus object, the same path an input method takes.
    QApplication::sendEvent(QGuiApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), false);
    QCOMPARE(box->inputMethodQuery(Qt::ImEnabled).toBool(), false);
    QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled));
    // Digits typed with the input method kept out still make the date.
    keynotation::type(QStringLiteral("20261206"), box);
    QCOMPARE(box->date(), QDate(2026, 12, 6));
}

// A screen reader finds a date box as it finds every spin box of the
// program: one box that holds its date, the text part no box of its own
// (Qt leaves a spin box's own line edit out of what assistive programs see,
// and the date box's line edit, which guards its pastes, is that part).
void TestInputControls::dateBoxIsOneBoxToAssistiveTools_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("date box") << "date box";
    QTest::newRow("slip dialogs' date box") << "slip dialogs' date box";
}

void TestInputControls::dateBoxIsOneBoxToAssistiveTools()
{
    QFETCH(QString, kind);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    DateBox *box = kind == "date box" ? new DateBox(&window) : new slipdialog::DatePicker(&window);
    // A plain QDateEdit with the same format and date is the reference for how a spin box looks to
    // assistive tools.
    auto *plain = new QDateEdit(&window);
    layout->addWidget(box);
    layout->addWidget(plain);
    box->setDate(QDate(2026, 12, 10));
    plain->setDisplayFormat(box->displayFormat());
    plain->setDate(box->date());
    QVERIFY(showActive(&window));
    const auto parts = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QStringList roles;
        for (int i = 0; iface && i < iface->childCount(); ++i)
            roles << QString::number(iface->child(i)->role());
        return roles;
    };
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("2026/12/10"));
    // The date box must show assistive tools the same children as the plain date edit.
    QCOMPARE(parts(box), parts(plain));
}

QVX_TEST_MAIN_OR_PRIVATE_DISPLAY(TestInputControls, session, notRunning)
#include "tst_inputcontrols.moc"
