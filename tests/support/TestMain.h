#pragma once

#include "platform/ui/WindowServices.h"

#include <QApplication>
#include <QtTest>

// The main of a test with windows: Qt Test's own, with the window services
// installed on the application as the program's main installs them, so that
// a dialog under test behaves as it does in the program.
#define QVX_TEST_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP() ui::installWindowServices();)
