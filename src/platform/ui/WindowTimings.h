#pragma once

// How long the application's window services wait for the window system,
// the window manager or a key's handling before they give up and go on.
namespace ui::timings {

// A key Qt took but never delivered (a window went, a key nothing answered)
// holds the keys behind it no longer than this.
constexpr int kUnhandledKeyMs = 250;

// An input method that makes a window's input context when the window first
// gets the keyboard (fcitx5: a tenth of a second later) and has not made it
// by then is not waited for: keys go to the window as they are.
constexpr int kInputContextMs = 1000;

// A window shown that the window manager has not given the keyboard by then
// never will; keys go where Qt sends them.
constexpr int kWindowManagerMs = 1500;

// Keys wait no longer than this for the windows to settle; they then go to
// the window the user sees on top.
constexpr int kUnsettledMs = 2000;

// How often held keys look again whether the windows have settled, and,
// past kUnsettledMs, how often they look for the window on top.
constexpr int kSettlePollMs = 10;
constexpr int kUnsettledPollMs = 100;

// How long after showing a window the window manager may still frame or move
// it, and how often its frame is looked at meanwhile; later moves are the
// user's.
constexpr int kFrameWatchMs = 2000;
constexpr int kFrameTickMs = 40;

} // namespace ui::timings
