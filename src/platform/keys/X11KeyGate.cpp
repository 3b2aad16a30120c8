#include "platform/keys/KeyGate.h"

#ifdef QVX_HAVE_XCB

#include "platform/keys/AccessibleKeys.h"
#include "platform/keys/InputMethodAnswers.h"
#include "platform/keys/KeyRule.h"
#include "platform/keys/KeyboardReturn.h"
#include "platform/keys/ShortcutsAsRead.h"
#include "platform/keys/WindowTimings.h"
#include "platform/keys/X11Connection.h"
#include "platform/keys/X11KeyReader.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QCursor>
#include <QScreen>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <cstring>
#include <vector>

namespace ui::gate {

namespace {

QWindow *shownHandle(QWidget *widget)
{
    QWindow *window = widget ? widget->window()->windowHandle() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

// What a progress window makes of a key, by its symbol.
KeyRule::Kind kindOfSymbol(quint32 symbol)
{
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

// Every key of the application passes here first, as the X server sends it,
// and is read there, with the keyboard map of that moment; KeyRule says when
// each goes on, and a key held meanwhile is then handed on inside the
// program, where Qt's X11 plugin hands on those it reads: to the input
// method first, then to the window that has the keyboard.
class X11Gate : public QObject, public QAbstractNativeEventFilter {
public:
    X11Gate()
        : QObject(qApp), m_reader(x11Connection()), m_listeners(this),
          m_shortcuts([this](quint32 time) { return m_reader.mapChangedSince(time); }, this)
    {
        m_clock.start();
        m_listeners.answered = [this](quint64 number, bool taken) { answered(number, taken); };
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

    bool busy() { return m_listeners.pending() || m_rule.inFlight(now()) || m_rule.busy(now()); }
    void wake() { look(); }
    // A key Qt handed to a window that had gone, or that a modal window
    // blocks: Qt's own event is handed on again in its turn.
    bool strayed(const QKeyEvent &event)
    {
        const quint64 number = ++m_number;
        m_strays.emplace(number, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event.clone())));
        m_rule.strayed(KeyRule::Key{number, gate::kindOf(event.key())});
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
        if (m_reader.changed(*generic))
            return false;
        if (isButton(generic)) {
            // A click handed on again in its turn (handOnClick()).
            if (generic->response_type & 0x80) {
                if (m_clicksSent > 0)
                    --m_clicksSent;
                return false;
            }
            // A click may open a window as a key does: the keys typed after
            // it wait until Qt has handled it, and it waits behind the keys
            // typed before it. The pointer device's own copy of each press
            // and release comes first, as the device made it; the window
            // manager may hold the copy Qt acts on a while.
            const bool device = fromDevice(generic);
            const quint64 number = device ? 0 : ++m_number;
            // A click the gate sent again is still on its way back from the
            // server: the clicks after it go the same way, behind it (a
            // release must not come before its press).
            const bool behindSent = !device && clickSentLately();
            switch (m_rule.clicked(KeyRule::Key{number, KeyRule::Kind::Other, 0, true}, now(), device)) {
            case KeyRule::Click::Now:
                flies(Flight::Click);
                if (behindSent)
                    sendAgain(coreButton(generic));
                return behindSent;
            case KeyRule::Click::After:
                if (behindSent)
                    sendAgain(coreButton(generic));
                return behindSent;
            case KeyRule::Click::Held:
                if (device)
                    return false;
                m_clicks.emplace(number, coreButton(generic));
                armDeadline();
                return true;
            }
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(generic);
        // Read now, as Qt reads it: kept, it still means what it means now.
        // Every key is handed on by the gate, even one that nothing waits
        // before: Qt would read it again when it comes to it, with the map
        // of that later moment.
        const quint64 number = ++m_number;
        auto kept = m_read.emplace(number, m_reader.read(*key)).first;
        // Typed at the progress window, once it shows: Space and Enter may
        // press its キャンセル.
        if (const KeyRule::WindowId at = waitingShown())
            m_typedAt.emplace(number, at);
        if (m_listeners.asks()) {
            // An assistive program listens: asked about now, the key takes
            // its turn once answered.
            m_listeners.ask(number, *eventOf(kept->second));
            m_asked.insert(number);
            return true;
        }
        arrived(number);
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
            // Made while Qt hands the key in flight to the input method
            // (the listeners' answers on keys are not its).
            if (isKey() && watched != &m_listeners)
                m_inputMethod.made(static_cast<QChildEvent *>(event)->child());
            break;
        case QEvent::ShortcutOverride:
            if (m_shortcuts.overriding(watched, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // From the window system, or as the copy the accessibility
            // bridge hands back once the registry has answered on it.
            if ((event->spontaneous() || gate::handedBack(event)) && watched->isWindowType()
                && m_flight == (event->type() == QEvent::KeyPress ? Flight::Press : Flight::Release)
                && m_flightKey == static_cast<QKeyEvent *>(event)->nativeScanCode()) {
                handedTo(QApplication::focusWidget());
                if (opensNothing())
                    landsNow();
                else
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

    static std::unique_ptr<QKeyEvent> eventOf(const ReadKey &key)
    {
        auto event = std::make_unique<QKeyEvent>(key.type, key.key, key.modifiers, key.code, key.symbol, key.state,
                                                 key.text, key.autoRepeat, ushort(key.text.size()));
        event->setTimestamp(key.time);
        return event;
    }

    // The listeners' answer on a key asked about, in the order the keys
    // came: one they took is theirs alone.
    void answered(quint64 number, bool taken)
    {
        auto it = m_read.find(number);
        if (it == m_read.end())
            return;
        if (taken) {
            m_asked.erase(number);
            m_read.erase(it);
            m_typedAt.erase(number);
            return;
        }
        arrived(number);
    }

    // A key kept as read takes its place in the queue.
    void arrived(quint64 number)
    {
        auto it = m_read.find(number);
        if (it == m_read.end())
            return;
        m_rule.keyboardReady(ready(), now());
        m_rule.waiting(keysWait(), waitingShown(), waitingHasKeyboard(), waitingCancelFocused());
        KeyRule::Key key{number, kindOfSymbol(it->second.symbol)};
        if (auto at = m_typedAt.find(number); at != m_typedAt.end()) {
            key.typedAt = at->second;
            m_typedAt.erase(at);
        }
        // Nothing waits before it: it goes at once, from the head.
        if (m_rule.typed(key, now()))
            m_rule.unsend(key);
        look();
    }

    // A key read as it came, handed on where Qt's X11 plugin hands on the
    // keys it reads: the input method may take it, else the window system
    // interface hands it to `target` as any key from the server.
    void handOn(const KeyRule::Send &send, QWindow *target)
    {
        auto it = m_read.find(send.key.number);
        if (it == m_read.end()) {
            m_rule.landed();
            return;
        }
        const ReadKey key = std::move(it->second);
        m_read.erase(it);
        flies(key.type == QEvent::KeyPress ? Flight::Press : Flight::Release, uint8_t(key.code), send.key.kind,
              isCharacter(key.text, key.modifiers));
        if (m_asked.erase(send.key.number))
            m_listeners.passNext(key.type, key.code);
        if (key.type == QEvent::KeyPress)
            userTime(target, key.time);
        if (QPlatformInputContext *inputMethod = QGuiApplicationPrivate::platformIntegration()->inputContext()) {
            if (inputMethod->filterEvent(eventOf(key).get()))
                return;
        }
        if (key.type == QEvent::KeyPress && key.key == Qt::Key_Menu) {
            const QPoint global = QCursor::pos(target->screen());
            QWindowSystemInterface::handleContextMenuEvent(target, false, target->mapFromGlobal(global), global,
                                                           key.modifiers);
        }
        QWindowSystemInterface::handleExtendedKeyEvent(target, key.time, key.type, key.key, key.modifiers, key.code,
                                                       key.symbol, key.state, key.text, key.autoRepeat);
    }

    // The user's last key is the one handed on: a window it opens is one the
    // user asked for, as window managers that keep windows from taking the
    // keyboard on their own judge by the time.
    static void userTime(QWindow *target, quint32 time)
    {
        using SetTime = void (*)(QScreen *, xcb_timestamp_t);
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        if (!native || !target->screen())
            return;
        for (const char *which : {"setapptime", "setappusertime"})
            if (QFunctionPointer found = QFunctionPointer(native->nativeResourceFunctionForScreen(which)))
                reinterpret_cast<SetTime>(found)(target->screen(), time);
    }

    void handOnAgain(const KeyRule::Send &send)
    {
        auto it = m_strays.find(send.key.number);
        if (it == m_strays.end()) {
            m_rule.landed();
            return;
        }
        it->second->setAccepted(false);
        m_againToWaiting = send.toWaiting;
        m_againForced = send.forced;
        flies(it->second->type() == QEvent::KeyPress ? Flight::Press : Flight::Release,
              uint8_t(it->second->nativeScanCode()), send.key.kind,
              isCharacter(it->second->text(), it->second->modifiers()));
        QCoreApplication::postEvent(this, new Again(send.key.number), Qt::HighEventPriority);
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
            const quint64 back = ++m_number;
            const KeyRule::Key held{back, gate::kindOf(key->key())};
            m_strays.emplace(back, std::move(key));
            m_rule.unsend(held);
            landed();
            armDeadline();
            return;
        }
        if (m_againForced && !m_againToWaiting)
            takeKeyboard(target);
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

    void flies(Flight flight, uint8_t key = 0, KeyRule::Kind kind = KeyRule::Kind::Other, bool character = false)
    {
        ++m_flightNumber;
        m_flight = flight;
        m_flightKey = key;
        m_flightKind = kind;
        m_flightCharacter = character;
        m_turnPosted = false;
        m_clicking.clear();
        m_keyWidget.clear();
        m_listeners.passNone();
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

    // The key in flight reaches its window now, and its handler opens no
    // window (opensNothing()): its turn is over, and the next key is handed
    // on at once, behind it in the window system's queue, which Qt empties
    // key after key before it turns to what the handlers posted (a
    // completer's work on its list). Keys so go on back to back, as they do
    // in a program without the gate, and the lag behind a burst does not
    // grow along the text with what each key's handler leaves for the loop.
    void landsNow()
    {
        if (m_flight == Flight::None)
            return;
        m_rule.reached();
        m_rule.landed();
        landed();
        look();
    }

    // Whether the key in flight, reaching its window now, is one whose
    // handler opens no window a moment later (KeyRule::landsSoon()): a
    // release, or a character typed into a text box, with no popup open or
    // with its own completer's list open, or into a drop-down's list. Its
    // turn need not wait behind everything else in the loop (a file box's
    // completer at work on the character before): a burst of keys goes on
    // back to back, as through Qt's own accessibility bridge, and the lag
    // behind typing does not grow along the string.
    bool opensNothing() const
    {
        KeyRule::Landing key;
        key.kind = m_flightKind;
        key.release = m_flight == Flight::Release;
        key.character = m_flight == Flight::Press && m_flightCharacter;
        QWidget *focus = QApplication::focusWidget();
        key.intoTextBox = qobject_cast<QLineEdit *>(focus) != nullptr;
        key.popup = popupOver(focus);
        return KeyRule::landsSoon(key);
    }

    // The popup open over the box that has the focus: its own completer's
    // list (which Qt gives the box as its focus), a drop-down's list, or any
    // other (a menu).
    static KeyRule::Popup popupOver(const QWidget *focus)
    {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return KeyRule::Popup::None;
        if (focus && popup->focusProxy() == focus)
            return KeyRule::Popup::CompleterOfFocus;
        if (qobject_cast<QComboBox *>(popup->parentWidget()))
            return KeyRule::Popup::DropDownList;
        return KeyRule::Popup::Other;
    }

    static bool isCharacter(const QString &text, Qt::KeyboardModifiers modifiers)
    {
        return !text.isEmpty() && text.at(0).isPrint()
               && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }

    void landed()
    {
        m_flight = Flight::None;
        m_keyWidget.clear();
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
    // as the file box does its view's); not those of the windows it owns (a
    // file box the key opened).
    static std::vector<QAbstractButton *> pressedButtons(const QWidget *window)
    {
        std::vector<QAbstractButton *> down;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isDown() && b->isVisible() && b->window() == window)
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
        if (widget && m_flight == Flight::Press && m_flightKind != KeyRule::Kind::Press)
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
        if (isKey()) {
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
        m_rule.waiting(keysWait(), waitingShown(), waitingHasKeyboard(), waitingCancelFocused());
        if (m_flight != Flight::None && !m_rule.inFlight(at))
            landed(); // its time ran out
        if (m_flight == Flight::None) {
            if (const std::optional<KeyRule::Send> send = m_rule.next(at)) {
                if (send->key.click)
                    handOnClick(send->key.number);
                else if (m_strays.count(send->key.number))
                    handOnAgain(*send);
                else if (QWindow *target = targetOf(*send)) {
                    if (send->forced)
                        takeKeyboard(target);
                    handOn(*send, target);
                } else
                    m_rule.unsend(send->key);
            }
        }
        armDeadline();
    }

    // The progress window the program works behind, once it shows on the
    // screen.
    static KeyRule::WindowId waitingShown()
    {
        QWindow *waiting = keysWait() ? shownHandle(waitingWindow()) : nullptr;
        return waiting && waiting->isExposed() ? id(waiting) : 0;
    }

    // Qt hands a key to the window it counts focused, whichever window the
    // key was sent to.
    static bool waitingHasKeyboard()
    {
        QWindow *waiting = shownHandle(waitingWindow());
        return waiting && waiting == QGuiApplication::focusWindow();
    }

    // A button's press or release as the X server sends it to a client that
    // takes no extension's events, made of the one Qt takes through the X
    // input extension: what the gate sends the program's window again when
    // the click's turn comes, which Qt reads as any click from the server.
    static std::vector<uint8_t> coreButton(const xcb_generic_event_t *event)
    {
        std::vector<uint8_t> core(sizeof(xcb_button_press_event_t));
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
            std::memcpy(core.data(), event, core.size());
            return core;
        }
        // The device event, as xcb hands it: the protocol's fields, with
        // the full sequence number (4 bytes) after the first 32 bytes.
        const auto *bytes = reinterpret_cast<const uint8_t *>(event);
        const std::size_t size = 32 + 4 * std::size_t(reinterpret_cast<const xcb_ge_generic_event_t *>(event)->length) + 4;
        const auto read32 = [bytes](std::size_t at) {
            uint32_t v = 0;
            std::memcpy(&v, bytes + at, sizeof v);
            return v;
        };
        const auto fixed = [&read32](std::size_t at) { return int16_t(int32_t(read32(at)) >> 16); };
        uint16_t type = 0, buttonsLength = 0;
        std::memcpy(&type, bytes + 8, sizeof type);
        std::memcpy(&buttonsLength, bytes + 52, sizeof buttonsLength);
        auto *press = reinterpret_cast<xcb_button_press_event_t *>(core.data());
        press->response_type = type == 4 ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        press->detail = uint8_t(read32(16));
        press->time = read32(12);
        press->root = read32(20);
        press->event = read32(24);
        press->child = read32(28);
        press->root_x = fixed(36);
        press->root_y = fixed(40);
        press->event_x = fixed(44);
        press->event_y = fixed(48);
        // The modifiers in force, and the buttons down before the event
        // (their mask follows the event's 84 bytes), as the core state.
        uint16_t state = uint16_t(read32(76) & 0xff);
        if (buttonsLength > 0 && size >= 88)
            state |= uint16_t(((read32(84) >> 1) & 0x1f) << 8);
        press->state = state;
        press->same_screen = 1;
        return core;
    }

    // A click kept behind the keys typed before it: its turn has come.
    void handOnClick(quint64 number)
    {
        auto it = m_clicks.find(number);
        xcb_connection_t *connection = x11Connection();
        if (it == m_clicks.end() || !connection) {
            m_rule.landed();
            return;
        }
        const std::vector<uint8_t> core = std::move(it->second);
        m_clicks.erase(it);
        const auto *press = reinterpret_cast<const xcb_button_press_event_t *>(core.data());
        // The window it was made in has gone meanwhile: the click goes
        // nowhere.
        if (!ownWindow(press->event)) {
            m_rule.landed();
            return;
        }
        flies(Flight::Click);
        sendAgain(core);
    }

    // Sends a click to the window it was made in, whose client is this
    // program: the server hands it back behind whatever it sent before.
    void sendAgain(const std::vector<uint8_t> &core)
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return;
        const auto *press = reinterpret_cast<const xcb_button_press_event_t *>(core.data());
        xcb_send_event(connection, 0, press->event, 0, reinterpret_cast<const char *>(core.data()));
        xcb_flush(connection);
        ++m_clicksSent;
        m_clickSentAt = now();
    }

    // Whether a click sent again has yet to come back (for no longer than a
    // key's time: one sent to a window that went meanwhile never does).
    bool clickSentLately()
    {
        if (m_clicksSent > 0 && now() - m_clickSentAt >= timings::kUnhandledKeyMs)
            m_clicksSent = 0;
        return m_clicksSent > 0;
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

    // Whether the server's window is one of the program's own.
    static bool ownWindow(xcb_window_t window)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        return window != XCB_NONE && std::any_of(windows.begin(), windows.end(), [window](const QWindow *w) {
                   return w->handle() && xcb_window_t(w->winId()) == window;
               });
    }

    // The window manager has not given the window on top the keyboard in
    // all the time keys wait for it (busy, stopped, or keeping it from the
    // window): the program makes it the active window itself, as the manager
    // would have, so that the keys typed for it act there as they would
    // (its shortcuts, a box selected as the focus enters it). The server
    // goes on sending the keys to the window it has them at, where the gate
    // reads them all the same.
    static void takeKeyboard(QWindow *target)
    {
        if (QGuiApplication::focusWindow() == target)
            return;
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            target, Qt::ActiveWindowFocusReason);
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
        QWindow *next = hidden->transientParent();
        while (next && !next->isVisible())
            next = next->transientParent();
        QWindow *modal = QGuiApplication::modalWindow();
        if (modal && modal != hidden && modal->isVisible() && (!next || blockedByModal(next)))
            next = modal;
        const bool qtFocus = QGuiApplication::focusWindow() == hidden;
        // The program made it the active window itself while the server
        // kept the keyboard at another of its windows (takeKeyboard()): no
        // focus event will come, so Qt is told.
        if (qtFocus && next && m_serverFocus != xcb_window_t(hidden->winId()) && ownWindow(m_serverFocus)) {
            QWindowSystemInterface::handleWindowActivated(next, Qt::ActiveWindowFocusReason);
            return;
        }
        // Qt may still count it focused when the server has sent the
        // keyboard back to the pointer, or nowhere.
        if (m_serverFocus != xcb_window_t(hidden->winId()) && !(qtFocus && m_serverFocus == XCB_NONE))
            return;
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

    // Whether a button event of the X input extension is the pointer
    // device's own (as the device made it: its device is its source), not
    // the one the window system's pointer sends, which Qt acts on. By the
    // protocol's device event: the device at byte 10, the source at 56.
    static bool fromDevice(const xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return false;
        // 32 bytes and `length` words more.
        if (32 + 4 * std::size_t(reinterpret_cast<const xcb_ge_generic_event_t *>(event)->length) < 58)
            return false;
        const auto *bytes = reinterpret_cast<const uint8_t *>(event);
        uint16_t device = 0, source = 0;
        std::memcpy(&device, bytes + 10, sizeof device);
        std::memcpy(&source, bytes + 56, sizeof source);
        return device == source;
    }

    X11KeyReader m_reader;
    AccessibleKeys m_listeners;
    ShortcutsAsRead m_shortcuts;
    // The keys held that the listeners were asked about.
    std::set<quint64> m_asked;
    KeyRule m_rule;
    InputMethodAnswers m_inputMethod;
    QElapsedTimer m_clock;
    QTimer m_deadline;
    xcb_window_t m_serverFocus = XCB_NONE;
    // The key (or click) let go last, until its turn is over.
    Flight m_flight = Flight::None;
    uint8_t m_flightKey = 0;
    KeyRule::Kind m_flightKind = KeyRule::Kind::Other;
    bool m_flightCharacter = false;
    // Counts the flights, so that a late turn is not taken for the flight
    // of now.
    quint64 m_flightNumber = 0;
    bool m_turnPosted = false;
    // The button the key in flight pressed, by its shortcut or its handler.
    QPointer<QAbstractButton> m_clicking;
    // The widget Qt handed the key in flight, while a button its handler
    // presses is waited for, and the buttons shown pressed before.
    QPointer<QWidget> m_keyWidget;
    std::vector<QAbstractButton *> m_pressedBefore;
    // The keys held, by their number in the queue: as read when they came,
    // or as Qt had made them (those that strayed).
    std::map<quint64, ReadKey> m_read;
    std::map<quint64, std::unique_ptr<QKeyEvent>> m_strays;
    // The keys typed at the progress window once it showed, by number, until
    // they take their place in the queue.
    std::map<quint64, KeyRule::WindowId> m_typedAt;
    // The clicks held behind keys, by their number in the queue, as the core
    // events sent again in their turn.
    std::map<quint64, std::vector<uint8_t>> m_clicks;
    // The clicks sent again that have not yet come back, and when the last
    // was sent.
    int m_clicksSent = 0;
    qint64 m_clickSentAt = 0;
    quint64 m_number = 0;
    bool m_againToWaiting = false;
    bool m_againForced = false;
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
