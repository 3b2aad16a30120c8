#include "platform/keys/TypeAhead.h"

#include "platform/keys/KeyGate.h"
#include "platform/keys/KeyboardReturn.h"

#include <QAbstractButton>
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


namespace ui {

namespace {

// The KeysWait that live, newest last: while any does, keys typed wait.
QList<QPointer<QWidget>> &waits()
{
    static QList<QPointer<QWidget>> w;
    return w;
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
        if (m_delivering == event || gate::handingOn() == event)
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
        // without the key's time (see gate::handedBack): the same key.
        if (type == QEvent::KeyPress && !shown && m_begun.valid && m_begun.scanCode == key->nativeScanCode()
            && (m_begun.timestamp == key->timestamp() || !event->spontaneous())) {
            m_begun.valid = false;
            return false;
        }
        // A window that a modal window opened since blocks would drop the
        // key: it goes to the modal window, which has the keyboard now.
        if (shown && !gate::blockedByModal(static_cast<QWindow *>(watched)) && m_openers == 0 && m_held.empty()
            && !gate::keysWait())
            return false;
        // The progress window the program works behind takes its own keys.
        if (shown && takenByWaitingWindow(static_cast<QWindow *>(watched), *key))
            return false;
        // An accepted override keeps a shortcut from acting ahead of the
        // press, which follows.
        event->accept();
        // On X11 the key waits in the X gate's queue, before the keys typed
        // after it.
        if (type != QEvent::ShortcutOverride && !gate::x11Strayed(*key)) {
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
    bool holds() const { return !m_held.empty(); }
    bool resuming() const { return m_openers > 0; }
    // Whether `event` is a held key on its way to its window now.
    bool delivering(const QEvent *event) const { return event == m_delivering; }

    void postTurn()
    {
        if (m_turnPosted || m_held.empty() || m_openers > 0 || gate::keysWait())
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

    // Esc, and Space or Enter on its focused キャンセル, for the window the
    // program works behind.
    static bool takenByWaitingWindow(const QWindow *window, const QKeyEvent &key)
    {
        const QWidget *waiting = gate::waitingWindow();
        if (!waiting || waiting->windowHandle() != window)
            return false;
        const KeyRule::Kind kind = gate::kindOf(key.key());
        return kind == KeyRule::Kind::Cancel || (kind == KeyRule::Kind::Press && gate::waitingCancelFocused());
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
            gate::x11Wake();
        });
        resumed->deleteLater();
    }

    void deliverNext()
    {
        QWindow *target = gate::keysWindow();
        if (m_held.empty() || m_openers > 0 || gate::keysWait() || !target)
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

// Keys are taken from the X connection a whole batch at a time, before the
// first of them opens a window: the gate opens with the application.
void openTypeAheadGate()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return; // no windows
    if (!strays())
        strays() = new StrayKeys;
    gate::openX11();
}

KeysWait::KeysWait(QWidget *window)
{
    waits().append(window);
    gate::x11Wake();
}

KeysWait::~KeysWait()
{
    waits().removeLast();
    if (!waits().isEmpty())
        return;
    if (strays())
        strays()->postTurn();
    gate::x11Wake();
}

bool typeAheadGateRuns()
{
    return gate::x11Runs();
}

bool keysTypedAhead()
{
    return gate::x11Busy() || (strays() && strays()->holds());
}

namespace gate {

namespace {

bool leadsTo(const QWindow *window, const QWindow *to)
{
    for (; window; window = window->transientParent()) {
        if (window == to)
            return true;
    }
    return false;
}

} // namespace

bool blockedByModal(const QWindow *window)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || leadsTo(window, modal))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    return leadsTo(modal, window);
}

// A popup and a modal window take the keys whatever else is active.
QWindow *keysWindow()
{
    QWidget *top = QApplication::activePopupWidget();
    if (!top)
        top = windowWithKeyboard();
    QWindow *window = top ? top->window()->windowHandle() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

const QEvent *&handingOn()
{
    static const QEvent *event = nullptr;
    return event;
}

bool handedBack(const QEvent *event)
{
    return !event->spontaneous() && event != handingOn() && !(strays() && strays()->delivering(event));
}

bool openerResuming()
{
    return strays() && strays()->resuming();
}

KeyRule::Kind kindOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape:
        return KeyRule::Kind::Cancel;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyRule::Kind::Press;
    default:
        return KeyRule::Kind::Other;
    }
}

bool keysWait()
{
    return !waits().isEmpty();
}

QWidget *waitingWindow()
{
    return waits().isEmpty() ? nullptr : waits().last().data();
}

bool waitingCancelFocused()
{
    QWidget *window = waitingWindow();
    return window && qobject_cast<QAbstractButton *>(window->focusWidget());
}

} // namespace gate

} // namespace ui
