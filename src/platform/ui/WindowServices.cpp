#include "platform/ui/WindowServices.h"

#include "platform/keys/KeyboardReturn.h"
#include "platform/ui/ScreenFit.h"
#include "platform/keys/TypeAhead.h"

#include <QApplication>

namespace ui {

void installWindowServices()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return; // no windows
    openTypeAheadGate();
    // On X11 the gate passes the keyboard on as a window closes, before the
    // window manager could send it nowhere; elsewhere the opener asks for it.
    if (!typeAheadGateRuns())
        returnKeyboardToOpeners();
    // Installed last, so that it looks at a window being shown first, while
    // the gate still sees the window as it was placed.
    watchFrames();
}

} // namespace ui
