#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ui {

// Where a window's inner rectangle may lie on a screen's available area
// (the screen less its panels) when its frame adds `frame` around it: the
// rectangle as it is where it fits; otherwise no larger than the area and
// moved onto it, its top (the title bar) first.
QRect fittedGeometry(const QRect &inner, const QRect &area, const QMargins &frame = {});

// Where a window of `inner` size whose frame adds `frame` opens over its
// owner (`owner`: the owner's rectangle with its frame): its whole frame
// centred over the owner's, then moved onto `area` as fittedGeometry does
// (an empty area: not moved). Returns the window's inner rectangle.
QRect centredOver(const QSize &inner, const QMargins &frame, const QRect &owner, const QRect &area);

// The screen a window at `inner` opens on: the one holding most of it, the
// primary screen when it lies on none.
QScreen *screenFor(const QRect &inner);

// The frame the window system puts around the window: the one the window
// manager reports for it (on X11 also before it is mapped, once asked) or
// has drawn around it, else that of another framed window of the program,
// else an estimate no smaller than a usual title bar and border.
QMargins frameMargins(const QWidget *window);

// Whether frameMargins() of the window is the window system's word rather
// than a guess.
bool frameKnown(const QWidget *window);

// Moves and shrinks a shown top-level window so that its whole frame lies
// on the available area of its screen; a window that already fits stays.
void keepFrameOnScreen(QWidget *window);

// Every top-level window of the program is kept on the screen without a
// call of its own: as it is shown (where Qt places it, a dialog with a shown
// owner centred over it, frames included, as centredOver does, with the frames
// the window manager reports), and again once the window manager has placed
// and framed it, its whole frame is fitted to the available area; a window
// that fits stays where it is. installWindowServices() installs it; calling
// it again does nothing.
void watchFrames();

// Places a top-level window at `inner` (device-independent pixels) as far
// as it fits the available area of the screen it opens on.
void placeOnScreen(QWidget *window, const QRect &inner);

// The largest inner size the window may take on the available area of its
// screen with its frame; empty where no screen is known.
QSize roomOnScreen(const QWidget *window);

// Shrinks a window's first size to the available area of its screen; the
// place is left to the window system or the caller.
void fitFirstSize(QWidget *window);

// Where a popup of the size opens beside a row (global coordinates, the
// popup's left edge at `left`) on a screen's available area: just below
// the row, or just above it when there is no room below, so that it never
// covers the row. Where neither side holds it whole, the side with more
// room.
QPoint popupBesideRow(const QRect &row, int left, const QSize &popup, const QRect &area);

} // namespace ui
