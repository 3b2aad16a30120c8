#pragma once

#ifdef QVX_HAVE_XCB

#include "platform/keys/KeymapTimeline.h"

#include <QEvent>
#include <QString>

#include <cstdint>
#include <memory>
#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;

namespace ui {

class X11KeymapWatch;

// A key as the X server sent it, read with the keyboard map of the moment it
// came: what Qt's own reading makes of it.
struct ReadKey {
    QEvent::Type type = QEvent::KeyPress;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 code = 0;
    quint32 symbol = 0;
    quint32 state = 0;
    QString text;
    bool autoRepeat = false;
    quint32 time = 0;
};

// Reads the keys of the X connection the way Qt's own reading does, with the
// keyboard map that was in force when the key was typed (X11KeymapWatch),
// whatever has happened to the map since (a layout switched, a key code
// given another character for a moment, as typing tools do). Where the
// maps cannot be watched, with the map of the last notice read.
class X11KeyReader {
public:
    explicit X11KeyReader(xcb_connection_t *connection);
    ~X11KeyReader();
    X11KeyReader(const X11KeyReader &) = delete;
    X11KeyReader &operator=(const X11KeyReader &) = delete;

    // An event of the connection: true when it told of a new keyboard map,
    // which has been read.
    bool changed(const xcb_generic_event_t &event);
    // Whether the map could be read (the server has the keyboard extension).
    bool reads() const { return m_keymap != nullptr; }
    ReadKey read(const xcb_key_press_event_t &event);
    // Whether a map notice later than display time `time` has been read:
    // Qt, which reads a key's code again with the map it holds now to match
    // it against the shortcuts, would read a key typed then as another.
    bool mapChangedSince(quint32 time) const;

private:
    void readMap();
    void useMap(xkb_keymap *keymap);
    // The map key `code`, typed at `time`, is read with; the symbol it has
    // then, where an answer for its code gives it one (0 none).
    bool changedSymbol(std::uint32_t time, std::uint32_t code, std::uint32_t state, std::uint32_t &symbol);

    std::unique_ptr<X11KeymapWatch> m_watch;
    // The watch's map in use, by its number; the map notices seen.
    std::uint64_t m_mapNumber = 0;
    KeymapTimeline::Notices m_notices;

    xcb_connection_t *m_connection;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    int m_device = -1;
    quint8 m_firstEvent = 0;
    // The core state's modifier bits as the map's modifier indexes.
    int m_modifierIndex[8] = {};
    // The last release read, to tell a key the keyboard repeats.
    quint32 m_releasedCode = 0;
    quint32 m_releasedAt = 0;
};

} // namespace ui

#endif
