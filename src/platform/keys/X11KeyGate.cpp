#include "platform/keys/KeyGate.h"

#ifdef QVX_HAVE_XCB

#include "platform/keys/InputMethodAnswers.h"
#include "platform/keys/KeyRule.h"
#include "platform/keys/KeyboardReturn.h"
#include "platform/keys/X11Connection.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <cstring>
#include <vector>

namespace ui::gate {

namespace {

// Marks the keys the gate sent back to the program; the server passes the
// event's bytes on untouched.
constexpr uint8_t kResentMark = 0x5a;

QWindow *shownHandle(QWidget *widget)
{
    QWindow *window = widget ? widget->window()->windowHandle() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

KeyRule::Raw raw(const xcb_key_press_event_t &key)
{
    KeyRule::Raw bytes{};
    static_assert(sizeof key <= sizeof bytes);
    std::memcpy(bytes.data(), &key, sizeof key);
    return bytes;
}

xcb_key_press_event_t keyEvent(const KeyRule::Raw &bytes)
{
    xcb_key_press_event_t key{};
    std::memcpy(&key, bytes.data(), sizeof key);
    return key;
}

// Every key of the application passes here first, as the X server sends it;
// KeyRule says when each goes on, and it is then sent back through the
// server to the window that has the keyboard, behind whatever the server
// has queued for the program meanwhile.
class X11Gate : public QObject, public QAbstractNativeEventFilter {
public:
    X11Gate() : QObject(qApp)
    {
        m_clock.start();
        readKeyboardMap();
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &X11Gate::look);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
            if (now)
                m_rule.windowFocused(id(now));
            m_inputMethod.focused(now);
            look();
        });
        // Whatever the program did in a turn of its loop may have settled the
        // windows: the held keys look before it waits for more.
        if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance())
            connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (m_rule.holds() || m_clicking)
                    look();
            });
    }

    // The application object owns the gate and is gone by the time its
    // children are deleted.
    ~X11Gate() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool busy() { return m_rule.inFlight(now()) || m_rule.busy(now()); }
    void wake() { look(); }
    // A key Qt handed to a window that had gone, or that a modal window
    // blocks: it is handed on again by Qt itself in its turn (sent through
    // the server, Qt would give it to the window it last counted focused,
    // which may be the one that has gone).
    bool strayed(const QKeyEvent &event)
    {
        const quint64 number = ++m_strayNumber;
        m_strays.emplace(number, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event.clone())));
        KeyRule::Key key;
        key.kind = gate::kindOf(event.key());
        key.again = number;
        m_rule.strayed(key);
        return true;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *generic = static_cast<xcb_generic_event_t *>(message);
        const uint8_t kind = generic->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            serverFocus(*reinterpret_cast<xcb_focus_in_event_t *>(generic));
            return false;
        }
        if (kind == XCB_MAPPING_NOTIFY) {
            readKeyboardMap();
            return false;
        }
        if (isButton(generic)) {
            // A click may open a window as a key does: the keys typed after
            // it wait until Qt has handled it.
            if (m_rule.clicked(now()))
                flies(Flight::Click);
            else if (m_sentAway)
                m_clickAhead = true;
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(generic);
        if ((generic->response_type & 0x80) && key->pad0 == kResentMark) {
            m_sentAway = false;
            if (!m_clickAhead)
                return false; // its turn has come
            // A click reached the program while the key was on its way
            // back, and came first: the key waits for it.
            m_clickAhead = false;
            key->response_type &= 0x7f;
            key->pad0 = 0;
            m_rule.putBack(KeyRule::Key{raw(*key), kindOfCode(key->detail)}, now());
            flies(Flight::Click);
            reached();
            return true;
        }
        m_rule.keyboardReady(ready(), now());
        if (m_rule.typed(KeyRule::Key{raw(*key), kindOfCode(key->detail)}, now())) {
            flies(kind == XCB_KEY_PRESS ? Flight::Press : Flight::Release, key->detail);
            return false;
        }
        look();
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod:
            // The input method took the key in flight instead of its
            // window; while its answer on the key is still to come, the
            // next key waits for it (what it shows meanwhile is no answer).
            if (m_flight == Flight::Press && !m_inputMethod.answerAwaited())
                reached();
            break;
        case QEvent::ChildAdded:
            // Made while Qt hands the key in flight to the input method.
            if (isKey() && !m_sentAway)
                m_inputMethod.made(static_cast<QChildEvent *>(event)->child());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // From the window system, or as the copy the accessibility
            // bridge hands back once the registry has answered on it.
            if ((event->spontaneous() || gate::handedBack(event)) && watched->isWindowType()
                && m_flight == (event->type() == QEvent::KeyPress ? Flight::Press : Flight::Release)
                && m_flightKey == static_cast<QKeyEvent *>(event)->nativeScanCode()) {
                handedTo(QApplication::focusWidget());
                reached();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (m_flight == Flight::Click && event->spontaneous() && watched->isWindowType())
                reached();
            break;
        case QEvent::MetaCall:
            answer(watched);
            break;
        case QEvent::Shortcut:
            if (m_flight == Flight::Press)
                shortcut(watched);
            break;
        case QEvent::Show:
            if (watched->isWidgetType())
                shown(static_cast<QWidget *>(watched));
            else if (watched->isWindowType())
                // A window says it is hiding before it leaves the screen, the
                // moment to pass on the keyboard.
                connect(static_cast<QWindow *>(watched), &QWindow::visibleChanged, this, &X11Gate::hiding,
                        Qt::UniqueConnection);
            break;
        case QEvent::Hide:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                if (QWindow *window = static_cast<QWidget *>(watched)->windowHandle())
                    m_rule.windowGone(id(window));
            break;
        default:
            break;
        }
        return false;
    }

    void customEvent(QEvent *event) override
    {
        if (event->type() == againType()) {
            deliverAgain(static_cast<const Again *>(event)->number);
            return;
        }
        if (event->type() != turnType())
            return;
        const auto *turn = static_cast<const Turn *>(event);
        if (turn->flight != m_flightNumber)
            return; // a flight that ran out meanwhile
        if (turn->turns > 1) {
            QCoreApplication::postEvent(this, new Turn(turn->flight, turn->turns - 1), Qt::LowEventPriority);
            return;
        }
        m_turnPosted = false;
        if (QAbstractButton *button = pressedByHandler()) {
            clickComing(button);
            return;
        }
        m_rule.landed();
        landed();
        look();
    }

private:
    enum class Flight { None, Press, Release, Click };

    static QEvent::Type turnType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // The next turn of whichever event loop runs then, `turns` turns on.
    struct Turn : QEvent {
        Turn(quint64 f, int t) : QEvent(turnType()), flight(f), turns(t) {}
        quint64 flight;
        int turns;
    };

    static QEvent::Type againType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // A held key Qt had made, handed on in a turn of its own.
    struct Again : QEvent {
        explicit Again(quint64 n) : QEvent(againType()), number(n) {}
        quint64 number;
    };

    void handOnAgain(const KeyRule::Send &send)
    {
        auto it = m_strays.find(send.key.again);
        if (it == m_strays.end()) {
            m_rule.landed();
            return;
        }
        it->second->setAccepted(false);
        m_againToWaiting = send.toWaiting;
        flies(it->second->type() == QEvent::KeyPress ? Flight::Press : Flight::Release,
              uint8_t(it->second->nativeScanCode()));
        QCoreApplication::postEvent(this, new Again(send.key.again), Qt::HighEventPriority);
    }

    void deliverAgain(quint64 number)
    {
        auto it = m_strays.find(number);
        if (it == m_strays.end())
            return;
        std::unique_ptr<QKeyEvent> key = std::move(it->second);
        m_strays.erase(it);
        QWindow *target = m_againToWaiting ? shownHandle(waitingWindow()) : keysWindow();
        if (!target) {
            // No window takes it now: it waits at the head again.
            const quint64 back = ++m_strayNumber;
            KeyRule::Key held;
            held.kind = gate::kindOf(key->key());
            held.again = back;
            m_strays.emplace(back, std::move(key));
            m_rule.unsend(held);
            landed();
            armDeadline();
            return;
        }
        // Its turn ends in the next turn of whichever loop runs then, the
        // loop of a window its handler opens included.
        handedTo(QApplication::focusWidget());
        reached();
        handingOn() = key.get();
        QCoreApplication::sendEvent(target, key.get());
        handingOn() = nullptr;
    }

    static KeyRule::WindowId id(const QWindow *window) { return KeyRule::WindowId(window); }
    qint64 now() const { return m_clock.elapsed(); }
    bool isKey() const { return m_flight == Flight::Press || m_flight == Flight::Release; }

    void flies(Flight flight, uint8_t key = 0)
    {
        ++m_flightNumber;
        m_flight = flight;
        m_flightKey = key;
        m_turnPosted = false;
        m_clicking.clear();
        m_keyWidget.clear();
        m_inputMethod.keyGoes();
        armDeadline();
    }

    // The key in flight has reached its window, which handles it now. The
    // next key's turn comes in the next turn of whichever event loop runs
    // then: after the handler has returned, or in the loop of a modal window
    // it opened, behind the events the handler posted (a window opened a
    // moment later).
    void reached(int turns = 1)
    {
        if (m_flight == Flight::None || m_turnPosted)
            return;
        m_rule.reached();
        m_turnPosted = true;
        QCoreApplication::postEvent(this, new Turn(m_flightNumber, turns), Qt::LowEventPriority);
    }

    void landed()
    {
        m_flight = Flight::None;
        m_keyWidget.clear();
        m_sentAway = false;
        m_clickAhead = false;
        m_clicking.clear();
    }

    // A shortcut took the key in flight instead of its window. A button's
    // shortcut presses it and clicks it a moment later (Qt animates the
    // click): the key has not landed until the click has come.
    void shortcut(QObject *watched)
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled()) {
            reached();
            return;
        }
        clickComing(button);
    }

    // The key in flight pressed `button`, which Qt clicks a moment later:
    // its turn ends with the click.
    void clickComing(QAbstractButton *button)
    {
        m_clicking = button;
        m_rule.taken(now());
        connect(button, &QAbstractButton::released, this, [this, button] {
            if (m_clicking == button)
                reached();
        }, Qt::SingleShotConnection);
        armDeadline();
    }

    // The buttons of `window` shown pressed (some windows show a mode so,
    // as the file box does its view's).
    static std::vector<QAbstractButton *> pressedButtons(const QWidget *window)
    {
        std::vector<QAbstractButton *> down;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isDown() && b->isVisible())
                down.push_back(b);
        return down;
    }

    // Qt hands the key in flight to `widget`, whose handler runs next.
    // Space keeps the button it presses down until its release, which is the
    // next key, and Enter clicks at once: after neither is a button waited
    // for.
    void handedTo(QWidget *widget)
    {
        m_keyWidget = widget;
        m_pressedBefore.clear();
        if (widget && m_flight == Flight::Press && kindOfCode(m_flightKey) != KeyRule::Kind::Press)
            m_pressedBefore = pressedButtons(widget->window());
        else
            m_keyWidget.clear();
    }

    // A button of the window the key in flight reached that its handler left
    // pressed, for Qt to click a moment later: a message box takes its
    // buttons' letters without Alt so.
    QAbstractButton *pressedByHandler() const
    {
        if (m_flight != Flight::Press || m_clicking || !m_keyWidget)
            return nullptr;
        for (QAbstractButton *b : pressedButtons(m_keyWidget->window()))
            if (std::find(m_pressedBefore.begin(), m_pressedBefore.end(), b) == m_pressedBefore.end())
                return b;
        return nullptr;
    }

    // The input method's answer on the key in flight.
    void answer(QObject *watched)
    {
        if (isKey() && !m_sentAway) {
            switch (m_inputMethod.answerOn(watched)) {
            case InputMethodAnswers::Answer::Kept:
                // It comes no further; the answer is read in this turn,
                // and a key handed back would reach its window by the
                // second: its turn is over the turn after.
                reached(3);
                break;
            case InputMethodAnswers::Answer::Passed:
                // Handed back to Qt: it goes on once it has reached its
                // window, from now as long as any key.
                m_rule.taken(now());
                armDeadline();
                break;
            case InputMethodAnswers::Answer::None:
                break;
            }
        }
        if (m_inputMethod.contextMade(watched))
            look();
    }

    // A window the window manager is to give the keyboard: the keys after
    // the one that opened it are its own. A popup, a tool tip and a window
    // that does not take the keyboard are none.
    void shown(QWidget *widget)
    {
        if (!widget->isWindow() || widget->testAttribute(Qt::WA_ShowWithoutActivating)
            || (widget->windowFlags() & Qt::WindowDoesNotAcceptFocus))
            return;
        switch (widget->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return;
        default:
            break;
        }
        if (QWindow *window = widget->windowHandle(); window && window != QGuiApplication::focusWindow())
            m_rule.windowShown(id(window), now());
    }

    // Where the server sends the keys, as its focus events tell.
    void serverFocus(const xcb_focus_in_event_t &focus)
    {
        const bool in = (focus.response_type & 0x7f) == XCB_FOCUS_IN;
        if (in && focus.detail != XCB_NOTIFY_DETAIL_POINTER)
            m_serverFocus = focus.event;
        else if (!in && focus.mode != XCB_NOTIFY_MODE_GRAB && focus.detail != XCB_NOTIFY_DETAIL_INFERIOR
                 && focus.detail != XCB_NOTIFY_DETAIL_POINTER && focus.event == m_serverFocus)
            m_serverFocus = XCB_NONE;
        look();
    }

    // Whether a key sent now reaches the window the user sees taking it.
    bool ready()
    {
        if (openerResuming())
            return false;
        QWindow *focus = QGuiApplication::focusWindow();
        if (!focus || !focus->isVisible())
            return false;
        m_rule.windowFocused(id(focus));
        // A popup has the keyboard grabbed, and Qt hands it the keys. Qt
        // makes the popup its focus window as the server's focus event
        // comes: fcitx5 drops its answer on a key it was asked about for
        // the window that had the keyboard before, so the keys wait for that.
        if (QWidget *popup = QApplication::activePopupWidget())
            return !InputMethodAnswers::contextsPerWindow() || popup->windowHandle() == focus;
        if (blockedByModal(focus) || m_inputMethod.awaitingContext(focus))
            return false;
        // Qt may count a window focused before the server sends it keys.
        return m_serverFocus == xcb_window_t(focus->winId());
    }

    // Looks whether the next key's turn has come, and sends it.
    void look()
    {
        const qint64 at = now();
        if (m_clicking && !m_clicking->isDown() && m_flight == Flight::Press)
            reached(); // the shortcut pressed no button after all
        m_rule.keyboardReady(ready(), at);
        // Qt hands a key to the window it counts focused, whichever window
        // the key was sent to.
        QWindow *waiting = shownHandle(waitingWindow());
        m_rule.waiting(keysWait(), waiting && waiting == QGuiApplication::focusWindow(), waitingCancelFocused());
        if (m_flight != Flight::None && !m_rule.inFlight(at))
            landed(); // its time ran out
        xcb_connection_t *connection = x11Connection();
        if (connection && m_flight == Flight::None) {
            if (const std::optional<KeyRule::Send> send = m_rule.next(at)) {
                if (send->key.again != 0)
                    handOnAgain(*send);
                else if (QWindow *target = targetOf(*send))
                    sendBack(connection, send->key, target);
                else
                    m_rule.unsend(send->key);
            }
        }
        armDeadline();
    }

    static QWindow *targetOf(const KeyRule::Send &send)
    {
        if (send.toWaiting)
            return shownHandle(waitingWindow());
        if (send.forced) {
            // Whatever keeps the keyboard from the window on top, the keys
            // are not held for ever.
            if (QWindow *top = shownHandle(windowWithKeyboard()))
                return top;
        }
        QWindow *focus = QGuiApplication::focusWindow();
        return focus && focus->isVisible() ? focus : nullptr;
    }

    void sendBack(xcb_connection_t *connection, const KeyRule::Key &held, QWindow *target)
    {
        xcb_key_press_event_t key = keyEvent(held.raw);
        key.response_type &= 0x7f;
        key.event = xcb_window_t(target->winId());
        key.pad0 = kResentMark;
        // No event mask: the event goes to the window's creator, this
        // program, and to no other. It comes back behind whatever the
        // server has queued for the program, the focus changes included.
        xcb_send_event(connection, false, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&key));
        xcb_flush(connection);
        flies(key.response_type == XCB_KEY_PRESS ? Flight::Press : Flight::Release, key.detail);
        m_sentAway = true;
    }

    void armDeadline()
    {
        const qint64 at = m_rule.deadline();
        if (at < 0)
            m_deadline.stop();
        else
            m_deadline.start(int(qMax<qint64>(0, at - now())));
    }

    // A window's visibility changed, as it is about to be shown or hidden.
    void hiding(bool visible)
    {
        if (!visible)
            handOver(qobject_cast<QWindow *>(sender()));
    }

    // A window with the keyboard is leaving the screen: once it has gone, the
    // server sends the keys typed next to the window manager's frame around
    // it, or nowhere, until the window manager has chosen the next window,
    // and those are lost to every program. The window that takes over (the
    // one it was opened over, or a modal window still open above that) gets
    // the keyboard before it goes.
    void handOver(QWindow *hidden)
    {
        xcb_connection_t *connection = x11Connection();
        if (!hidden || !connection || !hidden->handle())
            return;
        m_rule.windowGone(id(hidden));
        // Qt may still count it focused when the server has sent the
        // keyboard back to the pointer, or nowhere.
        if (m_serverFocus != xcb_window_t(hidden->winId())
            && !(QGuiApplication::focusWindow() == hidden && m_serverFocus == XCB_NONE))
            return;
        QWindow *next = hidden->transientParent();
        while (next && !next->isVisible())
            next = next->transientParent();
        QWindow *modal = QGuiApplication::modalWindow();
        if (modal && modal != hidden && modal->isVisible() && (!next || blockedByModal(next)))
            next = modal;
        if (!next || !next->handle())
            return;
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(next->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
        // The server hands the keyboard over in the order asked: a window
        // hiding right behind this one hands it on from `next`, before the
        // focus events have come.
        m_serverFocus = xcb_window_t(next->winId());
    }

    static bool isButton(const xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            return true;
        case XCB_GE_GENERIC: {
            // Qt takes the pointer's buttons through the X input extension,
            // whose button events are numbered 4 and 5.
            const auto type = reinterpret_cast<const xcb_ge_generic_event_t *>(event)->event_type;
            return type == 4 || type == 5;
        }
        default:
            return false;
        }
    }

    // The first symbol of every key code, to tell the keys a progress
    // window takes.
    void readKeyboardMap()
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return;
        const xcb_setup_t *setup = xcb_get_setup(connection);
        m_firstCode = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
        m_symbols.assign(size_t(count), 0);
        if (map && map->keysyms_per_keycode > 0) {
            const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; i < count && i * map->keysyms_per_keycode < xcb_get_keyboard_mapping_keysyms_length(map); ++i)
                m_symbols[size_t(i)] = symbols[i * map->keysyms_per_keycode];
        }
        free(map);
    }

    KeyRule::Kind kindOfCode(uint8_t code) const
    {
        const size_t i = size_t(code - m_firstCode);
        const xcb_keysym_t symbol = code >= m_firstCode && i < m_symbols.size() ? m_symbols[i] : 0;
        switch (symbol) {
        case 0xff1b: // Escape
            return KeyRule::Kind::Cancel;
        case 0x20:   // space
        case 0xff0d: // Return
        case 0xff8d: // KP_Enter
            return KeyRule::Kind::Press;
        default:
            return KeyRule::Kind::Other;
        }
    }

    KeyRule m_rule;
    InputMethodAnswers m_inputMethod;
    QElapsedTimer m_clock;
    QTimer m_deadline;
    xcb_window_t m_serverFocus = XCB_NONE;
    // The key (or click) let go last, until its turn is over.
    Flight m_flight = Flight::None;
    uint8_t m_flightKey = 0;
    // Counts the flights, so that a late turn is not taken for the flight
    // of now.
    quint64 m_flightNumber = 0;
    bool m_turnPosted = false;
    // The key in flight was sent back and has not yet come in; a click
    // came in meanwhile.
    bool m_sentAway = false;
    bool m_clickAhead = false;
    // The button the key in flight pressed, by its shortcut or its handler.
    QPointer<QAbstractButton> m_clicking;
    // The widget Qt handed the key in flight, while a button its handler
    // presses is waited for, and the buttons shown pressed before.
    QPointer<QWidget> m_keyWidget;
    std::vector<QAbstractButton *> m_pressedBefore;
    uint8_t m_firstCode = 8;
    // The keys Qt had made that wait in the queue, by their number there.
    std::map<quint64, std::unique_ptr<QKeyEvent>> m_strays;
    quint64 m_strayNumber = 0;
    bool m_againToWaiting = false;
    std::vector<xcb_keysym_t> m_symbols;
};

QPointer<X11Gate> &gate()
{
    static QPointer<X11Gate> g;
    return g;
}

} // namespace

bool openX11()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !gate())
        gate() = new X11Gate;
    return gate();
}

bool x11Runs()
{
    return gate();
}

bool x11Busy()
{
    return gate() && gate()->busy();
}

void x11Wake()
{
    if (gate())
        QMetaObject::invokeMethod(gate(), [] { if (gate()) gate()->wake(); }, Qt::QueuedConnection);
}

bool x11Strayed(const QKeyEvent &key)
{
    return gate() && gate()->strayed(key);
}

} // namespace ui::gate

#else

namespace ui::gate {
bool openX11() { return false; }
bool x11Runs() { return false; }
bool x11Busy() { return false; }
void x11Wake() {}
bool x11Strayed(const QKeyEvent &) { return false; }
} // namespace ui::gate

#endif
