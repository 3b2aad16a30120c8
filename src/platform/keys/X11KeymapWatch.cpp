#include "platform/keys/X11KeymapWatch.h"

#ifdef QVX_HAVE_XCB

#include <xcb/xcb.h>
// The keyboard extension's header names a member `explicit`.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace ui {

namespace {

// How long a key waits for the map of a notice the program has seen.
constexpr auto kNoticeWait = std::chrono::milliseconds(200);

} // namespace

X11KeymapWatch::X11KeymapWatch()
{
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    m_connection = xcb_connect(nullptr, nullptr);
    if (!m_context)
        return;
    if (!m_connection || xcb_connection_has_error(m_connection))
        return;
    uint8_t firstEvent = 0;
    if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr))
        return;
    m_firstEvent = firstEvent;
    m_device = xkb_x11_get_core_keyboard_device_id(m_connection);
    const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP
                           | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
                           | XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS
                           | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_xkb_select_events_checked(m_connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, parts,
                                                    parts, nullptr));
    if (error) {
        free(error);
        return;
    }
    if (!fetch(0) || pipe2(m_stop, O_CLOEXEC) != 0)
        return;
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

X11KeymapWatch::~X11KeymapWatch()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        while (write(m_stop[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (int fd : m_stop)
        if (fd >= 0)
            close(fd);
    if (m_connection)
        xcb_disconnect(m_connection);
    xkb_context_unref(m_context);
}

bool X11KeymapWatch::fetch(std::uint32_t since)
{
    xkb_keymap *keymap =
        xkb_x11_keymap_new_from_device(m_context, m_connection, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    if (!text)
        return false;
    auto kept = std::make_shared<const std::string>(text);
    free(text);
    std::lock_guard lock(m_mutex);
    m_timeline.addMap(since, std::move(kept));
    return true;
}

bool X11KeymapWatch::fetchKeys(std::deque<Notice> &pending)
{
    // Every notice of the same key codes as the first, waiting, is answered
    // by the one request: the symbols it gets are those after the last
    // notice the server sent before it answered (a typing tool may have
    // given the code its next character meanwhile, or taken it back), and
    // are kept as of that notice's time, not the first's.
    const Notice first = pending.front();
    const xcb_get_keyboard_mapping_cookie_t cookie = xcb_get_keyboard_mapping(m_connection, first.first, first.count);
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr);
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
    keys.since = pending[last].time;
    keys.first = first.first;
    keys.perCode = reply->keysyms_per_keycode;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    keys.symbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply));
    free(reply);
    {
        std::lock_guard lock(m_mutex);
        m_timeline.addKeys(std::move(keys));
    }
    for (std::size_t i = 0; i <= last; ++i) {
        seen(pending.front().time);
        pending.pop_front();
    }
    return true;
}

void X11KeymapWatch::seen(std::uint32_t since)
{
    std::lock_guard lock(m_mutex);
    m_handled.add(since);
    m_fetched.notify_all();
}

void X11KeymapWatch::take(std::deque<Notice> &pending, bool read)
{
    while (xcb_generic_event_t *event =
               read ? xcb_poll_for_event(m_connection) : xcb_poll_for_queued_event(m_connection)) {
        if ((event->response_type & 0x7f) == m_firstEvent) {
            const auto *any = reinterpret_cast<const xcb_xkb_map_notify_event_t *>(event);
            if (any->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY)
                pending.push_back({any->time, event->sequence, true, false, 0, 0});
            else if (any->xkbType == XCB_XKB_MAP_NOTIFY && any->deviceID == m_device)
                // A few keys given other symbols are fetched alone, at once,
                // before the next change comes; anything more is a new map.
                pending.push_back({any->time, event->sequence, false,
                                   KeymapTimeline::fewKeysChanged(any->changed, any->nKeySyms), any->firstKeySym,
                                   any->nKeySyms});
        }
        free(event);
    }
}

void X11KeymapWatch::run()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    std::deque<Notice> pending;
    for (;;) {
        take(pending, true);
        while (!pending.empty()) {
            const Notice notice = pending.front();
            if (notice.few && fetchKeys(pending))
                continue;
            if (notice.newKeyboard)
                m_device = xkb_x11_get_core_keyboard_device_id(m_connection);
            fetch(notice.time);
            seen(notice.time);
            pending.pop_front();
        }
        if (xcb_connection_has_error(m_connection))
            break;
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
    }
    std::lock_guard lock(m_mutex);
    m_running = false;
    m_fetched.notify_all();
}

KeymapTimeline::InForce X11KeymapWatch::mapAt(std::uint32_t time, const KeymapTimeline::Notices &seen)
{
    std::unique_lock lock(m_mutex);
    if (!m_fetched.wait_for(lock, kNoticeWait, [this, &seen] {
            return !m_running || m_handled.cover(seen) || m_waitedOut.cover(seen);
        }))
        m_waitedOut = seen;
    return m_timeline.at(time);
}

} // namespace ui

#endif
