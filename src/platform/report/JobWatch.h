#pragma once

#include "platform/report/PrintSystem.h"

namespace report {

// What there is to tell of a job after a look at it.
enum class JobNews {
    Nothing,
    Failed,          // cancelled or aborted by the printer, the queue or the print system
    Stopped,         // the queue or the job stopped: it waits until they go on
    WaitsForPrinter, // the printer cannot be reached: it waits in its queue
};

// The rule for a job followed after its hand-over, with no window open for
// it: the print system's answers in, what to tell out. A job the printer or
// the queue ends (cancelled, aborted) is told and no longer followed, nor is
// one that completes or is gone; a job stopped and one whose printer cannot
// be reached for kUnreachableMs while it prints are told once each for the
// job. Its state alone decides: the print system leaves reasons such as
// processing-to-stop-point on jobs that completed. A look without an answer
// changes nothing.
class JobWatch {
public:
    static constexpr qint64 kUnreachableMs = 3000;

    // stoppedTold: the user has been told already that the queue holds it.
    explicit JobWatch(bool stoppedTold = false) : m_stoppedTold(stoppedTold) {}

    // The job as the print system answered at `atMs` (any steady clock).
    JobNews look(const JobState &job, qint64 atMs);

    bool over() const { return m_over; }
    // Whether the printer's reach is still worth asking about.
    bool asksForPrinter() const { return !m_waitingTold; }

private:
    bool m_stoppedTold;
    bool m_waitingTold = false;
    bool m_over = false;
    qint64 m_unreachableSince = -1;
};

} // namespace report
