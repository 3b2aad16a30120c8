/*
 * Polls each followed print job through PrintSystem on a timer and turns what the job's JobWatch
 * makes of each answer into a deferred notice. follow adds a job and starts the timer; lookAtJobs
 * asks about each due job; answered finds the job again, sets its next look and drops it once its
 * watch is over. The timer stops when no job is left, and nothing is followed after quitting
 * begins.
 */
#include "platform/report/JobFollower.h"

#include "platform/report/PrintReasons.h"
#include "platform/report/PrinterSteps.h"
#include "platform/ui/LaterNotice.h"

#include <QCoreApplication>
#include <QPointer>

namespace report {

JobFollower &JobFollower::instance()
{
    // QPointer turns null if the follower is deleted, so the next call makes a new one owned by
    // the application.
    static QPointer<JobFollower> follower;
    if (!follower)
        follower = new JobFollower(QCoreApplication::instance());
    return *follower;
}

JobFollower::JobFollower(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_timer.setInterval(kLookEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &JobFollower::lookAtJobs);
    // Clearing the list on quit makes answers that arrive later find no job and tell nothing.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        m_quitting = true;
        m_timer.stop();
        m_jobs.clear();
    });
    connect(&PrintSystem::instance(), &PrintSystem::jobMayRemain, this, [this](const QString &printer, int) {
        if (!m_quitting)
            ui::tellLater(jobMayRemainNotice(printer), ui::Icon::Exclamation);
    });
}

void JobFollower::follow(const QString &printer, int job, bool stoppedTold)
{
    if (m_quitting || job <= 0)
        return;
    // The first look comes one interval after the job is handed over, not at once.
    m_jobs.append({printer, job, JobWatch(stoppedTold), false, m_clock.elapsed() + kLookEveryMs});
    if (!m_timer.isActive())
        m_timer.start();
}

void JobFollower::lookAtJobs()
{
    if (m_jobs.isEmpty()) {
        m_timer.stop();
        return;
    }
    for (Followed &f : m_jobs) {
        // A job with a question in flight is skipped, so each job has at most one question open.
        if (f.asking || f.next > m_clock.elapsed())
            continue;
        f.asking = true;
        PrintSystem::instance()
            .job(f.printer, f.job, kAnswerMs, f.watch.asksForPrinter())
            .then(this, [this, printer = f.printer, job = f.job](const JobState &state) {
                answered(printer, job, state);
            });
    }
}

void JobFollower::answered(const QString &printer, int job, const JobState &state)
{
    const auto f = std::find_if(m_jobs.begin(), m_jobs.end(),
                                [&](const Followed &f) { return f.printer == printer && f.job == job; });
    if (f == m_jobs.end())
        return;
    f->asking = false;
    // A printer that gave no answer is asked again after the longer silent interval.
    f->next = m_clock.elapsed() + (state.reach == Reach::Answered ? kLookEveryMs : kLookAgainSilentMs);
    const JobNews news = f->watch.look(state, m_clock.elapsed());
    // The job may be erased here; the notices below use only the parameters, never f.
    if (f->watch.over())
        m_jobs.erase(f);
    switch (news) {
    case JobNews::Nothing: break;
    case JobNews::Failed: ui::tellLater(jobFailedNotice(printer, state), ui::Icon::Critical); break;
    case JobNews::Stopped: ui::tellLater(jobStoppedNotice(printer, state), ui::Icon::Information); break;
    case JobNews::WaitsForPrinter: ui::tellLater(jobWaitsForPrinterNotice(printer), ui::Icon::Exclamation); break;
    }
}

QString jobFailedNotice(const QString &printer, const JobState &job)
{
    QString reasons = reasonSentences(job.reasons);
    // With no reasons to name, job state 8 gets the first sentence and any other state the second.
    if (reasons.isEmpty())
        reasons = job.state == 8 ? QStringLiteral("印刷は印刷システムによって中止されました。")
                                 : QStringLiteral("プリンタまたは印刷システムが印刷を取り消しました。");
    return QStringLiteral("プリンタ「%1」での印刷は取り消されました。\r\n").arg(printer) + reasons;
}

QString jobStoppedNotice(const QString &printer, const JobState &job)
{
    QByteArrayList why = job.printerReasons;
    // If nothing remains after this, no reason line is added.
    why.removeAll("paused"); // said already
    const QString reasons = reasonSentences(why);
    return QStringLiteral("プリンタ「%1」は停止しています。\r\n印刷はプリンタが再開されるまで待ち行列で待ちます。")
               .arg(printer) +
           (reasons.isEmpty() ? QString() : QStringLiteral("\r\n") + reasons);
}

QString jobWaitsForPrinterNotice(const QString &printer)
{
    return QStringLiteral("プリンタ「%1」に接続できません（電源が切れているか、ネットワークにつながっていません）。\r\n"
                          "印刷は待ち行列で待ち、プリンタに接続できるようになると印刷されます。")
        .arg(printer);
}

QString jobMayRemainNotice(const QString &printer)
{
    return QStringLiteral("プリンタ「%1」への印刷は途中で打ち切られましたが、印刷システムが応答しないため、"
                          "取り消すことができませんでした。\r\n"
                          "途中までの印刷が待ち行列に残っていることがあります。印刷システムが応答するようになったら、"
                          "待ち行列を確かめてください。")
        .arg(printer);
}

} // namespace report
