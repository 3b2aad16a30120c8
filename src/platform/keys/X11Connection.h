#pragma once

#ifdef QVX_HAVE_XCB

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace ui {

// The program's connection to the X server: none on another platform, or
// before the application object is made.
inline xcb_connection_t *x11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace ui

#endif
