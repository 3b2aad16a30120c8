#include "platform/ui/TypeAhead.h"

#include "platform/ui/WindowTimings.h"
#include "platform/ui/X11Connection.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <memory>

#ifdef QVX_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QChildEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QTimer>
#include <cstdlib>
#endif

namespace ui {

namespace {

// How many KeysWait live: while any does, keys typed wait.
int g_keysWaiting = 0;

bool leadsTo(const QWindow *window, const QWindow *to)
{
    for (; window; window = window->transientParent()) {
        if (window == to)
            return true;
    }
    return false;
}

// Whether a modal window opened since keeps the keys from the window.
bool blockedByModal(const QWindow *window)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || leadsTo(window, modal))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    return leadsTo(modal, window);
}

// Keys that reach a window after it has gone from the screen (sent to it
// while it was closing, or typed at it before), keys that reach a window a
// modal window opened since blocks, and keys that come while a
// modal window's opener has not yet resumed (its loop still unwinding, the
// choice not yet taken), go on in the order they came to the window that has
// the keyboard once the opener is back in its own loop: one a turn of the
// event loop, so that a key that opens a window leaves the next ones to it.
// A key whose handling began in a window still shown is that window's,
// though the window closed at its first sight of it (a drop-down's list
// closes on Enter's shortcut check, before the press comes): the press goes
// where Qt sends it and is handled once. While keys wait (KeysWait), every
// key that reaches a window waits with them.
class StrayKeys : public QObject {
public:
    StrayKeys() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { postTurn(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            closing(static_cast<QWidget *>(watched));
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (m_delivering == event)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a key from the window system can be known again by its time
        // and key code; a key made by the program itself carries neither.
        if (type == QEvent::ShortcutOverride && key->nativeScanCode() != 0 && shownWindow(watched))
            m_begun = Begun{key->timestamp(), key->nativeScanCode(), true};
        if (!watched->isWindowType())
            return false;
        const bool shown = static_cast<QWindow *>(watched)->isVisible();
        // The accessibility bridge hands a key back as a copy of its own,
        // without the key's time (see Gate::handedBack): the same key.
        if (type == QEvent::KeyPress && !shown && m_begun.valid && m_begun.scanCode == key->nativeScanCode()
            && (m_begun.timestamp == key->timestamp() || !event->spontaneous())) {
            m_begun.valid = false;
            return false;
        }
        // A window that a modal window opened since blocks would drop the
        // key: it goes to the modal window, which has the keyboard now.
        if (shown && !blockedByModal(static_cast<QWindow *>(watched)) && m_openers == 0 && m_held.empty()
            && g_keysWaiting == 0)
            return false;
        // An accepted override keeps a shortcut from acting ahead of the
        // press, which follows.
        event->accept();
        if (type != QEvent::ShortcutOverride) {
            m_held.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event->clone())));
            postTurn();
        }
        return true;
    }

    void customEvent(QEvent *event) override
    {
        if (event->type() != turnType())
            return;
        m_turnPosted = false;
        deliverNext();
    }

public:
    // Whether `event` is a held key on its way to the window now.
    bool delivering(const QEvent *event) const { return event == m_delivering; }

    void postTurn()
    {
        if (m_turnPosted || m_held.empty() || m_openers > 0 || g_keysWaiting > 0)
            return;
        m_turnPosted = true;
        // Behind the events the opener posted as it placed the focus.
        QCoreApplication::postEvent(this, new QEvent(turnType()), Qt::LowEventPriority);
    }

private:
    static QEvent::Type turnType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // Whether the object is, or is in, a window shown on the screen.
    static bool shownWindow(QObject *object)
    {
        if (object->isWindowType())
            return static_cast<QWindow *>(object)->isVisible();
        return object->isWidgetType() && static_cast<QWidget *>(object)->window()->isVisible();
    }

    void closing(QWidget *window)
    {
        if (!window->isModal())
            return;
        // Qt deletes an object later only once the loop it was asked in
        // has returned: the modal window's own, back to its opener, which
        // has taken the choice and placed the focus by then.
        ++m_openers;
        auto *resumed = new QObject;
        connect(resumed, &QObject::destroyed, this, [this] {
            --m_openers;
            postTurn();
        });
        resumed->deleteLater();
    }

    // A popup and a modal window take the keys whatever else is active.
    static QWindow *keyboardWindow()
    {
        QWidget *top = QApplication::activePopupWidget();
        if (!top)
            top = QApplication::activeModalWidget();
        if (top)
            return top->window()->windowHandle();
        QWindow *focused = QGuiApplication::focusWindow();
        return focused && focused->isVisible() ? focused : nullptr;
    }

    void deliverNext()
    {
        QWindow *target = keyboardWindow();
        if (m_held.empty() || m_openers > 0 || g_keysWaiting > 0 || !target)
            return; // the next focused window, or the end of the wait, calls for a turn
        std::unique_ptr<QKeyEvent> key = std::move(m_held.front());
        m_held.pop_front();
        postTurn();
        m_delivering = key.get();
        QCoreApplication::sendEvent(target, key.get());
        m_delivering = nullptr;
    }

    // The key whose shortcut check last went to a window on the screen.
    struct Begun {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        bool valid = false;
    };

    std::deque<std::unique_ptr<QKeyEvent>> m_held;
    Begun m_begun;
    const QEvent *m_delivering = nullptr;
    int m_openers = 0;
    bool m_turnPosted = false;
};

QPointer<StrayKeys> &strays()
{
    static QPointer<StrayKeys> s;
    return s;
}

} // namespace

#ifdef QVX_HAVE_XCB
namespace {

// Marks the keys the gate sent back to the program; the server passes the
// event's bytes on untouched.
constexpr uint8_t kResentMark = 0x5a;
using timings::kUnhandledKeyMs;
using timings::kUnsettledMs;
using timings::kWindowManagerMs;

class Gate : public QObject, public QAbstractNativeEventFilter {
public:
    Gate() : QObject(qApp)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        m_unhandled.setSingleShot(true);
        m_unhandled.setInterval(kUnhandledKeyMs);
        connect(&m_unhandled, &QTimer::timeout, this, [this] { landed(); });
        m_poll.setSingleShot(true);
        connect(&m_poll, &QTimer::timeout, this, [this] { sendNext(); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
            m_shown.removeIf([now](const Shown &s) { return s.window == now; });
            focused(now);
            wake();
        });
    }

    // The application object owns the gate and is gone by the time its
    // children are deleted.
    ~Gate() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN) {
            wake();
            return false;
        }
        if (isButton(event)) {
            // A click may open a window as a key does: the keys typed after
            // it wait until Qt has handled it.
            if (!m_flying)
                fly(clickFlight());
            else if (m_sentAway)
                m_clickAhead = true;
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        if ((event->response_type & 0x80) && key->pad0 == kResentMark) {
            m_sentAway = false;
            if (!m_clickAhead)
                return false; // its turn has come
            // A click reached the program while the key was on its way
            // back, and comes first: the key waits for it.
            m_clickAhead = false;
            key->response_type &= 0x7f;
            key->pad0 = 0;
            m_queue.push_front(*key);
            m_flight = clickFlight();
            reached();
            return true;
        }
        if (!m_flying && m_queue.empty() && settled()) {
            fly(*key);
            return false;
        }
        m_queue.push_back(*key);
        wake();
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
            if (m_flying && (m_flight.response_type & 0x7f) == XCB_KEY_PRESS && !answerAwaited())
                reached();
            break;
        case QEvent::ChildAdded:
            // An object made while Qt hands the key in flight to the input
            // method: ibus's and fcitx5's call on the key is one of them.
            if (m_flying && !m_sentAway && isKeyFlight())
                m_madeInFlight.append(static_cast<QChildEvent *>(event)->child());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (m_flying && watched->isWindowType() && (event->spontaneous() || handedBack(event))) {
                const auto *key = static_cast<QKeyEvent *>(event);
                const uint8_t kind = event->type() == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
                if ((m_flight.response_type & 0x7f) == kind && m_flight.detail == key->nativeScanCode())
                    reached();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (m_flying && (m_flight.response_type & 0x7f) == XCB_BUTTON_RELEASE && event->spontaneous()
                && watched->isWindowType())
                reached();
            break;
        case QEvent::MetaCall:
            // The input method's answer on the key in flight: ibus and
            // fcitx5 are asked over D-Bus, each key in a call of its own,
            // and may still answer on the key before it.
            if (m_flying && !m_sentAway && isKeyFlight() && askedInFlight(watched)) {
                switch (keyAnswer(watched)) {
                case KeyAnswer::Kept:
                    m_answered = true;
                    answered();
                    break;
                case KeyAnswer::Passed:
                    // Handed back to Qt: the key goes on once it has reached
                    // its window, from now as long as any key.
                    m_answered = true;
                    m_unhandled.start();
                    break;
                case KeyAnswer::None:
                    break;
                }
            }
            if (isContextAnswer(watched))
                contextMade();
            break;
        case QEvent::Shortcut:
            // A shortcut or an input method took the key in flight instead
            // of its window.
            if (m_flying && (m_flight.response_type & 0x7f) == XCB_KEY_PRESS)
                reached();
            break;
        case QEvent::Show:
            if (watched->isWidgetType())
                shown(static_cast<QWidget *>(watched));
            else if (watched->isWindowType())
                // A window says it is hiding before it leaves the screen, the
                // moment to pass on the keyboard: whether Qt counts it active
                // or not (a dialog closing right behind the message box it
                // opened has the keyboard before Qt has heard so).
                connect(static_cast<QWindow *>(watched), &QWindow::visibleChanged, this, &Gate::hiding,
                        Qt::UniqueConnection);
            break;
        default:
            break;
        }
        return false;
    }

    void customEvent(QEvent *event) override
    {
        if (event->type() == turnType())
            landed();
        else if (event->type() == answerType())
            answerRead(*static_cast<const Answer *>(event));
    }

private:
    struct Shown {
        QPointer<QWindow> window;
        QElapsedTimer since;
    };

    static QEvent::Type turnType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    static QEvent::Type answerType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // Looks again at the key in flight once the input method's answer on
    // it has been read, `turns` turns of the event loop later.
    struct Answer : QEvent {
        Answer(quint64 f, int t) : QEvent(answerType()), flight(f), turns(t) {}
        quint64 flight;
        int turns;
    };

    // Qt's accessibility bridge, while an assistive program listens (a
    // screen reader, an on-screen keyboard, any client of the accessibility
    // registry), takes each key from the window system ahead of every other
    // filter of the application, asks the registry whether the assistive
    // program wants it, and, when the answer comes, posts a copy of it to the
    // window it was taken from. The key in flight reaches its window as that
    // copy, which comes from the program and not from the window system: a
    // key posted to a window that is not a held key on its way (StrayKeys).
    static bool handedBack(const QEvent *event)
    {
        return !event->spontaneous() && !(strays() && strays()->delivering(event));
    }

    bool isKeyFlight() const
    {
        const uint8_t kind = m_flight.response_type & 0x7f;
        return kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE;
    }

    enum class KeyAnswer { None, Kept, Passed };

    // An answer on a key: ibus and fcitx5 answer each key they are asked
    // about with whether they kept it (other calls, such as making the
    // window's input context, answer otherwise). A key not kept, or not
    // answered, is handed back to Qt for its window.
    static KeyAnswer keyAnswer(QObject *watched)
    {
        auto *call = qobject_cast<QDBusPendingCallWatcher *>(watched);
        if (!call || !call->isFinished())
            return KeyAnswer::None;
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ErrorMessage)
            return KeyAnswer::Passed;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("b"))
            return KeyAnswer::None;
        return reply.arguments().value(0).toBool() ? KeyAnswer::Kept : KeyAnswer::Passed;
    }

    // Whether `watched` was made while Qt handed the key in flight to the
    // input method: an answer on an earlier key is not this key's.
    bool askedInFlight(QObject *watched) const
    {
        return std::any_of(m_madeInFlight.begin(), m_madeInFlight.end(),
                           [watched](const QPointer<QObject> &made) { return made == watched; });
    }

    // Whether the input method was asked about the key in flight and has not
    // answered yet.
    bool answerAwaited() const
    {
        if (m_answered)
            return false;
        return std::any_of(m_madeInFlight.begin(), m_madeInFlight.end(), [](const QPointer<QObject> &made) {
            auto *call = qobject_cast<QDBusPendingCallWatcher *>(made.data());
            return call && !call->isFinished();
        });
    }

    // fcitx5's frontend makes a window's input context the first time the
    // window gets the keyboard: a tenth of a second later it asks fcitx5 for
    // one over D-Bus, which answers with the context's path and id. Until
    // then the window's keys pass the input method by, uncomposed and ahead
    // of the keys it still holds. (ibus's frontend makes one context for the
    // application as it starts.) Its D-Bus connection is named "fcitx".
    static bool contextsPerWindow()
    {
        static const bool perWindow = QDBusConnection(QStringLiteral("fcitx")).isConnected();
        return perWindow;
    }

    static bool isContextAnswer(QObject *watched)
    {
        auto *call = qobject_cast<QDBusPendingCallWatcher *>(watched);
        if (!call || !call->isFinished() || !contextsPerWindow())
            return false;
        const QDBusMessage reply = call->reply();
        return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String("oay");
    }

    // A window has the keyboard; the first time, the input method makes its
    // input context.
    void focused(QWindow *window)
    {
        if (!window || !contextsPerWindow())
            return;
        m_withContext.removeAll(nullptr);
        m_awaitingContext.removeIf([](const Awaited &a) { return !a.window; });
        if (m_withContext.contains(window)
            || std::any_of(m_awaitingContext.begin(), m_awaitingContext.end(),
                           [window](const Awaited &a) { return a.window == window; }))
            return;
        m_awaitingContext.append(Awaited{window, {}});
        m_awaitingContext.last().since.start();
    }

    // The input method answers in the order it was asked: the context of
    // the window that first had the keyboard of those waiting is made.
    void contextMade()
    {
        m_awaitingContext.removeIf([](const Awaited &a) { return !a.window; });
        if (m_awaitingContext.isEmpty())
            return;
        m_withContext.append(m_awaitingContext.takeFirst().window);
        wake();
    }

    // Whether a key for the focus window would pass the input method by:
    // its box takes the input method, whose context for the window is not
    // made yet. An input method that does not answer is not waited for.
    bool awaitingContext(QWindow *focus) const
    {
        return std::any_of(m_awaitingContext.begin(), m_awaitingContext.end(),
                           [focus](const Awaited &a) {
                               return a.window == focus && !a.since.hasExpired(timings::kInputContextMs);
                           })
               && inputMethodTakesKeys();
    }

    // Whether the keys go through an input method: the focus takes one.
    static bool inputMethodTakesKeys()
    {
        QObject *focus = QGuiApplication::focusObject();
        if (!focus)
            return false;
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(focus, &query);
        return query.value(Qt::ImEnabled).toBool();
    }

    // The input method has answered on the key in flight. A key it lets
    // through is handed back to Qt as the answer is read and reaches its
    // window in the turns after; a key it keeps (its on/off key, a key it
    // composes with) comes no further, and the next key may go at once.
    void answered()
    {
        QCoreApplication::postEvent(this, new Answer(m_flightNumber, 2), Qt::LowEventPriority);
    }

    void answerRead(const Answer &answer)
    {
        if (!m_flying || answer.flight != m_flightNumber || m_turnPosted)
            return;
        // Posted events come before the window system's in a turn: the key
        // handed back reaches its window by the second turn.
        if (answer.turns > 1) {
            QCoreApplication::postEvent(this, new Answer(answer.flight, answer.turns - 1), Qt::LowEventPriority);
            return;
        }
        reached();
    }

    // A window the window manager is to give the keyboard: the keys after
    // the one that opened it are its own.
    void shown(QWidget *widget)
    {
        if (!widget->isWindow() || widget->testAttribute(Qt::WA_ShowWithoutActivating)
            || (widget->windowFlags() & Qt::WindowDoesNotAcceptFocus))
            return;
        switch (widget->windowType()) {
        case Qt::Popup:
            m_popupShown.start();
            return;
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return;
        default:
            break;
        }
        if (QWindow *window = widget->windowHandle()) {
            m_shown.removeIf([window](const Shown &s) { return s.window == window; });
            m_shown.append(Shown{window, {}});
            m_shown.last().since.start();
        }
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
        // Qt may still count it focused when the server has sent the
        // keyboard back to the pointer, or nowhere.
        const xcb_window_t focus = serverFocus(connection);
        if (focus != xcb_window_t(hidden->winId())
            && !(QGuiApplication::focusWindow() == hidden && (focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == XCB_NONE)))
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
    }

    static xcb_window_t serverFocus(xcb_connection_t *connection)
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        free(reply);
        return focus;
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

    static xcb_key_press_event_t clickFlight()
    {
        xcb_key_press_event_t click{};
        click.response_type = XCB_BUTTON_RELEASE;
        return click;
    }

    // The key goes on to Qt, and the next waits until it has been handled.
    void fly(const xcb_key_press_event_t &key)
    {
        m_madeInFlight.clear();
        m_answered = false;
        ++m_flightNumber;
        m_flying = true;
        m_flight = key;
        m_unhandled.start();
    }

    // The key in flight has reached its window, which handles it now. The
    // next key's turn comes in the next turn of whichever event loop runs
    // then: after the handler has returned, or in the loop of a modal window
    // it opened, behind the events the handler posted (a window opened a
    // moment later).
    void reached()
    {
        m_unhandled.stop();
        if (m_turnPosted)
            return;
        m_turnPosted = true;
        QCoreApplication::postEvent(this, new QEvent(turnType()), Qt::LowEventPriority);
    }

    void landed()
    {
        m_turnPosted = false;
        m_unhandled.stop();
        m_flying = false;
        m_sentAway = false;
        m_clickAhead = false;
        sendNext();
    }

public:
    void wake()
    {
        if (!m_flying && !m_queue.empty() && !m_poll.isActive())
            m_poll.start(0);
    }

private:

    // The window a key goes to now; none while the windows have not settled.
    QWindow *keyboardWindow()
    {
        if (g_keysWaiting > 0) {
            m_unsettled.invalidate(); // a wait is no unsettled window: nothing gives up on it
            return nullptr;
        }
        if (settled()) {
            m_unsettled.invalidate();
            return QGuiApplication::focusWindow();
        }
        if (!m_unsettled.isValid())
            m_unsettled.start();
        if (!m_unsettled.hasExpired(kUnsettledMs))
            return nullptr;
        // Whatever keeps the keyboard from the window on top, the keys are
        // not held for ever.
        QWidget *top = QApplication::activeModalWidget();
        if (!top)
            top = QApplication::activeWindow();
        if (top && top->isVisible())
            return top->window()->windowHandle();
        QWindow *focus = QGuiApplication::focusWindow();
        return focus && focus->isVisible() ? focus : nullptr;
    }

    void sendNext()
    {
        if (m_flying || m_queue.empty())
            return;
        xcb_connection_t *connection = x11Connection();
        QWindow *target = keyboardWindow();
        if (!connection || !target) {
            m_poll.start(m_unsettled.isValid() && m_unsettled.hasExpired(kUnsettledMs) ? timings::kUnsettledPollMs
                                                                                   : timings::kSettlePollMs);
            return;
        }
        m_unsettled.invalidate();
        xcb_key_press_event_t key = m_queue.front();
        m_queue.pop_front();
        key.response_type &= 0x7f;
        key.event = xcb_window_t(target->winId());
        key.pad0 = kResentMark;
        // No event mask: the event goes to the window's creator, this
        // program, and to no other. It comes back behind whatever the
        // server has queued for the program, the focus changes included.
        xcb_send_event(connection, false, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&key));
        xcb_flush(connection);
        m_sentAway = true;
        fly(key);
    }

    // Whether a key sent now reaches the window the user sees taking it.
    bool settled()
    {
        if (g_keysWaiting > 0)
            return false;
        QWindow *focus = QGuiApplication::focusWindow();
        if (!focus || !focus->isVisible())
            return false;
        // A popup has the keyboard grabbed, and Qt hands it the keys. Qt
        // learns of the grab as the server's focus event comes, and makes
        // the popup its focus window then: fcitx5 drops its answer on a key
        // it was asked about for the window that had the keyboard before,
        // so the keys wait for that first.
        if (QWidget *popup = QApplication::activePopupWidget())
            return !contextsPerWindow() || popup->windowHandle() == focus
                   || !m_popupShown.isValid() || m_popupShown.hasExpired(timings::kInputContextMs);
        if (blockedByModal(focus) || awaitingContext(focus))
            return false;
        m_shown.removeIf([focus](const Shown &s) {
            return !s.window || s.window == focus || !s.window->isVisible() || s.since.hasExpired(kWindowManagerMs);
        });
        if (!m_shown.isEmpty())
            return false;
        // Qt may count a window focused before the server sends it keys.
        xcb_connection_t *connection = x11Connection();
        if (!connection)
            return false;
        return serverFocus(connection) == xcb_window_t(focus->winId());
    }

    std::deque<xcb_key_press_event_t> m_queue;
    xcb_key_press_event_t m_flight{};
    bool m_flying = false;
    // The key in flight was sent back and has not yet come in; a click
    // came in meanwhile.
    bool m_sentAway = false;
    bool m_clickAhead = false;
    bool m_turnPosted = false;
    // Counts the keys flown, so that a late answer is not taken for the
    // key flying now.
    quint64 m_flightNumber = 0;
    QList<Shown> m_shown;
    // The objects made while Qt handed the key in flight to the input
    // method, and whether the input method has answered on the key.
    QList<QPointer<QObject>> m_madeInFlight;
    bool m_answered = false;
    struct Awaited {
        QPointer<QWindow> window;
        QElapsedTimer since;
    };
    // Windows whose input context the input method is making, in the order
    // they got the keyboard, and windows that have one.
    QList<Awaited> m_awaitingContext;
    QList<QPointer<QWindow>> m_withContext;
    // When the last popup was shown.
    QElapsedTimer m_popupShown;
    QElapsedTimer m_unsettled;
    QTimer m_unhandled;
    QTimer m_poll;
};

QPointer<Gate> &gate()
{
    static QPointer<Gate> g;
    return g;
}

} // namespace
#endif

// Keys are taken from the X connection a whole batch at a time, before the
// first of them opens a window: the gate opens with the application.
void openTypeAheadGate()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return; // no windows
    if (!strays())
        strays() = new StrayKeys;
#ifdef QVX_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !gate())
        gate() = new Gate;
#endif
}

KeysWait::KeysWait()
{
    ++g_keysWaiting;
}

KeysWait::~KeysWait()
{
    if (--g_keysWaiting > 0)
        return;
    if (strays())
        strays()->postTurn();
#ifdef QVX_HAVE_XCB
    if (gate())
        gate()->wake();
#endif
}

bool typeAheadGateRuns()
{
#ifdef QVX_HAVE_XCB
    return !gate().isNull();
#else
    return false;
#endif
}

} // namespace ui
