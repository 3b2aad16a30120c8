#pragma once

#include "HangGuard.h"
#include "platform/process/ProcessSettings.h"
#include "platform/ui/WindowServices.h"

#include <QApplication>
#include <QByteArray>
#include <QMetaClassInfo>
#include <QMetaMethod>
#include <QtTest>

#include <vector>

namespace testsupport {

// A test function that runs only in a process of its own, which runSelf
// starts with the function's name, is listed in its test class's "childOnly"
// class info (names separated by commas). A run that names no test function
// runs every other one, and so does not report those as skipped.
inline void leaveOutChildOnly(const QMetaObject &test, int &argc, char **&argv)
{
    QByteArrayList childOnly;
    for (int i = test.classInfoOffset(); i < test.classInfoCount(); ++i)
        if (qstrcmp(test.classInfo(i).name(), "childOnly") == 0)
            childOnly = QByteArray(test.classInfo(i).value()).split(',');
    if (childOnly.isEmpty())
        return;
    QByteArrayList functions;
    for (int i = test.methodOffset(); i < test.methodCount(); ++i) {
        const QMetaMethod m = test.method(i);
        const QByteArray name = m.name();
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private || m.parameterCount() != 0
            || name.endsWith("_data") || name == "initTestCase" || name == "cleanupTestCase" || name == "init"
            || name == "cleanup")
            continue;
        for (int a = 1; a < argc; ++a)
            if (name == argv[a] || QByteArray(argv[a]).startsWith(name + ':'))
                return; // the run names its functions itself
        if (!childOnly.contains(name))
            functions << name;
    }
    static std::vector<QByteArray> kept;
    static std::vector<char *> args;
    for (int a = 0; a < argc; ++a)
        kept.emplace_back(argv[a]);
    for (const QByteArray &f : functions)
        kept.push_back(f);
    for (QByteArray &k : kept)
        args.push_back(k.data());
    args.push_back(nullptr);
    argc = int(kept.size());
    argv = args.data();
}

} // namespace testsupport

// The main of a test with windows: Qt Test's own, with the process-wide
// choices made and the window services installed on the application as the
// program's main makes and installs them, so that a dialog under test
// behaves as it does in the program.
#define QVX_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QVX_TEST_MAIN_SETUP(TestObject))
#define QVX_TEST_MAIN_SETUP(TestObject) \
    process::prepare(); \
    testsupport::leaveOutChildOnly(TestObject::staticMetaObject, argc, argv); \
    QTEST_MAIN_SETUP() ui::installWindowServices();
