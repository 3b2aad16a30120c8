/*
 * Defers notices until the current event is over: tellLater queues each request on one
 * WaitingNotices object owned by the application, which shows them in order from a queued call,
 * first waiting for any open popup to hide or be destroyed. tellOnce adds a per-subject filter on
 * top. Without a QApplication, notices are shown at once.
 */
#include "platform/ui/LaterNotice.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace ui {
namespace {

class WaitingNotices : public QObject {
public:
    explicit WaitingNotices(QObject *parent) : QObject(parent) {}

    void add(const MessageRequest &request)
    {
        m_waiting.append(request);
        queue();
    }

private:
    // Queued as the event is handled: a notice found as the last window
    // closes comes before the end the closing brings (a window shown
    // withdraws Qt's quit).
    void queue()
    {
        // One queued call serves every notice added before it runs, and none is queued while
        // notices are being shown, since that loop also takes the new ones.
        if (m_queued || m_telling)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, &WaitingNotices::tell, Qt::QueuedConnection);
    }

    void tell()
    {
        m_queued = false;
        // With a popup open the line waits; each popup is watched once, and its hide or
        // destruction queues the next try.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            if (m_popup != popup) {
                m_popup = popup;
                popup->installEventFilter(this);
                connect(popup, &QObject::destroyed, this, &WaitingNotices::queue);
            }
            return;
        }
        // Notices found while one is shown join the end of the line.
        m_telling = true;
        while (!m_waiting.isEmpty())
            showMessage(m_waiting.takeFirst());
        m_telling = false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_popup && event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            disconnect(watched, &QObject::destroyed, this, &WaitingNotices::queue);
            m_popup = nullptr;
            queue();
        }
        return false;
    }

    QList<MessageRequest> m_waiting;
    QPointer<QWidget> m_popup;
    bool m_queued = false;
    bool m_telling = false;
};

WaitingNotices *waitingNotices()
{
    // The QPointer empties if the application deletes the object, so a later call makes a new one
    // while an application exists.
    static QPointer<WaitingNotices> notices;
    if (!notices && qobject_cast<QApplication *>(QCoreApplication::instance()))
        notices = new WaitingNotices(QCoreApplication::instance());
    return notices;
}

} // namespace

void tellLater(const QString &text, Icon icon)
{
    const MessageRequest request{text, icon};
    if (WaitingNotices *notices = waitingNotices())
        notices->add(request);
    else
        showMessage(request);
}

void tellOnce(const QString &subject, const QString &text, Icon icon)
{
    // Subjects are remembered for the whole run, even when the notice was shown at once.
    static QSet<QString> told;
    if (told.contains(subject))
        return;
    told.insert(subject);
    tellLater(text, icon);
}

} // namespace ui
