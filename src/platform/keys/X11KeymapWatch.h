#pragma once

#ifdef QVX_HAVE_XCB

#include "platform/keys/KeymapTimeline.h"

#include <atomic>
#include <condition_variable>
#include <deque>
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
    // A map notice of the core keyboard, waiting for its map: its time, the
    // sequence number it came with, whether it tells of a new keyboard or
    // of a few key codes given other symbols (from `first`, `count` codes).
    struct Notice {
        std::uint32_t time = 0;
        std::uint16_t sequence = 0;
        bool newKeyboard = false;
        bool few = false;
        std::uint8_t first = 0;
        std::uint8_t count = 0;
    };

    void run();
    // The connection's notices, read from it (`read`) or only those already
    // queued, added to `pending`.
    void take(std::deque<Notice> &pending, bool read);
    bool fetch(std::uint32_t since);
    // The symbols of the key codes of the first of `pending`, a few keys'
    // change; the notices it answers are taken off.
    bool fetchKeys(std::deque<Notice> &pending);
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
