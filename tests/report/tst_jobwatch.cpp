// The rule for a job followed after its hand-over: the print system's
// answers over time in, what is told out.
#include "platform/report/JobWatch.h"

#include <QtTest>

using report::JobNews;
using report::JobState;
using report::Reach;

namespace {

// One answer of the print system: when it came, the job's state, whether the
// queue stands stopped and whether the printer can be reached.
struct Look {
    // This time in milliseconds is handed to JobWatch::look with each answer.
    qint64 atMs;
    int state; // IPP job-state; 0: the print system no longer knows the job
    bool printerStopped = false;
    bool unreachable = false;
    // For any reach other than Answered, answer() reports state 0 whatever state holds.
    Reach reach = Reach::Answered;
    QByteArrayList reasons = {};
};

// Turns a Look into the JobState that JobWatch::look receives. A look where the print system
// stayed silent carries no job state.
JobState answer(const Look &look)
{
    JobState job;
    job.reach = look.reach;
    job.state = look.reach == Reach::Answered ? look.state : 0;
    job.printerStopped = look.printerStopped;
    job.printerUnreachable = look.unreachable;
    job.reasons = look.reasons;
    return job;
}

} // namespace

// This lets QList<Look> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Look>)

class tst_JobWatch : public QObject {
    Q_OBJECT

private slots:
    // stoppedTold goes to the JobWatch constructor. The states follow IPP: 3 pending, 5
    // processing, 6 processing-stopped, 7 canceled, 8 aborted, 9 completed. Cancelled or aborted
    // jobs report Failed, while completed or vanished jobs report nothing and end the watch.
    void looks_data()
    {
        QTest::addColumn<bool>("stoppedTold");
        QTest::addColumn<QList<Look>>("looks");
        QTest::addColumn<QList<JobNews>>("told"); // what each look tells, in order; Nothing left out
        QTest::addColumn<bool>("over");
        const Reach silent = Reach::Silent;
        QTest::newRow("completed: nothing") << false << QList<Look>{{0, 5}, {1000, 9}} << QList<JobNews>{} << true;
        QTest::newRow("cancelled while printed")
            << false << QList<Look>{{0, 5}, {1000, 5}, {2000, 7}} << QList<JobNews>{JobNews::Failed} << true;
        QTest::newRow("aborted while pending") << false << QList<Look>{{0, 3}, {1000, 8}}
                                               << QList<JobNews>{JobNews::Failed} << true;
        QTest::newRow("completed, a stop point left among its reasons: nothing")
            << false << QList<Look>{{0, 5}, {1000, 9, false, false, Reach::Answered, {"processing-to-stop-point"}}}
            << QList<JobNews>{} << true;
        QTest::newRow("gone from the queue") << false << QList<Look>{{0, 5}, {1000, 0}} << QList<JobNews>{} << true;
        QTest::newRow("the print system silent a while, then cancelled")
            << false << QList<Look>{{0, 5, false, false, silent}, {5000, 5, false, false, silent}, {10000, 7}}
            << QList<JobNews>{JobNews::Failed} << true;
        QTest::newRow("the queue stopped, told once, then completed")
            << false << QList<Look>{{0, 3, true}, {1000, 3, true}, {2000, 5}, {3000, 6}, {4000, 9}}
            << QList<JobNews>{JobNews::Stopped} << true;
        QTest::newRow("the queue stopped, told in the window already")
            << true << QList<Look>{{0, 3, true}, {1000, 3, true}} << QList<JobNews>{} << false;
        QTest::newRow("a pending job of a queue at work: nothing")
            << false << QList<Look>{{0, 3}, {60000, 3}} << QList<JobNews>{} << false;
        QTest::newRow("the printer unreachable: told once it lasts")
            << false
            << QList<Look>{{0, 5, false, true}, {2000, 5, false, true}, {3000, 5, false, true}, {9000, 5, false, true}}
            << QList<JobNews>{JobNews::WaitsForPrinter} << false;
        // The reachable look at 2000 breaks the unreachable run, and the run from 3000 to 5000 is
        // too short to report.
        QTest::newRow("the printer unreachable a moment: nothing")
            << false
            << QList<Look>{{0, 5, false, true}, {2000, 5}, {3000, 5, false, true}, {5000, 5, false, true}, {6000, 9}}
            << QList<JobNews>{} << true;
        // A pending job is not reported as waiting, even after 5000 ms unreachable.
        QTest::newRow("a pending job's printer unreachable: nothing")
            << false << QList<Look>{{0, 3, false, true}, {5000, 3, false, true}} << QList<JobNews>{} << false;
        QTest::newRow("the printer unreachable, then the job cancelled at the queue")
            << false << QList<Look>{{0, 5, false, true}, {4000, 5, false, true}, {6000, 5, false, true}, {7000, 7}}
            << QList<JobNews>{JobNews::WaitsForPrinter, JobNews::Failed} << true;
        // State 6 alone reports Stopped without the printerStopped flag, and the second stop at
        // 6000 is not reported again.
        QTest::newRow("stopped, then unreachable, then stopped again")
            << false
            << QList<Look>{{0, 6}, {1000, 5, false, true}, {5000, 5, false, true}, {6000, 6}, {7000, 5, false, true}}
            << QList<JobNews>{JobNews::Stopped, JobNews::WaitsForPrinter} << false;
    }

    // Looks are fed in time order, and Nothing answers are dropped before comparing. over() is
    // checked only after the last look.
    void looks()
    {
        QFETCH(bool, stoppedTold);
        QFETCH(QList<Look>, looks);
        QFETCH(QList<JobNews>, told);
        QFETCH(bool, over);
        report::JobWatch watch(stoppedTold);
        QList<JobNews> news;
        for (const Look &look : looks)
            if (const JobNews n = watch.look(answer(look), look.atMs); n != JobNews::Nothing)
                news << n;
        QCOMPARE(news, told);
        QCOMPARE(watch.over(), over);
    }
};

QTEST_GUILESS_MAIN(tst_JobWatch)
#include "tst_jobwatch.moc"
