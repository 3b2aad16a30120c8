// The headers of the test programs: all of Qt Test (which brings all of
// Qt Core) and the widgets the program's own files use, precompiled once
// for every test (cmake/Layers.cmake).
#include "widgets.h"
#include <QtTest>
#include <QClipboard>
#include <QFileDialog>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
