#pragma once

#include "platform/ui/KeyRule.h"

class QWidget;
class QWindow;

// What the key gate's parts share: the waits (KeysWait) and, on X11, the
// gate on the X connection (X11KeyGate.cpp).
namespace ui::gate {

// Whether a modal window opened since keeps the keys from the window.
bool blockedByModal(const QWindow *window);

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
// A wait began or ended: held keys may go.
void x11Wake();
// The key let go last was taken on its way by someone else than its window
// (a listener that hands it on later): it reaches the window later, and the
// keys after it wait as for a key the input method asked about.
void x11KeyTaken();

} // namespace ui::gate
