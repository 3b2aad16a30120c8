#include "platform/keys/AccessibleKeys.h"

#include "platform/keys/WindowTimings.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QKeyEvent>
#include <QtCore/private/qobject_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>

#include <cstring>

namespace {

// A key as the accessibility registry takes it, in the same form as Qt's
// bridge sends it.
struct DeviceEvent {
    quint32 type = 0; // 0 pressed, 1 released
    qint32 symbol = 0;
    qint32 code = 0;
    qint32 modifiers = 0;
    qint32 time = 0;
    QString text;
    bool isText = false;
};

QDBusArgument &operator<<(QDBusArgument &argument, const DeviceEvent &event)
{
    argument.beginStructure();
    argument << event.type << event.symbol << event.code << event.modifiers << event.time << event.text
             << event.isText;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DeviceEvent &event)
{
    argument.beginStructure();
    argument >> event.type >> event.symbol >> event.code >> event.modifiers >> event.time >> event.text
        >> event.isText;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(DeviceEvent)

namespace ui {

namespace {

// The names a listener knows the keys without text by (the keypad's own
// where the key is on it).
struct KeyName {
    int key;
    const char *name;
    const char *keypadName;
};

constexpr KeyName kKeyNames[] = {
    {Qt::Key_Tab, "Tab", nullptr},
    {Qt::Key_Backtab, "Backtab", nullptr},
    {Qt::Key_Control, "Control_L", nullptr},
    {Qt::Key_Left, "Left", "KP_Left"},
    {Qt::Key_Right, "Right", "KP_Right"},
    {Qt::Key_Up, "Up", "KP_Up"},
    {Qt::Key_Down, "Down", "KP_Down"},
    {Qt::Key_Enter, "Return", nullptr},
    {Qt::Key_Return, "Return", nullptr},
    {Qt::Key_Backspace, "BackSpace", nullptr},
    {Qt::Key_Delete, "Delete", nullptr},
    {Qt::Key_PageUp, "Page_Up", "KP_Page_Up"},
    {Qt::Key_PageDown, "Page_Down", "KP_Page_Down"},
    {Qt::Key_Home, "Home", "KP_Home"},
    {Qt::Key_End, "End", "KP_End"},
    {Qt::Key_Escape, "Escape", nullptr},
    {Qt::Key_Space, "space", nullptr},
    {Qt::Key_CapsLock, "Caps_Lock", nullptr},
    {Qt::Key_NumLock, "Num_Lock", nullptr},
    {Qt::Key_Insert, "Insert", nullptr},
};

QString nameOf(const QKeyEvent &key)
{
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    if (key.key() == Qt::Key_Clear && keypad)
        return QStringLiteral("KP_Begin");
    for (const KeyName &k : kKeyNames)
        if (k.key == key.key())
            return QString::fromLatin1(keypad && k.keypadName ? k.keypadName : k.name);
    return key.text();
}

DeviceEvent deviceEvent(const QKeyEvent &key)
{
    // The registry's modifier bits: shift, shift lock, control, alt, meta.
    enum { Shift = 1 << 0, ShiftLock = 1 << 1, Control = 1 << 2, Alt = 1 << 3, Meta = 1 << 4 };
    constexpr quint32 kLockMask = 1 << 1; // the X state's lock bit
    DeviceEvent event;
    event.type = key.type() == QEvent::KeyPress ? 0 : 1;
    event.symbol = qint32(key.nativeVirtualKey());
    event.code = qint32(key.nativeScanCode());
    event.time = qint32(QDateTime::currentMSecsSinceEpoch());
    event.text = nameOf(key);
    event.isText = !event.text.isEmpty();
    const Qt::KeyboardModifiers held = key.modifiers();
    if ((held & Qt::ShiftModifier) && key.key() != Qt::Key_Shift)
        event.modifiers |= Shift;
    if (key.nativeModifiers() & kLockMask)
        event.modifiers |= ShiftLock;
    if ((held & Qt::ControlModifier) && key.key() != Qt::Key_Control)
        event.modifiers |= Control;
    if ((held & Qt::AltModifier) && key.key() != Qt::Key_Alt)
        event.modifiers |= Alt;
    if ((held & Qt::MetaModifier) && key.key() != Qt::Key_Meta)
        event.modifiers |= Meta;
    return event;
}

QSpiAccessibleBridge *bridge()
{
    return QSpiAccessibleBridge::instance();
}

} // namespace

AccessibleKeys::AccessibleKeys(QObject *parent) : QObject(parent)
{
    qDBusRegisterMetaType<DeviceEvent>();
}

bool AccessibleKeys::listening()
{
    // The bridge watches the application's events while the registry has
    // listeners, and only then.
    QCoreApplication *app = QCoreApplication::instance();
    const QObjectPrivate::ExtraData *extra = app ? QObjectPrivate::get(app)->extraData : nullptr;
    if (!extra || !bridge())
        return false;
    for (const QPointer<QObject> &filter : extra->eventFilters)
        if (filter && std::strcmp(filter->metaObject()->className(), "QSpiApplicationAdaptor") == 0)
            return true;
    return false;
}

void AccessibleKeys::ask(quint64 number, const QKeyEvent &key)
{
    m_asks.push_back(Ask{number, Answer::Awaited});
    QSpiAccessibleBridge *spi = bridge();
    if (!spi) {
        answer(number, Answer::Passed);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    call.setArguments({QVariant::fromValue(deviceEvent(key))});
    auto *watcher = new QDBusPendingCallWatcher(spi->dBusConnection().asyncCall(call, timings::kListenerAnswerMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, number](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // No answer in time (or none at all): the listeners are behind,
            // and the key goes on with every key asked about before it is
            // answered, as Qt's bridge lets its queue go.
            passAll();
            return;
        }
        const bool taken = !reply.arguments().isEmpty() && reply.arguments().constFirst().toBool();
        answer(number, taken ? Answer::Taken : Answer::Passed);
    });
}

void AccessibleKeys::passAll()
{
    for (Ask &ask : m_asks)
        if (ask.answer == Answer::Awaited)
            ask.answer = Answer::Passed;
    if (!m_asks.empty())
        answer(m_asks.front().number, m_asks.front().answer);
}

void AccessibleKeys::answer(quint64 number, Answer answer)
{
    for (Ask &ask : m_asks)
        if (ask.number == number)
            ask.answer = answer;
    // In the order asked: a key answered early waits for those before it.
    while (!m_asks.empty() && m_asks.front().answer != Answer::Awaited) {
        const Ask done = m_asks.front();
        m_asks.pop_front();
        if (answered)
            answered(done.number, done.answer == Answer::Taken);
    }
}

void AccessibleKeys::passNext(QEvent::Type type, quint32 code)
{
    m_pass = type;
    m_passCode = code;
    // Ahead of the bridge, which watches the application's events too: the
    // filter installed last sees them first.
    qApp->installEventFilter(this);
}

bool AccessibleKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != m_pass || !event->spontaneous() || !watched->isWindowType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->nativeScanCode() != m_passCode)
        return false;
    m_pass = QEvent::None;
    // The same key, handed on as the bridge hands on a key once answered
    // (posted, for the window system's event to be over first): it is not
    // asked about again.
    auto *copy = new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                               key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                               key->count());
    copy->setTimestamp(key->timestamp());
    QCoreApplication::postEvent(watched, copy);
    return true;
}

} // namespace ui
