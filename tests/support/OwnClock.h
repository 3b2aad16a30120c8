#pragma once

#include <QElapsedTimer>
#include <QFile>

// A clock for a test that measures how long the program keeps its windows'
// loop from turning: the wall clock, less the time the calling thread was
// ready to run but waited for a processor. Other work on a busy machine
// stretches the wall clock's gaps; it does not stretch this clock's, which
// still counts the thread's own work and its waits for the disk. It is read
// on the thread that started it.
namespace testsupport {

// The sanitizer build runs the program several times slower: a limit on how
// long the windows' loop may stand still is that many times longer there.
#ifdef __SANITIZE_ADDRESS__
inline constexpr int kSanitizerSlower = 3;
#else
inline constexpr int kSanitizerSlower = 1;
#endif

class OwnClock {
public:
    OwnClock() { start(); }
    void start()
    {
        m_wall.start();
        m_kept = keptNs();
    }
    qint64 elapsed() const { return m_wall.elapsed() - (keptNs() - m_kept) / 1000000; }

private:
    // The time this thread has waited on a run queue, in ns (the second
    // field of its schedstat); 0 where the kernel does not say.
    static qint64 keptNs()
    {
        QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
        return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
    }

    QElapsedTimer m_wall;
    qint64 m_kept = 0;
};

} // namespace testsupport
