#pragma once

#ifdef QVX_HAVE_XCB

#include "platform/keys/KeymapTimeline.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;

namespace ui {

// The keyboard maps the X server has had, each from the moment (server
// time) it came in: a thread of its own, on a connection of its own, fetches
// each new map as soon as the server tells of it, whatever the program is
// busy with, so that a key is read with the map that was in force when it
// was typed, not with the one in force when the program came to it (a tool
// that gives a spare key code another character for each character it
// types, a layout switched while keys wait).
class X11KeymapWatch {
public:
    // Watches the display the program runs on.
    X11KeymapWatch();
    // Stops the thread and waits for it.
    ~X11KeymapWatch();
    X11KeymapWatch(const X11KeymapWatch &) = delete;
    X11KeymapWatch &operator=(const X11KeymapWatch &) = delete;

    // Whether the thread runs and has the map of its start.
    bool watches() const { return m_running; }

    // The map in force at server time `time`; none when none is known. The
    // map notices the program has `seen` are waited for a moment, as the
    // thread may not have fetched their maps yet.
    // (Maps are kept in xkbcommon's text form: each thread compiles its
    // own, as xkbcommon's objects are not to be shared between threads.)
    KeymapTimeline::InForce mapAt(std::uint32_t time, const KeymapTimeline::Notices &seen);

private:
    void run();
    bool fetch(std::uint32_t since);
    bool fetchKeys(std::uint32_t since, std::uint8_t first, std::uint8_t count);
    void seen(std::uint32_t since);

    xkb_context *m_context = nullptr;
    xcb_connection_t *m_connection = nullptr;
    int m_device = -1;
    std::uint8_t m_firstEvent = 0;
    int m_stop[2] = {-1, -1};
    std::mutex m_mutex;
    std::condition_variable m_fetched;
    KeymapTimeline m_timeline;
    // The notices the thread has dealt with; those a key waited for in
    // vain (no key waits for them again).
    KeymapTimeline::Notices m_handled;
    KeymapTimeline::Notices m_waitedOut;
    std::atomic<bool> m_running = false;
    std::thread m_thread;
};

} // namespace ui

#endif
