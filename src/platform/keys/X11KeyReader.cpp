/*
 * Turns X core key press and release events into ReadKey values the way Qt's own reading does. The
 * constructor sets up the keyboard extension, starts an X11KeymapWatch, and takes its first map;
 * if the watch is not running, it reads the device's map directly. changed() filters the
 * extension's events and records map notices in m_notices. Without a watch, it also reads the new
 * map at once. read() first asks the watch whether the key's code had a symbol of its own at the
 * key's time; otherwise it evaluates m_keymap with an xkb_state built from the event's own
 * modifier bits and group.
 */
#include "platform/keys/X11KeyReader.h"

#include "platform/keys/X11KeymapWatch.h"

#ifdef QVX_HAVE_XCB

#include <QtGui/private/qxkbcommon_p.h>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace ui {

namespace {

// The keyboard extension's events that tell of a new map.
constexpr quint8 kNewKeyboardNotify = 0;
constexpr quint8 kMapNotify = 1;

// The core state's bits 13 and 14: the keyboard's group.
quint32 groupOf(quint32 state)
{
    // Example: state 0x6001, which is Shift plus both group bits, gives group 3; 0x2000 gives 1.
    return (state >> 13) & 3;
}

// Only Shift, Control, Mod1 (as Alt) and Mod4 (as Meta) come from the state; the keypad flag comes
// from the symbol, not from any modifier bit.
Qt::KeyboardModifiers modifiersOf(quint32 state, quint32 symbol)
{
    Qt::KeyboardModifiers modifiers;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers |= Qt::ControlModifier;
    if (state & XCB_MOD_MASK_1)
        modifiers |= Qt::AltModifier;
    if (state & XCB_MOD_MASK_4)
        modifiers |= Qt::MetaModifier;
    if (QXkbCommon::isKeypad(symbol))
        modifiers |= Qt::KeypadModifier;
    return modifiers;
}

} // namespace

X11KeyReader::X11KeyReader(xcb_connection_t *connection) : m_connection(connection)
{
    uint8_t firstEvent = 0;
    // On failure m_context stays null, so changed() rejects every event and reads() stays false.
    if (!connection
        || !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr))
        return;
    // The extension's base event code; changed() compares each event's type against it.
    m_firstEvent = firstEvent;
    m_device = xkb_x11_get_core_keyboard_device_id(connection);
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    m_watch = std::make_unique<X11KeymapWatch>();
    // A watch whose threads did not start is dropped, so read() relies on m_keymap alone.
    if (!m_watch->watches())
        m_watch.reset();
    std::uint32_t none = 0;
    // Time 0 and code 0 take the map the watch holds from its start and compile it through useMap,
    // so m_keymap begins as the watch's map.
    if (m_watch)
        changedSymbol(0, 0, 0, none);
    // Reached when there is no watch or its first map failed to compile.
    if (!m_keymap)
        readMap();
}

X11KeyReader::~X11KeyReader()
{
    // The watch goes first, which stops and joins its threads before the keymap and context are
    // released.
    m_watch.reset();
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

bool X11KeyReader::changed(const xcb_generic_event_t &event)
{
    // The mask drops the high bit X sets on events sent by another client, so those count too.
    if (!m_context || m_firstEvent == 0 || (event.response_type & 0x7f) != m_firstEvent)
        return false;
    // The extension's events carry their kind in the second byte.
    const quint8 kind = event.pad0;
    if (kind != kNewKeyboardNotify && kind != kMapNotify)
        return false;
    // The core keyboard's maps count (the devices behind it tell of theirs
    // too).
    const auto &notice = reinterpret_cast<const xcb_key_press_event_t &>(event);
    // In the extension's events the device id follows type, kind, sequence and a 4-byte time, at
    // byte 8; the time sits at byte 4, as a key event's does, which is why the cast above reads
    // it.
    const quint8 device = reinterpret_cast<const quint8 *>(&event)[8];
    // A new keyboard counts whatever its device; a map change counts only for the core keyboard.
    if (kind == kNewKeyboardNotify || device == m_device)
        m_notices.add(notice.time);
    if (kind == kNewKeyboardNotify)
        m_device = xkb_x11_get_core_keyboard_device_id(m_connection);
    // Its map is the watch's to fetch, as of the notice's time.
    if (!m_watch)
        readMap();
    return true;
}

bool X11KeyReader::changedSymbol(std::uint32_t time, std::uint32_t code, std::uint32_t state, std::uint32_t &symbol)
{
    // mapAt may wait up to the watch's notice wait for the notices in m_notices to be handled.
    const KeymapTimeline::InForce inForce = m_watch->mapAt(time, code, m_notices);
    const KeymapTimeline::Map &map = inForce.map;
    // A map is compiled only when its number differs from the one in use. A failed compile keeps
    // the old map and old number, so the next key tries again.
    if (map.text && map.number != m_mapNumber) {
        if (xkb_keymap *keymap = xkb_keymap_new_from_string(m_context, map.text->c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                            XKB_KEYMAP_COMPILE_NO_FLAGS)) {
            m_mapNumber = map.number;
            useMap(keymap);
        }
    }
    return KeymapTimeline::symbolOf(inForce, code, state, symbol);
}

void X11KeyReader::readMap()
{
    // Negative when the extension could not be set up.
    if (m_device < 0)
        return;
    xkb_keymap *keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return; // the map of before stays
    useMap(keymap);
}

void X11KeyReader::useMap(xkb_keymap *keymap)
{
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    // Same order as the core state's modifier bits 0 to 7: Shift, Lock, Control, Mod1 to Mod5.
    static const char *const names[8] = {XKB_MOD_NAME_SHIFT, XKB_MOD_NAME_CAPS, XKB_MOD_NAME_CTRL, "Mod1",
                                         "Mod2", "Mod3", "Mod4", "Mod5"};
    for (int bit = 0; bit < 8; ++bit)
        m_modifierIndex[bit] = int(xkb_keymap_mod_get_index(m_keymap, names[bit]));
}

bool X11KeyReader::mapChangedSince(quint32 time) const
{
    return m_notices.count != 0 && !KeymapTimeline::notAfter(m_notices.at, time);
}

ReadKey X11KeyReader::read(const xcb_key_press_event_t &event)
{
    ReadKey key;
    key.type = (event.response_type & 0x7f) == XCB_KEY_PRESS ? QEvent::KeyPress : QEvent::KeyRelease;
    key.code = event.detail;
    key.state = event.state;
    key.time = event.time;
    // A repeated key comes as a release and a press of the same moment.
    if (key.type == QEvent::KeyPress) {
        // Example: a release of code 38 at time 1000 followed by a press of 38 at 1000 is a
        // repeat. Clearing m_releasedCode keeps a later press from matching the same release.
        key.autoRepeat = m_releasedCode == key.code && m_releasedAt == key.time;
        m_releasedCode = 0;
    } else {
        m_releasedCode = key.code;
        m_releasedAt = key.time;
    }
    std::uint32_t changed = 0;
    // The watch's path holds only when it is running and gives this code a symbol of its own at
    // this time.
    if (m_watch && changedSymbol(event.time, event.detail, event.state, changed)) {
        // A key given its symbol for a moment: read from the symbol alone.
        key.symbol = changed;
        key.text = QXkbCommon::lookupStringNoKeysymTransformations(changed);
        key.modifiers = modifiersOf(event.state, changed);
        key.key = QXkbCommon::keysymToQtKey(changed, key.modifiers);
        return key;
    }
    if (!m_keymap)
        return key;
    // The state the key came with: its modifiers and group, on the map of now.
    xkb_state *state = xkb_state_new(m_keymap);
    if (!state)
        return key;
    xkb_mod_mask_t mask = 0;
    // Example: state 0x0005 (Shift and Control) with Shift at index 0 and Control at index 2 sets
    // mask bits 0 and 2.
    for (int bit = 0; bit < 8; ++bit)
        if ((event.state & (1u << bit)) && m_modifierIndex[bit] >= 0 && m_modifierIndex[bit] < 32)
            mask |= 1u << m_modifierIndex[bit];
    // The group is passed as the locked group; base and latched parts stay zero.
    xkb_state_update_mask(state, mask, 0, 0, 0, 0, groupOf(event.state));
    key.symbol = xkb_state_key_get_one_sym(state, event.detail);
    key.text = QXkbCommon::lookupString(state, event.detail);
    const Qt::KeyboardModifiers modifiers = modifiersOf(event.state, key.symbol);
    key.modifiers = modifiers;
    key.key = QXkbCommon::keysymToQtKey(key.symbol, modifiers, state, event.detail);
    xkb_state_unref(state);
    return key;
}

} // namespace ui

#endif
