#pragma once

#include "platform/keys/KeyRule.h"

class QEvent;
class QKeyEvent;
class QWidget;
class QWindow;

// What the key gate's parts share: the waits (KeysWait) and, on X11, the
// gate on the X connection (X11KeyGate.cpp).
namespace ui::gate {

// Whether a modal window opened since keeps the keys from the window.
bool blockedByModal(const QWindow *window);

// The window a key held by the program goes to: an open popup, else the
// window that has the keyboard; none while it is not shown.
QWindow *keysWindow();
// The key the gate hands on itself now, which no filter holds again.
const QEvent *&handingOn();
// Whether a key that reached a window without coming from the window system
// is a key of the user's handed back: Qt's accessibility bridge, while an
// assistive program listens (a screen reader, an on-screen keyboard, any
// client of the accessibility registry), takes each key from the window
// system ahead of every filter of the application, asks the registry whether
// the assistive program wants it and, when the answer comes, posts a copy of
// it (without the key's time) to the window it was taken from. Keys the gate
// hands on itself are not such copies.
bool handedBack(const QEvent *event);
// A modal window has closed and its opener is not yet back in its own loop
// (its choice not yet taken, the focus not yet placed).
bool openerResuming();
// What a progress window makes of a key Qt made (by Qt's key code).
KeyRule::Kind kindOf(int qtKey);

// Whether a KeysWait lives, and the window of the newest one (the progress
// window the program works behind), if any.
bool keysWait();
QWidget *waitingWindow();
// Whether the waiting window's キャンセル has the focus (Space and Enter
// press it).
bool waitingCancelFocused();

// The gate on the X connection: opened once, on the xcb platform.
bool openX11();
bool x11Runs();
// Whether it holds keys, or the last key it let go has not yet reached its
// window.
bool x11Busy();
// Takes a key Qt handed to a window that had gone or that a modal window
// blocks into the gate's queue, to go on again in its turn; false where the
// X gate does not run.
bool x11Strayed(const QKeyEvent &key);

// A wait began or ended: held keys may go.
void x11Wake();

} // namespace ui::gate
