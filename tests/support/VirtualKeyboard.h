#pragma once

#include <QList>
#include <QString>

// A keyboard attached to a Wayland compositor's seat by a client of it (the
// virtual keyboard protocol, zwp_virtual_keyboard_v1), as a desktop's own
// keyboard is: with a whole US layout (xkbcommon's evdev/pc105/us), so that
// the programs on the desktop, XWayland's among them, see the modifier keys
// as on a real keyboard (Alt is Mod1). It stays attached while it lives.
// libwayland-client and libxkbcommon are loaded at run time, so that building
// the tests needs neither's development files.
class VirtualKeyboard {
public:
    VirtualKeyboard() = default;
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard &) = delete;
    VirtualKeyboard &operator=(const VirtualKeyboard &) = delete;

    // Attaches the keyboard to the compositor listening at `socket`. Empty
    // when attached; else why not.
    QString attach(const QString &socket);
    // Presses and releases a key (an X key symbol), with the modifier keys
    // `held` down around it; Shift too where the symbol needs it ("A", ":").
    // Empty when sent; else why not.
    QString tap(unsigned long keysym, const QList<unsigned long> &held = {});
    // Presses and releases the key of an X key code (xkbcommon's, which
    // XWayland's are), whatever symbol the layout gives it.
    QString tapCode(unsigned keycode);
    // Returns once the compositor has handled every key sent so far.
    void sync();
    void detach();

private:
    // The key sending `keysym` and whether it needs Shift; false if none.
    bool keyFor(unsigned long keysym, unsigned &keycode, bool &shift) const;
    void key(unsigned keycode, bool down);
    void modifiers();

    void *m_display = nullptr, *m_registry = nullptr, *m_seat = nullptr, *m_manager = nullptr,
         *m_keyboard = nullptr;
    void *m_keymap = nullptr;
    unsigned m_depressed = 0;
};
