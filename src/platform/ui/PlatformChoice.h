#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace ui {

// The Qt platform plugin the program runs on, from its environment: on a
// Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland") that
// offers XWayland (DISPLAY set), "xcb", where the key gate and the window
// places work as on an X desktop. Empty where Qt's own choice stands: the
// user chose a platform (QT_QPA_PLATFORM set), an X session, or a Wayland
// session without XWayland (Qt's Wayland plugin then, so the program still
// starts).
QString platformToUse(const QProcessEnvironment &environment);

// Applies that choice to this process (QT_QPA_PLATFORM); called before the
// application object is made.
void choosePlatform();

} // namespace ui
