#pragma once

#ifdef QVX_HAVE_XCB

#include "platform/keys/KeymapTimeline.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;

namespace ui {

// The keyboard maps the X server has had, each from the moment (server
// time) it came in: a thread of its own, on a connection of its own, takes
// each map notice as the server sends it, whatever the program is busy
// with, so that a key is read with the map that was in force when it was
// typed, not with the one in force when the program came to it (a tool that
// gives a spare key code another character for each character it types, a
// layout switched while keys wait). A few keys given other symbols are
// fetched at once; a whole new map, which takes many answers of the server,
// by a second thread on a connection of its own, so that the few keys'
// changes told of while it is fetched are not fetched late behind it.
class X11KeymapWatch {
public:
    // Watches the display the program runs on.
    X11KeymapWatch();
    // Stops the threads and waits for them.
    ~X11KeymapWatch();
    X11KeymapWatch(const X11KeymapWatch &) = delete;
    X11KeymapWatch &operator=(const X11KeymapWatch &) = delete;

    // Whether the threads run and have the map of their start.
    bool watches() const { return m_running; }

    // The map in force at server time `time`; none when none is known. The
    // map notices the program has `seen` are waited for a moment, as the
    // threads may not have fetched their maps yet.
    // (Maps are kept in xkbcommon's text form: each thread compiles its
    // own, as xkbcommon's objects are not to be shared between threads.)
    KeymapTimeline::InForce mapAt(std::uint32_t time, const KeymapTimeline::Notices &seen);

private:
    // A map notice of the core keyboard, waiting for its map: its time, the
    // sequence number it came with, whether it tells of a new keyboard or
    // of a few key codes given other symbols (from `first`, `count` codes);
    // its place among the notices.
    struct Notice {
        std::uint32_t time = 0;
        std::uint16_t sequence = 0;
        bool newKeyboard = false;
        bool few = false;
        std::uint8_t first = 0;
        std::uint8_t count = 0;
        std::uint64_t number = 0;
    };
    // One connection to the server, with the keyboard extension's map
    // notices selected.
    struct Connection {
        xcb_connection_t *connection = nullptr;
        int device = -1;
        std::uint8_t firstEvent = 0;
        bool open();
        void close();
        // The notice `event` tells of, if it is a map notice of the core
        // keyboard.
        bool notice(const xcb_generic_event_t *event, Notice &notice) const;
        // Takes the connection's notices, read from it (`read`) or only
        // those already queued: how many told of a new map so far, and
        // whether a few keys were given other symbols since the last of
        // them, first at `firstChange`.
        void take(bool read);
        std::uint64_t newMaps = 0;
        bool changed = false;
        std::uint32_t firstChange = 0;
    };

    void run();
    void runMaps();
    // The connection's notices, read from it (`read`) or only those already
    // queued, added to `pending`.
    void take(std::deque<Notice> &pending, bool read);
    std::shared_ptr<const std::string> fetchMap(Connection &from);
    // Asks for the symbols of the key codes `notice` tells of.
    xcb_get_keyboard_mapping_cookie_t askKeys(const Notice &notice);
    // The symbols of the key codes of the first of `pending`, a few keys'
    // change, asked for by `cookie`; the notices it answers are taken off.
    bool fetchKeys(std::deque<Notice> &pending, xcb_get_keyboard_mapping_cookie_t cookie);
    // The notice of place `number` has been dealt with: the map notices
    // dealt with in order so far count as handled.
    void answered(std::uint64_t number, std::uint32_t time);

    xkb_context *m_context = nullptr;
    Connection m_notices;
    Connection m_maps;
    int m_stop[2] = {-1, -1};
    std::uint64_t m_numbers = 0;
    std::mutex m_mutex;
    std::condition_variable m_fetched;
    std::condition_variable m_jobAdded;
    // The notices of new maps for the second thread to fetch.
    std::deque<Notice> m_jobs;
    bool m_stopping = false;
    KeymapTimeline m_timeline;
    // The notices dealt with, by place, while one before them is not.
    std::map<std::uint64_t, std::uint32_t> m_answered;
    std::uint64_t m_nextAnswer = 1;
    // The notices the threads have dealt with in order; those a key waited
    // for in vain (no key waits for them again).
    KeymapTimeline::Notices m_handled;
    KeymapTimeline::Notices m_waitedOut;
    std::atomic<bool> m_running = false;
    std::thread m_thread;
    std::thread m_mapThread;
};

} // namespace ui

#endif
