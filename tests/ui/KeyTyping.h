#pragma once

#include "HangGuard.h"
#include "KeyNotation.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Keys are typed in the tests' one notation (keynotation::type), also the
// characters Qt Test's keyClicks cannot send (full-width ones).

// Shows a window and makes it the active one, as a user's click would.
inline bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, testsupport::kHangMs);
}
