#pragma once

#include "platform/ui/MessageBox.h"

#include <QString>

namespace ui {

// A notice that needs no answer, about a failure found on the side of what
// the user does (a settings file that takes no write, a folder that cannot
// be read), is told once the event under way is over, never from inside it:
// a modal box opened in a focus change, a close, a hide or Qt's own handling
// of a menu runs a second event loop under that handling, which Qt does not
// survive. The notices wait for the event loop, and for any open popup menu
// to close, and are then told in order; the program does not end while one
// waits (a notice found as the last window closes is answered before the
// program ends). Without an application object they are told at once.
void tellLater(const QString &text, Icon icon = Icon::Exclamation);

// The same, told once per subject (the path of the file or folder that
// failed) and run: every later failure of the same thing goes unsaid.
void tellOnce(const QString &subject, const QString &text, Icon icon = Icon::Exclamation);

} // namespace ui
