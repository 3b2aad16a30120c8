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

// The keyboard maps the X server has had, as KeymapTimeline keeps them: a
// thread of its own, on a connection of its own, takes each map notice as
// the server sends it, whatever the program is busy with, so that a key is
// read with the map that was in force when it was typed, not with the one in
// force when the program came to it (a tool that gives a spare key code
// another character for each character it types, a layout switched while
// keys wait). A few keys given other symbols are asked for at once on that
// connection, each answer of the place among the notices its request had; a
// whole new map, which takes many answers of the server, is fetched by a
// second thread on a connection of its own (so that the few keys' changes
// told of meanwhile are not asked for late behind it) and is of a moment
// between its notice and a request the first connection sends once it has
// come: the server dealt with the fetch before that request.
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
    KeymapTimeline::InForce mapAt(std::uint32_t time, std::uint32_t code, const KeymapTimeline::Notices &seen);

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
    // notices selected (`notices`) or not.
    struct Connection {
        xcb_connection_t *connection = nullptr;
        int device = -1;
        std::uint8_t firstEvent = 0;
        bool open(bool notices);
        void close();
        // The notice `event` tells of, if it is a map notice of the core
        // keyboard.
        bool notice(const xcb_generic_event_t *event, Notice &notice) const;
    };
    // A whole map the second thread fetched for the notice `job`, and the
    // request sent on the first connection once it had come.
    struct Fetched {
        Notice job;
        std::shared_ptr<const std::string> text;
        xcb_get_input_focus_cookie_t after{};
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
    // Files the whole maps the second thread has fetched (`filing` those
    // whose request is still unanswered), each between its notice and the
    // last notice sent before its request on this thread's connection, once
    // that request is answered.
    void fileMaps(std::deque<Notice> &pending, std::deque<Fetched> &filing);
    // The place of the last notice sent before the server dealt with request
    // `request` of this thread's connection (its notices before it taken).
    std::uint64_t placeBefore(std::uint32_t request) const;
    // The notice of place `number` has been dealt with: the map notices
    // dealt with in order so far count as handled.
    void answered(std::uint64_t number, std::uint32_t time);

    xkb_context *m_context = nullptr;
    Connection m_notices;
    Connection m_maps;
    int m_stop[2] = {-1, -1};
    // Written to when the second thread has fetched a map.
    int m_wake[2] = {-1, -1};
    std::uint64_t m_numbers = 0;
    // The places and sequence numbers of the notices the first thread has
    // taken lately.
    std::deque<std::pair<std::uint64_t, std::uint16_t>> m_sequences;
    std::mutex m_mutex;
    std::condition_variable m_fetched;
    std::condition_variable m_jobAdded;
    // The notices of new maps for the second thread to fetch.
    std::deque<Notice> m_jobs;
    // The maps it fetched, for the first thread to file.
    std::deque<Fetched> m_fetchedMaps;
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
