#include "platform/keys/X11KeymapWatch.h"

#ifdef QVX_HAVE_XCB

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
// The keyboard extension's header names a member `explicit`.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ui {

namespace {

// How long a key waits for the map of a notice the program has seen.
constexpr auto kNoticeWait = std::chrono::milliseconds(200);
// The notices whose sequence numbers are kept: more than come while an
// answer is on its way.
constexpr std::size_t kSequencesKept = 1024;
// The turn the thread that takes the notices asks the scheduler for: the
// shortest it gives.
constexpr auto kShortTurn = std::chrono::nanoseconds(std::chrono::microseconds(100));

// Asks the scheduler for short turns for the calling thread, which it then
// gives soon after the thread wakes however busy the machine is: the thread
// does little each time, and must do it before a typing tool's next
// character. (Linux's scheduler takes a thread's runtime as the length of
// its turns, from any user; older kernels ignore it.)
void askForShortTurns()
{
#ifdef SYS_sched_setattr
    struct {
        std::uint32_t size;
        std::uint32_t policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime;
        std::uint64_t deadline;
        std::uint64_t period;
    } attributes{};
    // The thread's policy and niceness stay.
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0 || attributes.policy != SCHED_OTHER)
        return;
    attributes.size = sizeof attributes;
    attributes.runtime = std::uint64_t(kShortTurn.count());
    syscall(SYS_sched_setattr, 0, &attributes, 0);
#endif
}

} // namespace

bool X11KeymapWatch::Connection::open(bool notices)
{
    connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection))
        return false;
    uint8_t first = 0;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &first, nullptr))
        return false;
    firstEvent = first;
    device = xkb_x11_get_core_keyboard_device_id(connection);
    if (!notices)
        return true;
    const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP
                           | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
                           | XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS
                           | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_xkb_select_events_checked(connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts,
                                                  parts, nullptr));
    if (error) {
        free(error);
        return false;
    }
    return true;
}

void X11KeymapWatch::Connection::close()
{
    if (connection)
        xcb_disconnect(connection);
    connection = nullptr;
}

bool X11KeymapWatch::Connection::notice(const xcb_generic_event_t *event, Notice &notice) const
{
    if ((event->response_type & 0x7f) != firstEvent)
        return false;
    const auto *any = reinterpret_cast<const xcb_xkb_map_notify_event_t *>(event);
    if (any->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
        notice = {any->time, event->sequence, true, false, 0, 0, 0};
        return true;
    }
    if (any->xkbType == XCB_XKB_MAP_NOTIFY && any->deviceID == device) {
        // A few keys given other symbols are fetched alone, at once, before
        // the next change comes; anything more is a new map.
        notice = {any->time, event->sequence, false, KeymapTimeline::fewKeysChanged(any->changed, any->nKeySyms),
                  any->firstKeySym, any->nKeySyms, 0};
        return true;
    }
    return false;
}

X11KeymapWatch::X11KeymapWatch()
{
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!m_context || !m_notices.open(true) || !m_maps.open(false))
        return;
    std::shared_ptr<const std::string> first = fetchMap(m_notices);
    if (!first || pipe2(m_stop, O_CLOEXEC) != 0 || pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_timeline.addMap(0, 0, std::move(first));
    m_running = true;
    m_thread = std::thread([this] { run(); });
    m_mapThread = std::thread([this] { runMaps(); });
}

X11KeymapWatch::~X11KeymapWatch()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        while (write(m_stop[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_jobAdded.notify_all();
    if (m_mapThread.joinable())
        m_mapThread.join();
    for (int fd : {m_stop[0], m_stop[1], m_wake[0], m_wake[1]})
        if (fd >= 0)
            close(fd);
    m_notices.close();
    m_maps.close();
    xkb_context_unref(m_context);
}

std::shared_ptr<const std::string> X11KeymapWatch::fetchMap(Connection &from)
{
    xkb_keymap *keymap =
        xkb_x11_keymap_new_from_device(m_context, from.connection, from.device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return nullptr;
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    if (!text)
        return nullptr;
    auto kept = std::make_shared<const std::string>(text);
    free(text);
    return kept;
}

xcb_get_keyboard_mapping_cookie_t X11KeymapWatch::askKeys(const Notice &notice)
{
    const xcb_get_keyboard_mapping_cookie_t cookie =
        xcb_get_keyboard_mapping(m_notices.connection, notice.first, notice.count);
    xcb_flush(m_notices.connection);
    return cookie;
}

bool X11KeymapWatch::fetchKeys(std::deque<Notice> &pending, xcb_get_keyboard_mapping_cookie_t cookie)
{
    // The symbols are those after the last notice the server sent before it
    // dealt with the request (a typing tool may have given the code its next
    // character meanwhile, or taken it back, or a new map come), and are
    // kept as of that notice's place. Every notice of the same key codes as
    // the first, waiting, sent before it, is answered by the one request.
    const Notice first = pending.front();
    xcb_connection_t *connection = m_notices.connection;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    // The notices that came before the answer are queued by now.
    take(pending, false);
    std::size_t last = 0;
    for (std::size_t i = 1; i < pending.size(); ++i) {
        const Notice &n = pending[i];
        if (!n.few || n.first != first.first || n.count != first.count
            || !KeymapTimeline::sentBefore(n.sequence, cookie.sequence))
            break;
        last = i;
    }
    KeymapTimeline::Keys keys;
    keys.first = first.first;
    keys.perCode = reply->keysyms_per_keycode;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    keys.symbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply));
    free(reply);
    {
        std::lock_guard lock(m_mutex);
        m_timeline.addKeys(placeBefore(cookie.sequence), std::move(keys));
    }
    for (std::size_t i = 0; i <= last; ++i) {
        answered(pending.front().number, pending.front().time);
        pending.pop_front();
    }
    return true;
}

std::uint64_t X11KeymapWatch::placeBefore(std::uint32_t request) const
{
    for (auto it = m_sequences.rbegin(); it != m_sequences.rend(); ++it)
        if (KeymapTimeline::sentBefore(it->second, request))
            return it->first;
    return m_sequences.empty() ? m_numbers : m_sequences.front().first - 1;
}

void X11KeymapWatch::fileMaps(std::deque<Notice> &pending, std::deque<Fetched> &filing)
{
    {
        std::lock_guard lock(m_mutex);
        while (!m_fetchedMaps.empty()) {
            filing.push_back(std::move(m_fetchedMaps.front()));
            m_fetchedMaps.pop_front();
        }
    }
    // Its request's answer comes after every notice sent before it; it is
    // not waited for, so that a few keys' change told of meanwhile is asked
    // for at once.
    while (!filing.empty()) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (!xcb_poll_for_reply(m_notices.connection, filing.front().after.sequence, &reply, &error))
            return;
        free(reply);
        free(error);
        Fetched f = std::move(filing.front());
        filing.pop_front();
        take(pending, false);
        if (f.text) {
            std::lock_guard lock(m_mutex);
            m_timeline.addMap(f.job.number, placeBefore(f.after.sequence), std::move(f.text));
        }
        answered(f.job.number, f.job.time);
    }
}

void X11KeymapWatch::answered(std::uint64_t number, std::uint32_t time)
{
    std::lock_guard lock(m_mutex);
    m_answered.emplace(number, time);
    // A key waits for the notices before it in the order they came: one
    // dealt with early does not stand for those before it.
    while (!m_answered.empty() && m_answered.begin()->first == m_nextAnswer) {
        m_handled.add(m_answered.begin()->second);
        m_answered.erase(m_answered.begin());
        ++m_nextAnswer;
    }
    m_fetched.notify_all();
}

void X11KeymapWatch::take(std::deque<Notice> &pending, bool read)
{
    xcb_connection_t *connection = m_notices.connection;
    while (xcb_generic_event_t *event =
               read ? xcb_poll_for_event(connection) : xcb_poll_for_queued_event(connection)) {
        Notice notice;
        if (m_notices.notice(event, notice)) {
            notice.number = ++m_numbers;
            pending.push_back(notice);
            m_sequences.emplace_back(notice.number, notice.sequence);
            while (m_sequences.size() > kSequencesKept)
                m_sequences.pop_front();
            std::lock_guard lock(m_mutex);
            m_timeline.addNotice(notice.number, notice.time, !notice.few, notice.first, notice.count);
        }
        free(event);
    }
}

void X11KeymapWatch::run()
{
    askForShortTurns();
    pollfd fds[3] = {{xcb_get_file_descriptor(m_notices.connection), POLLIN, 0},
                     {m_stop[0], POLLIN, 0},
                     {m_wake[0], POLLIN, 0}};
    std::deque<Notice> pending;
    // The notice whose keys have been asked for, and the request.
    std::uint64_t asking = 0;
    xcb_get_keyboard_mapping_cookie_t asked{};
    // The maps the second thread has fetched, waiting for the answer to the
    // request sent after each.
    std::deque<Fetched> filing;
    for (;;) {
        // Every notice is taken as it comes, those xcb queued while the
        // thread waited for an answer first: they are read from the
        // connection already, and would wake no poll() until the next
        // change came.
        take(pending, true);
        // A few keys' symbols are asked for before anything else is done
        // (a typing tool takes them back within milliseconds): the answer
        // is of the moment the server comes to the request, not to its
        // answer.
        if (asking == 0) {
            const auto few = std::find_if(pending.begin(), pending.end(), [](const Notice &n) { return n.few; });
            if (few != pending.end()) {
                asking = few->number;
                asked = askKeys(*few);
            }
        }
        if (fds[2].revents) {
            char drained[64];
            while (read(m_wake[0], drained, sizeof drained) > 0) {
            }
            fds[2].revents = 0;
        }
        fileMaps(pending, filing);
        if (!pending.empty()) {
            const Notice notice = pending.front();
            if (notice.few) {
                const xcb_get_keyboard_mapping_cookie_t cookie = asking == notice.number ? asked : askKeys(notice);
                asking = 0;
                if (!fetchKeys(pending, cookie)) {
                    answered(notice.number, notice.time);
                    pending.pop_front();
                }
                continue;
            }
            // A new map, which takes many answers of the server: fetched by
            // the other thread, while this one goes on taking notices.
            if (notice.newKeyboard)
                m_notices.device = xkb_x11_get_core_keyboard_device_id(m_notices.connection);
            pending.pop_front();
            {
                std::lock_guard lock(m_mutex);
                m_jobs.push_back(notice);
            }
            m_jobAdded.notify_one();
            continue;
        }
        if (xcb_connection_has_error(m_notices.connection))
            break;
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
    }
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_fetched.notify_all();
}

void X11KeymapWatch::runMaps()
{
    for (;;) {
        Notice job;
        std::vector<Notice> moot;
        {
            std::unique_lock lock(m_mutex);
            m_jobAdded.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            // Only the newest new map waiting is fetched: the server keeps
            // no map it has left.
            while (m_jobs.size() > 1) {
                moot.push_back(m_jobs.front());
                m_jobs.pop_front();
            }
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        for (const Notice &n : moot)
            answered(n.number, n.time);
        if (job.newKeyboard)
            m_maps.device = xkb_x11_get_core_keyboard_device_id(m_maps.connection);
        // Of some moment after the notice (asked for once it came) and
        // before the request sent on the first connection now that it has
        // come; the first thread files it between the two.
        Fetched fetched{job, fetchMap(m_maps), {}};
        fetched.after = xcb_get_input_focus(m_notices.connection);
        xcb_flush(m_notices.connection);
        {
            std::lock_guard lock(m_mutex);
            m_fetchedMaps.push_back(std::move(fetched));
        }
        const char wake = 0;
        while (write(m_wake[1], &wake, 1) < 0 && errno == EINTR) {
        }
    }
}

KeymapTimeline::InForce X11KeymapWatch::mapAt(std::uint32_t time, std::uint32_t code,
                                              const KeymapTimeline::Notices &seen)
{
    std::unique_lock lock(m_mutex);
    if (!m_fetched.wait_for(lock, kNoticeWait, [this, &seen] {
            return !m_running || m_handled.cover(seen) || m_waitedOut.cover(seen);
        }))
        m_waitedOut = seen;
    return m_timeline.at(time, code);
}

} // namespace ui

#endif
