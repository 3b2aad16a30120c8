#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace ui {

// Called before the application object is made, with the program's
// arguments and environment: empty when the window system Qt is about to use
// can be reached, or when Qt will draw elsewhere (offscreen, a framebuffer);
// else the one line that tells the user there is no display and how to
// start the program on one. Qt itself would end the program with an abort.
QString missingDisplay(const QStringList &arguments,
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
// The same for the arguments main() was given.
QString missingDisplay(int argc, char *argv[]);

} // namespace ui
