#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <memory>

namespace testsupport {

// Keys queued as the window system queues them while the program is busy:
// each is addressed to a window and handled when its turn comes in the
// event loop. A key addressed to a window that has gone by then goes to the
// window it was opened over, which the window system gives the keyboard
// back to; posted to the window itself, the key would go with the window,
// which the window system never does.
class QueuedKeys : public QObject {
public:
    static void post(QWindow *to, QKeyEvent *key)
    {
        static QPointer<QueuedKeys> relay;
        if (!relay)
            relay = new QueuedKeys(qApp);
        QCoreApplication::postEvent(relay, new Addressed(to, key));
    }

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != addressedType())
            return;
        auto *addressed = static_cast<Addressed *>(event);
        if (QWindow *target = addressed->to ? addressed->to.data() : addressed->opener.data())
            QCoreApplication::sendEvent(target, addressed->key.get());
    }

private:
    explicit QueuedKeys(QObject *parent) : QObject(parent) {}

    static QEvent::Type addressedType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    struct Addressed : QEvent {
        Addressed(QWindow *window, QKeyEvent *k)
            : QEvent(addressedType()), to(window), opener(window ? window->transientParent() : nullptr), key(k)
        {
        }
        QPointer<QWindow> to;
        QPointer<QWindow> opener;
        std::unique_ptr<QKeyEvent> key;
    };
};

} // namespace testsupport
