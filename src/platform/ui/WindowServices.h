#pragma once

namespace ui {

// Installs the services every window of the application relies on, once,
// right after the application object is made (the program's main and the
// tests' main call it); calling it again does nothing:
// - the key gate (TypeAhead.h): keys typed ahead reach the window that has
//   the keyboard when their turn comes;
// - the keyboard's return to the window a closed dialog was opened over
//   (KeyboardReturn.h), where the key gate does not do it itself;
// - the frame fitting (ScreenFit.h): every top-level window opens where Qt
//   places it and is then kept on its screen with its frame.
// Without a QApplication (no windows) it does nothing.
void installWindowServices();

} // namespace ui
