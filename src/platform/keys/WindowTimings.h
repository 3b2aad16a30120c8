#pragma once

// How long the application's window services wait for the window system,
// the window manager or a key's handling before they give up and go on.
namespace ui::timings {

// A key Qt took but never delivered (a window went, a key nothing answered,
// an input method that does not answer, a button its shortcut pressed that
// never clicks) holds the keys behind it no longer than this, counted from
// the last sign of it.
constexpr int kUnhandledKeyMs = 250;

// Keys wait no longer than this for the window that should have the
// keyboard to have it (the window manager to give it a window shown, the
// input method to make its input context); they then go to the window the
// user sees on top.
constexpr int kWindowReadyMs = 2000;

// An assistive program listening to the keys (a screen reader, an on-screen
// keyboard) has this long to answer whether it takes a key, as long as Qt's
// accessibility bridge gives it; a key not answered by then goes on.
constexpr int kListenerAnswerMs = 100;

// How long after showing a window the window manager may still frame or move
// it, and how often its frame is looked at meanwhile; later moves are the
// user's.
constexpr int kFrameWatchMs = 2000;
constexpr int kFrameTickMs = 40;

} // namespace ui::timings
