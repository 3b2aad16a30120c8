#pragma once

#include <QDeadlineTimer>
#include <QThread>

// Waits for something outside the test's process that sends no signal the
// test could wait on (a daemon's socket, a name on a bus, a queue emptied by
// the print system): asks `ready` every `everyMs` until it answers true or
// `ms` have passed. True once ready.
namespace testsupport {

template <typename Ready>
bool pollUntil(Ready &&ready, int ms, int everyMs = 20)
{
    const QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(everyMs);
    }
    return true;
}

} // namespace testsupport
