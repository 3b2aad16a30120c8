#pragma once

#include "platform/ui/ProgressWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace testsupport {

// Stops the work behind the progress window as a user does, once it has
// come to `at`: by キャンセル or by Esc. Its timer runs on the windows'
// loop and counts its turns while the window shows, which tells whether
// the loop kept turning under the work. Shows every progress window at
// once for its lifetime.
class ProgressStop {
public:
    ProgressStop(int at, bool byEsc) : m_at(at), m_byEsc(byEsc)
    {
        ui::ProgressWindow::setShowAfterMs(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
        m_timer.start(0);
    }
    ~ProgressStop() { ui::ProgressWindow::setShowAfterMs(ui::ProgressWindow::kShowAfterMs); }

    // The value the window showed when it was stopped; -1 when it was not.
    int stoppedAt = -1;
    // The timer's turns while the window showed, before it was stopped.
    int turns = 0;

private:
    void tick()
    {
        ui::ProgressWindow *progress = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<ui::ProgressWindow *>(window); p && p->isVisible())
                progress = p;
        if (!progress || stoppedAt >= 0)
            return;
        ++turns;
        if (progress->value() < m_at)
            return;
        stoppedAt = progress->value();
        if (m_byEsc)
            QTest::keyClick(progress, Qt::Key_Escape);
        else
            progress->findChild<QPushButton *>()->click();
    }

    const int m_at;
    const bool m_byEsc;
    QTimer m_timer;
};

} // namespace testsupport
