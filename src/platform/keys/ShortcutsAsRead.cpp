#include "platform/keys/ShortcutsAsRead.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace ui {

ShortcutsAsRead::ShortcutsAsRead(std::function<bool(quint32)> mapChangedSince, QObject *parent)
    : QObject(parent), m_mapChangedSince(std::move(mapChangedSince))
{
}

bool ShortcutsAsRead::overriding(QObject *watched, QKeyEvent *key)
{
    // Only a key from the window system carries its code, which Qt reads
    // again; a key without one is matched as it is.
    if (m_matching || !watched->isWindowType() || !key->spontaneous() || key->nativeScanCode() == 0
        || !m_mapChangedSince(quint32(key->timestamp())))
        return false;
    // Without its code Qt matches the key as read. Asking the window again
    // (a box that keeps the key for itself overrides) is part of it.
    m_matching = true;
    const bool taken = QWindowSystemInterface::handleShortcutEvent(
        static_cast<QWindow *>(watched), key->timestamp(), key->key(), key->modifiers(), 0, key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
    m_matching = false;
    if (taken) {
        // The press follows; this filter goes in front of every other one,
        // so that nothing takes it for typing.
        m_taken = true;
        m_code = key->nativeScanCode();
        m_time = key->timestamp();
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    key->accept();
    return true;
}

bool ShortcutsAsRead::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress && m_taken && key->nativeScanCode() == m_code
                       && key->timestamp() == m_time;
    // The taken press comes next, or not at all (its window went): either
    // way this filter's work is done.
    m_taken = false;
    QCoreApplication::instance()->removeEventFilter(this);
    return press && watched->isWindowType();
}

} // namespace ui
