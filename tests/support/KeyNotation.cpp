/*
 * Turns the tests' key notation into chords, and chords into Qt key events for offscreen tests.
 * parse() walks the string, taking a single character as its own code and a braced name as a
 * click, wait, window-manager step or named key with "+"-joined modifiers, all resolved through
 * one name table. qtKeys() maps the chords to the key, modifiers and text QTest would produce,
 * failing the current test on anything with no key event. type() sends each key as a press and
 * release to the receiver or the current focus, and post() queues them on a window through
 * QueuedKeys.
 */
#include "KeyNotation.h"

#include "QueuedKeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace keynotation {

namespace {

constexpr QLatin1String kClick("Click:");
constexpr QLatin1String kWmStop("WmStop"), kWmGo("WmGo"), kWait("Wait:");

// The X key symbols of the named keys and the Qt keys they stand for.
struct NamedKey {
    unsigned long keysym;
    Qt::Key key;
};

const QHash<QString, NamedKey> &namedKeys()
{
    // Built once, on first use. Enter and Return are two names for one entry's values.
    static const QHash<QString, NamedKey> names = {
        {QStringLiteral("Enter"), {0xff0d, Qt::Key_Return}},
        {QStringLiteral("Return"), {0xff0d, Qt::Key_Return}},
        {QStringLiteral("Tab"), {0xff09, Qt::Key_Tab}},
        {QStringLiteral("Esc"), {0xff1b, Qt::Key_Escape}},
        {QStringLiteral("BackSpace"), {0xff08, Qt::Key_Backspace}},
        {QStringLiteral("Delete"), {0xffff, Qt::Key_Delete}},
        {QStringLiteral("Insert"), {0xff63, Qt::Key_Insert}},
        {QStringLiteral("Space"), {0x20, Qt::Key_Space}},
        {QStringLiteral("Menu"), {0xff67, Qt::Key_Menu}},
        {QStringLiteral("Up"), {0xff52, Qt::Key_Up}},
        {QStringLiteral("Down"), {0xff54, Qt::Key_Down}},
        {QStringLiteral("Left"), {0xff51, Qt::Key_Left}},
        {QStringLiteral("Right"), {0xff53, Qt::Key_Right}},
        {QStringLiteral("Home"), {0xff50, Qt::Key_Home}},
        {QStringLiteral("End"), {0xff57, Qt::Key_End}},
        {QStringLiteral("PageUp"), {0xff55, Qt::Key_PageUp}},
        {QStringLiteral("PageDown"), {0xff56, Qt::Key_PageDown}},
        {QStringLiteral("Alt"), {0xffe9, Qt::Key_Alt}},
        {QStringLiteral("Ctrl"), {0xffe3, Qt::Key_Control}},
        {QStringLiteral("Shift"), {0xffe1, Qt::Key_Shift}},
        {QStringLiteral("Zenkaku"), {0xff2a, Qt::Key_Zenkaku_Hankaku}},
    };
    return names;
}

constexpr unsigned long kF1 = 0xffbe;

unsigned long namedKey(const QString &name)
{
    // A single character names its own lowercased code, so "{Ctrl+A}" and "{Ctrl+a}" give the same
    // symbol.
    if (name.size() == 1)
        return name.at(0).toLower().unicode();
    if (name.size() <= 3 && name.startsWith(QLatin1Char('F'))) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // F1 to F12 only: "F5" gives kF1 + 4; "F13" and "F0" fall through to the table and give 0.
        if (ok && n >= 1 && n <= 12)
            return kF1 + n - 1;
    }
    // 0 marks an unknown name, which parse() rejects.
    return namedKeys().value(name, NamedKey{0, Qt::Key_unknown}).keysym;
}

// The Qt key of a named key's symbol (a single character in braces is
// named by its own code).
Qt::Key qtKeyOf(unsigned long keysym)
{
    // The F keys are checked first as a range, since the table does not hold them.
    if (keysym >= kF1 && keysym < kF1 + 12)
        return Qt::Key(Qt::Key_F1 + int(keysym - kF1));
    // A linear search; Enter and Return share a symbol and a Qt key, so either match gives the
    // same result.
    for (const NamedKey &named : namedKeys())
        if (named.keysym == keysym)
            return named.key;
    if (keysym < 0x80)
        return QTest::asciiToKey(char(keysym));
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers modifiersOf(const QList<unsigned long> &held)
{
    Qt::KeyboardModifiers modifiers;
    for (unsigned long keysym : held) {
        // Only Shift, Ctrl and Alt add a modifier; any other held key adds nothing.
        switch (qtKeyOf(keysym)) {
        case Qt::Key_Shift:
            modifiers |= Qt::ShiftModifier;
            break;
        case Qt::Key_Control:
            modifiers |= Qt::ControlModifier;
            break;
        case Qt::Key_Alt:
            modifiers |= Qt::AltModifier;
            break;
        default:
            break;
        }
    }
    return modifiers;
}

// The focus of the topmost modal window when one is open (it may not be
// the active window yet), else the application's.
QWidget *focus()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (QWidget *w = modal->focusWidget())
            return w;
    }
    return QApplication::focusWidget();
}

} // namespace

QList<Chord> parse(const QString &keys, QString &error)
{
    QList<Chord> chords;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A "{" with no later "}" is typed as an ordinary character, as is any lone "}".
        const qsizetype close = keys.at(i) == QLatin1Char('{') ? keys.indexOf(QLatin1Char('}'), i) : -1;
        if (close < 0) {
            // A plain character chord: its key symbol is its UTF-16 code and nothing is held.
            chords.append(Chord{keys.at(i).unicode(), {}, {}, 0, 0, true});
            continue;
        }
        const QString name = keys.mid(i + 1, close - i - 1);
        if (name.startsWith(kClick)) {
            chords.append(Chord{0, {}, name.mid(kClick.size())});
            i = close;
            continue;
        }
        if (name == kWmStop || name == kWmGo) {
            // 1 stops the window manager, -1 lets it go on.
            chords.append(Chord{0, {}, {}, name == kWmStop ? 1 : -1});
            i = close;
            continue;
        }
        if (name.startsWith(kWait)) {
            bool ok = false;
            chords.append(Chord{0, {}, {}, 0, name.mid(kWait.size()).toInt(&ok)});
            // A wait that is not a number, or is 0 or less, makes the whole string fail.
            if (!ok || chords.last().wait <= 0) {
                error = QStringLiteral("unknown key in ") + keys.mid(i, close - i + 1);
                return {};
            }
            i = close;
            continue;
        }
        // The last part is the key, the rest modifiers: "Ctrl+Shift+Tab" gives Tab with Ctrl and
        // Shift held.
        QStringList parts = name.split(QLatin1Char('+'));
        Chord chord;
        chord.keysym = namedKey(parts.takeLast());
        for (const QString &modifier : parts)
            chord.held << namedKey(modifier);
        // Any unknown part rejects the whole string with an empty list; "{}" fails too, since an
        // empty name looks up 0.
        if (chord.keysym == 0 || chord.held.contains(0)) {
            error = QStringLiteral("unknown key in ") + keys.mid(i, close - i + 1);
            return {};
        }
        chords << chord;
        i = close;
    }
    return chords;
}

QList<QtKey> qtKeys(const QString &keys)
{
    QString error;
    const QList<Chord> chords = parse(keys, error);
    if (!error.isEmpty()) {
        // qFail records a failure on the running test; the caller gets an empty list and sends
        // nothing.
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return {};
    }
    QList<QtKey> events;
    for (const Chord &chord : chords) {
        if (!chord.click.isEmpty() || chord.windowManager != 0 || chord.wait > 0) {
            QTest::qFail(qPrintable(QStringLiteral("no key event types ") + keys), __FILE__, __LINE__);
            return {};
        }
        QtKey event;
        if (chord.character) {
            // A character beyond printable ASCII (a full-width one, as the
            // input method gives it, a NUL) comes as its text alone.
            const bool printable = chord.keysym >= 0x20 && chord.keysym < 0x7f;
            event.key = printable ? QTest::asciiToKey(char(chord.keysym)) : Qt::Key_unknown;
            event.text = QString(QChar(char16_t(chord.keysym)));
            events << event;
            continue;
        }
        event.key = qtKeyOf(chord.keysym);
        event.modifiers = modifiersOf(chord.held);
        if (event.key == Qt::Key_Tab && event.modifiers == Qt::ShiftModifier)
            event.key = Qt::Key_Backtab; // as the window systems give Shift+Tab
        // keyToAscii gives 0 for a key with no character, so an arrow's text stays empty.
        if (const char ascii = QTest::keyToAscii(event.key))
            event.text = QString(QChar::fromLatin1(ascii));
        events << event;
    }
    return events;
}

void type(const QString &keys, QWidget *receiver)
{
    for (const QtKey &k : qtKeys(keys)) {
        // The focus is looked up again for each key, so a key that moves the focus sends the next
        // key to the new control.
        QWidget *to = receiver ? receiver : focus();
        if (!to) {
            QTest::qFail(qPrintable(QStringLiteral("no control has the focus for ") + keys), __FILE__, __LINE__);
            return;
        }
        // Click sends the press and then the release at once.
        QTest::sendKeyEvent(QTest::Click, to, k.key, k.text, k.modifiers);
    }
}

void post(QWindow *window, const QString &keys)
{
    for (const QtKey &key : qtKeys(keys))
        post(window, key);
}

void post(QWindow *window, const QtKey &key)
{
    // Press and release go in as separate events, each handled in its own turn of the loop.
    testsupport::QueuedKeys::post(window, new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers, key.text));
    testsupport::QueuedKeys::post(window, new QKeyEvent(QEvent::KeyRelease, key.key, key.modifiers, key.text));
}

} // namespace keynotation
