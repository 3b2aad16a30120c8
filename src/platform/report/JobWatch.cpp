/*
 * Decides from one print-system answer what to tell of a followed job; flags make a stop and an
 * unreachable printer each told once, and an ended job is looked at no more.
 */
#include "platform/report/JobWatch.h"

namespace report {

namespace {

// IPP's job-state values.
constexpr int kProcessing = 5;
constexpr int kProcessingStopped = 6;

} // namespace

JobNews JobWatch::look(const JobState &job, qint64 atMs)
{
    if (m_over || job.reach != Reach::Answered)
        return JobNews::Nothing;
    if (job.state == 0 || job.ended()) {
        // A job the print system no longer knows has been removed.
        m_over = true;
        // Ended either way, but only a failed end is told.
        return job.failed() ? JobNews::Failed : JobNews::Nothing;
    }
    if (job.state == kProcessingStopped || job.held()) {
        m_unreachableSince = -1;
        if (m_stoppedTold)
            return JobNews::Nothing;
        m_stoppedTold = true;
        return JobNews::Stopped;
    }
    if (job.state != kProcessing || !job.printerUnreachable) {
        m_unreachableSince = -1;
        return JobNews::Nothing;
    }
    if (m_unreachableSince < 0)
        m_unreachableSince = atMs;
    // Example: unreachable first seen at 1000 ms; a look at 3500 tells nothing, one at 4000 tells
    // it once.
    if (m_waitingTold || atMs - m_unreachableSince < kUnreachableMs)
        return JobNews::Nothing;
    m_waitingTold = true;
    return JobNews::WaitsForPrinter;
}

} // namespace report
