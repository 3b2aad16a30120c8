#include "platform/keys/KeyRule.h"
#include "platform/keys/WindowTimings.h"

#include <QStringList>
#include <QtTest>

// The key gate's rule, fed the window system's events as a script, without
// a window system: what becomes of each key typed ahead.
//
// A script is a list of steps separated by "; ":
//   "at N"            the clock reads N ms
//   "ready"/"unready" the window that should have the keyboard has it, or not
//   "show W", "focus W", "gone W"
//                     a window the window manager is to give the keyboard is
//                     shown, gets the keyboard, goes
//   "key K"           a key comes; K is a letter, or Esc (a progress window's
//                     cancel key), or Enter/Space (press its focused button)
//   "click"           a click comes
//   "hold"            a click comes as the pointer device made it, which the
//                     window manager may hold before the program has it
//   "stray K"         the key K, let go before, reached a window that had gone
//                     and comes back to be held
//   "take", "reach", "land"
//                     the key let go was taken on its way (the input method
//                     asked, a button's shortcut pressed it) or its handler
//                     pressed a button, reached its window, was handled (or
//                     kept by the input method)
//   "wait", "wait shown", "wait focused", "wait focused cancel", "end wait"
//                     a progress window: its work begins (the window shows,
//                     has the keyboard, its キャンセル the focus), ends; a
//                     key typed while it shows is typed at it
//   "next"            the gate looks for the next key's turn
// Each key step logs "K" (goes on at once) or "(K)" (held), a click step
// "click" (goes on at once), "(click)" (goes on behind the key in flight) or
// "[click]" (held behind the keys held); each next logs
// "K" sent, "K!" sent to the window on top, "K>" sent to the progress
// window, or "-"; "busy" logs whether the gate is busy.

namespace {

using ui::KeyRule;

// The keys' names, by their numbers.
QStringList &names()
{
    static QStringList all;
    return all;
}

KeyRule::Key key(const QString &name)
{
    KeyRule::Key k;
    names().append(name);
    k.number = std::uint64_t(names().size());
    if (name == QLatin1String("Esc"))
        k.kind = KeyRule::Kind::Cancel;
    else if (name == QLatin1String("Enter") || name == QLatin1String("Space"))
        k.kind = KeyRule::Kind::Press;
    return k;
}

QString name(const KeyRule::Key &k)
{
    return names().value(qsizetype(k.number) - 1);
}

QString run(const QString &script)
{
    KeyRule rule;
    KeyRule::Ms now = 0;
    QStringList log;
    const auto window = [](const QString &w) { return KeyRule::WindowId(w.at(0).unicode()); };
    // The progress window, while it shows.
    KeyRule::WindowId progress = 0;
    for (const QString &step : script.split(QStringLiteral("; "))) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.value(0), arg = words.value(1);
        if (verb == QLatin1String("at"))
            now = arg.toLongLong();
        else if (verb == QLatin1String("ready") || verb == QLatin1String("unready"))
            rule.keyboardReady(verb == QLatin1String("ready"), now);
        else if (verb == QLatin1String("show"))
            rule.windowShown(window(arg), now);
        else if (verb == QLatin1String("focus"))
            rule.windowFocused(window(arg));
        else if (verb == QLatin1String("gone"))
            rule.windowGone(window(arg));
        else if (verb == QLatin1String("key")) {
            KeyRule::Key k = key(arg);
            k.typedAt = progress;
            log << (rule.typed(k, now) ? arg : QLatin1Char('(') + arg + QLatin1Char(')'));
        }
        else if (verb == QLatin1String("stray"))
            rule.strayed(key(arg));
        else if (verb == QLatin1String("click") || verb == QLatin1String("hold")) {
            // The pointer device's copy is never handed on itself.
            const bool held = verb == QLatin1String("hold");
            KeyRule::Key click = held ? KeyRule::Key{} : key(QStringLiteral("click"));
            click.click = true;
            switch (rule.clicked(click, now, held)) {
            case KeyRule::Click::Now:
                log << QStringLiteral("click");
                break;
            case KeyRule::Click::After:
                log << QStringLiteral("(click)");
                break;
            case KeyRule::Click::Held:
                log << QStringLiteral("[click]");
                break;
            }
        }
        else if (verb == QLatin1String("take"))
            rule.taken(now);
        else if (verb == QLatin1String("reach"))
            rule.reached();
        else if (verb == QLatin1String("land"))
            rule.landed();
        else if (verb == QLatin1String("wait")) {
            const bool focused = words.contains(QLatin1String("focused"));
            progress = focused || words.contains(QLatin1String("shown")) ? window(QStringLiteral("P")) : 0;
            rule.waiting(true, progress, focused, words.contains(QLatin1String("cancel")));
        } else if (verb == QLatin1String("end")) {
            progress = 0;
            rule.waiting(false);
        }
        else if (verb == QLatin1String("busy"))
            log << (rule.busy(now) || rule.inFlight(now) ? QStringLiteral("busy") : QStringLiteral("idle"));
        else if (verb == QLatin1String("next")) {
            const std::optional<KeyRule::Send> send = rule.next(now);
            log << (!send ? QStringLiteral("-")
                          : name(send->key) + (send->forced ? QStringLiteral("!") : send->toWaiting ? QStringLiteral(">") : QString()));
        } else {
            return QStringLiteral("unknown step ") + step;
        }
    }
    return log.join(QLatin1Char(' '));
}

} // namespace

class TestKeyRule : public QObject {
    Q_OBJECT

private slots:
    void keysGoInTurn_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("log");
        const QString landed = QString::number(ui::timings::kUnhandledKeyMs);
        const QString late = QString::number(ui::timings::kWindowReadyMs);
        // A key at a time: the next waits until the one before has reached
        // its window and been handled.
        QTest::newRow("keys typed slowly go on at once")
            << "ready; key a; reach; land; key b; reach; land; busy" << "a b idle";
        QTest::newRow("a key behind one not yet handled waits for it")
            << "ready; key a; key b; next; reach; next; land; next; busy" << "a (b) - - b busy";
        QTest::newRow("the key handled, held keys go one by one")
            << "ready; key a; key b; key c; reach; land; next; next; reach; land; next" << "a (b) (c) b - c";
        // A window opening: the key that opens it goes, the keys after it
        // are the new window's.
        QTest::newRow("a window opening takes the keys after the one that opened it")
            << "ready; key F; key x; show W; unready; reach; land; next; focus W; next; ready; next"
            << "F (x) - - x";
        QTest::newRow("a window the window manager never gives the keyboard holds the keys no longer than its time")
            << "ready; key F; key x; at 10; show W; reach; land; next; at " + QString::number(10 + ui::timings::kWindowReadyMs - 1)
                   + "; next; at " + QString::number(10 + ui::timings::kWindowReadyMs) + "; next"
            << "F (x) - - x!";
        // A popup Qt shows by itself (a drop-down's list, a calendar) is no
        // window the gate waits for: its opener keeps the keyboard.
        QTest::newRow("a popup Qt shows takes the keys at once")
            << "ready; key Alt; reach; land; key c; reach; land; key 0" << "Alt c 0";
        // A modal box: its opener's window stops being the one that should
        // have the keyboard until the box has it.
        QTest::newRow("a modal box takes the keys once it has the keyboard")
            << "ready; key F; key Enter; show Q; unready; reach; land; next; focus Q; ready; next; reach; land; gone Q; "
               "next; busy"
            << "F (Enter) - Enter - idle";
        QTest::newRow("keys typed into a window that hides wait for the next window")
            << "ready; key Enter; key a; gone Q; unready; reach; land; next; ready; next" << "Enter (a) - a";
        // The input method: a key it keeps comes no further, and its turn is
        // over with the answer; a key it hands back goes on to its window.
        QTest::newRow("a key the input method keeps ends its turn with the answer")
            << "ready; key k; key y; take; next; land; next" << "k (y) - y";
        QTest::newRow("a key the input method hands back is waited for as long as any key")
            << "ready; at 0; key k; key y; at 200; take; at " + QString::number(200 + ui::timings::kUnhandledKeyMs - 1)
                   + "; next; at " + QString::number(200 + ui::timings::kUnhandledKeyMs) + "; next"
            << "k (y) - y";
        QTest::newRow("a key nothing handles holds the next no longer than its time")
            << "ready; at 0; key a; key b; at " + QString::number(ui::timings::kUnhandledKeyMs - 1) + "; next; at "
                   + landed + "; next"
            << "a (b) - b";
        // A shortcut that presses a button: Qt clicks it a moment later, and
        // the window the click opens takes the keys after it.
        QTest::newRow("the keys after a button's shortcut wait for its click and the window it opens")
            << "ready; at 0; key AltS; key Enter; take; at 100; next; reach; show Q; unready; land; next; focus Q; ready; next"
            << "AltS (Enter) - - Enter";
        // A key whose handler pressed a button Qt clicks a moment later (a
        // message box's letter without Alt): the keys after it wait for the
        // click, and no longer than a key's time.
        QTest::newRow("the keys after a key whose handler pressed a button wait for its click, for a key's time")
            << "ready; at 0; key y; key AltS; reach; at 50; take; at 100; next; at "
                   + QString::number(50 + ui::timings::kUnhandledKeyMs) + "; next"
            << "y (AltS) - AltS";
        // A key that reached a window that had gone, or that a modal window
        // blocks, goes again before the keys typed after it, in the order
        // the keys came back.
        QTest::newRow("keys that reached a window that had gone go again first, in order")
            << "ready; key a; key c; stray a; stray b; land; next; reach; land; next; reach; land; next" << "a (c) a b c";
        // A click opens windows as a key does.
        QTest::newRow("a click goes first; the keys after it wait for it")
            << "ready; click; key a; reach; next; land; next" << "click (a) - a";
        QTest::newRow("a click behind a key in flight comes after it")
            << "ready; key a; click; reach; land; busy" << "a (click) idle";
        // A click that comes while keys typed before it are held waits
        // behind them: a click on a menu after Ctrl+V does not open the menu
        // ahead of the paste.
        QTest::newRow("a click behind held keys goes after them")
            << "ready; key Ctrl; key v; click; key x; reach; land; next; reach; land; next; reach; land; next"
            << "Ctrl (v) [click] (x) v click x";
        QTest::newRow("a click the window manager holds keeps its place behind the keys held before it")
            << "ready; key Ctrl; key v; hold; key x; click; reach; land; next; reach; land; next; reach; land; next"
            << "Ctrl (v) [click] (x) [click] v click x";
        QTest::newRow("a place kept for a click the window manager never lets go holds the keys no longer than its time")
            << "ready; at 0; key Ctrl; key v; hold; key x; reach; land; next; reach; land; next; at " + late + "; next"
            << "Ctrl (v) [click] (x) v - x";
        QTest::newRow("a click while the program works behind a progress window goes on at once")
            << "ready; key Ctrl; key a; reach; land; wait focused cancel; click" << "Ctrl (a) click";
        // A window manager that focuses windows on a click holds the click
        // until it has looked at it, which a busy one does late (its press
        // and its release each), while the keys typed after it come on: they
        // wait for both as for a window the manager is to give the keyboard.
        QTest::newRow("the keys after a click the window manager holds wait for it as for a window")
            << "ready; hold; key a; at " + QString::number(ui::timings::kUnhandledKeyMs + 1) + "; next; at "
                   + QString::number(ui::timings::kWindowReadyMs - 1) + "; next; at " + late + "; next"
            << "click (a) - - a";
        QTest::newRow("a click held, once come, goes on as a click")
            << "ready; hold; key a; at 1000; click; at " + QString::number(1000 + ui::timings::kUnhandledKeyMs - 1)
                   + "; next; at " + QString::number(1000 + ui::timings::kUnhandledKeyMs) + "; next"
            << "click (a) click - a";
        QTest::newRow("the keys wait for a held click's release after its press has been handled")
            << "ready; hold; hold; key a; at 300; click; reach; land; next; click; reach; next; land; next"
            << "click (click) (a) click - click - a";
        QTest::newRow("a click held that comes and reaches its window lets the keys go once handled")
            << "ready; hold; click; key a; reach; next; land; next" << "click (click) (a) - a";
        // A progress window: the keys wait for the window after it, but
        // those that cancel it, which go to it ahead of the others.
        QTest::newRow("keys typed behind a progress window wait for the window after it")
            << "ready; key Enter; key a; key b; wait focused cancel; reach; land; next; end wait; next; reach; land; next"
            << "Enter (a) (b) - a b";
        QTest::newRow("Esc cancels a progress window ahead of the keys typed before it")
            << "ready; key Enter; key a; key Esc; key b; wait focused; reach; land; next; reach; land; next; end wait; next; "
               "reach; land; next"
            << "Enter (a) (Esc) (b) Esc> - a b";
        QTest::newRow("Enter and Space press its focused キャンセル")
            << "ready; key Enter; key a; wait focused cancel; key Space; reach; land; next" << "Enter (a) (Space) Space>";
        QTest::newRow("Enter typed once it shows presses キャンセル once it has the keyboard")
            << "ready; key V; wait shown; key Enter; reach; land; next; wait focused cancel; next" << "V (Enter) - Enter>";
        // Enter and Space typed before the window showed were meant for
        // the window after it (the message the work ends with): they wait
        // for it as every other key does, and the work is not cut short.
        QTest::newRow("Enter and Space typed before it showed wait for the window after it")
            << "ready; key V; key Enter; key Space; wait; reach; land; next; wait focused cancel; next; end wait; next; "
               "reach; land; next"
            << "V (Enter) (Space) - - Enter Space";
        QTest::newRow("Enter is the next window's while キャンセル has not the focus")
            << "ready; key Enter; key a; key Enter; wait focused; reach; land; next; end wait; next; reach; land; next"
            << "Enter (a) (Enter) - a Enter";
        QTest::newRow("Esc waits for the progress window to have the keyboard")
            << "ready; key Enter; key Esc; wait; reach; land; next; wait focused; next" << "Enter (Esc) - Esc>";
        QTest::newRow("a wait without a window holds every key")
            << "ready; wait; key Esc; key a; next; end wait; next" << "(Esc) (a) - Esc";
        QTest::newRow("the windows not ready for a while: every key goes to the window on top")
            << "unready; at 0; key a; key b; next; at " + late + "; next; reach; land; next" << "(a) (b) - a! b!";
    }

    void keysGoInTurn()
    {
        QFETCH(QString, script);
        QTEST(run(script), "log");
    }

    // Whether a key's turn ends as it reaches its window, ahead of whatever
    // else the program's loop holds (a file box's completer at work on the
    // character before), so that a burst of keys goes on back to back: a
    // popup of the box typed into, or a drop-down's list, is no reason to
    // wait; a menu is.
    void turnEndsSoon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("release");
        QTest::addColumn<bool>("character");
        QTest::addColumn<bool>("intoTextBox");
        QTest::addColumn<int>("popup");
        QTest::addColumn<bool>("soon");
        using P = KeyRule::Popup;
        const int other = int(KeyRule::Kind::Other), press = int(KeyRule::Kind::Press), cancel = int(KeyRule::Kind::Cancel);
        QTest::newRow("a character into a text box") << other << false << true << true << int(P::None) << true;
        QTest::newRow("a character into a box whose completer list is open")
            << other << false << true << true << int(P::CompleterOfFocus) << true;
        QTest::newRow("a character into a drop-down's list") << other << false << true << false << int(P::DropDownList) << true;
        QTest::newRow("a character with a menu open") << other << false << true << true << int(P::Other) << false;
        QTest::newRow("a character into a box that takes no text") << other << false << true << false << int(P::None) << false;
        QTest::newRow("a key held with Ctrl or Alt") << other << false << false << true << int(P::None) << false;
        QTest::newRow("Enter into a box whose completer list is open")
            << press << false << false << true << int(P::CompleterOfFocus) << false;
        QTest::newRow("Esc into a drop-down's list") << cancel << false << false << false << int(P::DropDownList) << false;
        QTest::newRow("a release with a menu open") << other << true << false << false << int(P::Other) << true;
    }

    void turnEndsSoon()
    {
        QFETCH(int, kind);
        QFETCH(bool, release);
        QFETCH(bool, character);
        QFETCH(bool, intoTextBox);
        QFETCH(int, popup);
        KeyRule::Landing key;
        key.kind = KeyRule::Kind(kind);
        key.release = release;
        key.character = character;
        key.intoTextBox = intoTextBox;
        key.popup = KeyRule::Popup(popup);
        QTEST(KeyRule::landsSoon(key), "soon");
    }
};

QTEST_GUILESS_MAIN(TestKeyRule)

#include "tst_keyrule.moc"
