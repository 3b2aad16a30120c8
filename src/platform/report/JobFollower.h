#pragma once

#include "platform/report/JobWatch.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace report {

// Follows each job handed over to its end after its window has gone back to
// the user: the print worker (PrintSystem) looks at it every second, and
// what JobWatch finds is told in a notice once the event under way is over
// (ui::tellLater), no window waiting for it. Following ends with the
// program: nothing is looked at or told once it quits. It also tells of a
// job cut off in its hand-over that the print system could not cancel.
class JobFollower : public QObject {
public:
    static JobFollower &instance();

    // stoppedTold: the user has been told already that the queue holds it.
    void follow(const QString &printer, int job, bool stoppedTold);

    // How often a job is looked at, and after a look without an answer.
    static constexpr int kLookEveryMs = 1000;
    static constexpr int kLookAgainSilentMs = 5000;

private:
    explicit JobFollower(QObject *parent);
    void lookAtJobs();
    void answered(const QString &printer, int job, const JobState &state);

    struct Followed {
        QString printer;
        int job = 0;
        JobWatch watch;
        bool asking = false;
        qint64 next = 0; // on m_clock
    };
    QList<Followed> m_jobs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_quitting = false;
};

// The notices of a job's end and wait, naming the printer; the same whether
// the job's window is still open or has gone.
QString jobFailedNotice(const QString &printer, const JobState &job);
QString jobStoppedNotice(const QString &printer, const JobState &job);
QString jobWaitsForPrinterNotice(const QString &printer);
QString jobMayRemainNotice(const QString &printer);

} // namespace report
