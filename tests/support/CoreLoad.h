#pragma once

#include <QtGlobal>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Busy loops beside a typed flow, one per core this process may run on, as
// a machine busy with other work has them: the program, the window manager
// and the X server then get the cores late, and a key path that depends on their timing shows it on a
// quiet machine too. The loops run while the object lives; it stops and
// joins them as it goes. QVX_BUSY_LOOPS sets how many (0: none).
class CoreLoad {
public:
    CoreLoad()
    {
        const int loops =
            qEnvironmentVariableIsSet("QVX_BUSY_LOOPS") ? qEnvironmentVariableIntValue("QVX_BUSY_LOOPS") : cores();
        for (int i = 0; i < loops; ++i)
            m_loops.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CoreLoad()
    {
        m_stop = true;
        for (std::thread &loop : m_loops)
            loop.join();
    }
    CoreLoad(const CoreLoad &) = delete;
    CoreLoad &operator=(const CoreLoad &) = delete;

private:
    // The cores this process may run on (taskset narrows them).
    static int cores()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            return std::max(1, CPU_COUNT(&set));
        return int(std::max(1u, std::thread::hardware_concurrency()));
    }

    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};
