/*
 * Checks which key presses a focused box keeps from its window's key preview, and which widgets
 * count as such a box. Each row of the first table builds a key press and passes it through
 * ui::textKeyOf to ui::boxKeepsKey along with a TextFocus, then compares the result with the row's
 * "kept" flag. Each row of the second table builds a bare widget and compares ui::textFocusOf on
 * it with the expected TextFocus.
 */
#include "platform/ui/TextBoxKeys.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>
#include <memory>

using ui::TextFocus;

// Registers TextFocus with the meta-type system, which QTest::addColumn<TextFocus> and QFETCH need
// to carry it as test data.
Q_DECLARE_METATYPE(TextFocus)

// Which keys a box with text keeps from its window's key preview, and what
// counts as such a box.
class tst_TextBoxKeys : public QObject {
    Q_OBJECT
private slots:
    void boxKeepsItsEditingKeys_data();
    void boxKeepsItsEditingKeys();
    void whatHoldsTheKeyboard_data();
    void whatHoldsTheKeyboard();
};

void tst_TextBoxKeys::boxKeepsItsEditingKeys_data()
{
    // The column order must match the order in which each row is streamed into QTest::newRow
    // below.
    QTest::addColumn<TextFocus>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    // QFETCH needs the exact type given to addColumn, so every modifier value is held as
    // Qt::KeyboardModifiers rather than as a bare enumerator.
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto none = Qt::KeyboardModifiers();
    // The rows follow one rule per focus kind. Editable keeps every key here except plain Ctrl+F,
    // and Ctrl+Shift+F is still kept because its modifiers differ. ReadOnly keeps copy, select all
    // and paste, but not Ctrl+F or a plain letter. None keeps nothing.
    const struct {
        const char *name;
        TextFocus focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        bool kept;
    } rows[] = {
        // A date box: its menu's paste, copy, cut and select all.
        {"date box, Ctrl+V", TextFocus::Editable, Qt::Key_V, ctrl, "\x16", true},
        {"date box, Ctrl+C", TextFocus::Editable, Qt::Key_C, ctrl, "\x03", true},
        {"date box, Ctrl+X", TextFocus::Editable, Qt::Key_X, ctrl, "\x18", true},
        {"date box, Ctrl+A", TextFocus::Editable, Qt::Key_A, ctrl, "\x01", true},
        {"date box, Ctrl+F is the window's find", TextFocus::Editable, Qt::Key_F, ctrl, "\x06", false},
        {"date box, a digit", TextFocus::Editable, Qt::Key_5, none, "5", true},
        {"date box, a keypad digit", TextFocus::Editable, Qt::Key_5, Qt::KeypadModifier, "5", true},
        {"date box, Ctrl+Shift+F is no find", TextFocus::Editable, Qt::Key_F, ctrl | Qt::ShiftModifier, "\x06", true},
        // Read-only text: copied and selected; a paste stores no slip.
        {"read-only text, Ctrl+C", TextFocus::ReadOnly, Qt::Key_C, ctrl, "\x03", true},
        {"read-only text, Ctrl+A", TextFocus::ReadOnly, Qt::Key_A, ctrl, "\x01", true},
        {"read-only text, Ctrl+V", TextFocus::ReadOnly, Qt::Key_V, ctrl, "\x16", true},
        {"read-only text, Ctrl+F", TextFocus::ReadOnly, Qt::Key_F, ctrl, "\x06", false},
        {"read-only text, a letter", TextFocus::ReadOnly, Qt::Key_A, none, "a", false},
        // A list, a tree, a drop-down: the window's commands and no typing.
        {"list, Ctrl+V", TextFocus::None, Qt::Key_V, ctrl, "\x16", false},
        {"list, Ctrl+C", TextFocus::None, Qt::Key_C, ctrl, "\x03", false},
        {"list, Ctrl+A", TextFocus::None, Qt::Key_A, ctrl, "\x01", false},
        {"list, Ctrl+F", TextFocus::None, Qt::Key_F, ctrl, "\x06", false},
        {"drop-down, a letter", TextFocus::None, Qt::Key_A, Qt::ShiftModifier, "A", false},
    };
    // The text is ASCII, so a Latin-1 conversion keeps it as it is.
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.focus << r.key << r.modifiers << QString::fromLatin1(r.text) << r.kept;
}

void tst_TextBoxKeys::boxKeepsItsEditingKeys()
{
    QFETCH(TextFocus, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    // The press is built on the stack and sent to no widget, so only its key, modifiers and text
    // reach textKeyOf.
    const QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // QTEST compares the result with the current row's "kept" column by name.
    QTEST(ui::boxKeepsKey(focus, ui::textKeyOf(&press)), "kept");
}

namespace {

// A widget of a kind the main window or its future panes may give the
// keyboard to.
QWidget *makeWidget(const QString &kind)
{
    // Each kind string must match a row of whatTheKeyboard_data exactly, or the widget falls
    // through to a button.
    if (kind == "line edit")
        return new QLineEdit;
    if (kind == "read-only line edit") {
        auto *edit = new QLineEdit;
        edit->setReadOnly(true);
        return edit;
    }
    if (kind == "date box")
        return new QDateEdit;
    if (kind == "read-only spin box") {
        auto *spin = new QSpinBox;
        spin->setReadOnly(true);
        return spin;
    }
    // One branch builds both drop-downs and makes the combo box editable only for the "editable
    // drop-down" kind.
    if (kind == "editable drop-down" || kind == "drop-down chosen from") {
        auto *combo = new QComboBox;
        combo->setEditable(kind == "editable drop-down");
        return combo;
    }
    if (kind == "text editor")
        return new QPlainTextEdit;
    if (kind == "read-only text view")
        return new QTextBrowser;
    // Keyboard selection is what makes this label count as read-only text; the plain label below
    // stays None.
    if (kind == "label selected from the keyboard") {
        auto *label = new QLabel(QStringLiteral("2026/12/09"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    }
    if (kind == "label")
        return new QLabel(QStringLiteral("顧客"));
    if (kind == "list")
        return new QTreeView;
    // Any other kind, including "button", gets a push button, so a misspelt kind tests a button.
    return new QPushButton;
}

} // namespace

// Each kind is both the row's name and the key that makeWidget is given.
void tst_TextBoxKeys::whatHoldsTheKeyboard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TextFocus>("focus");
    const struct {
        const char *kind;
        TextFocus focus;
    } rows[] = {
        {"line edit", TextFocus::Editable},
        {"read-only line edit", TextFocus::ReadOnly},
        {"date box", TextFocus::Editable},
        {"read-only spin box", TextFocus::ReadOnly},
        {"editable drop-down", TextFocus::Editable},
        {"drop-down chosen from", TextFocus::None},
        {"text editor", TextFocus::Editable},
        {"read-only text view", TextFocus::ReadOnly},
        {"label selected from the keyboard", TextFocus::ReadOnly},
        {"label", TextFocus::None},
        {"list", TextFocus::None},
        {"button", TextFocus::None},
    };
    for (const auto &r : rows)
        QTest::newRow(r.kind) << QString::fromLatin1(r.kind) << r.focus;
}

void tst_TextBoxKeys::whatHoldsTheKeyboard()
{
    QFETCH(QString, kind);
    QFETCH(TextFocus, focus);
    // The widget has no parent and is never shown, and unique_ptr deletes it even when QCOMPARE
    // returns early.
    const std::unique_ptr<QWidget> widget(makeWidget(kind));
    // Both sides are compared as int, so a mismatch prints the two enumerators as numbers.
    QCOMPARE(int(ui::textFocusOf(widget.get())), int(focus));
}

// Expands to a main that creates the application object the widgets need, then runs every slot.
QTEST_MAIN(tst_TextBoxKeys)
#include "tst_textboxkeys.moc"
