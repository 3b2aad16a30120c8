#pragma once

#include <QtTest>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <optional>
#endif

// A test waits for what it checks (a condition, a signal, a window closing);
// a timer beside it only stops a test that would otherwise hang, and then
// says that it hung. Such a guard is long: on two cores with a load of 50 a
// step that takes a second of the processor alone may take most of a
// minute, and a guard that fires first decides the result by the clock.
namespace testsupport {

inline constexpr int kHangMs = 120000;

#ifdef QT_WIDGETS_LIB

// Closes every modal window still open, the innermost first, so that a test
// inside their loops gets back to its own code.
inline void closeModals()
{
    for (int left = 16; left > 0; --left) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

// Runs `dialog`'s exec() under a hang guard: its answer once it has closed,
// or nothing when it was still open after `ms` (the guard then closed it and
// every modal window opened from it).
inline std::optional<int> execOrHang(QDialog &dialog, int ms = kHangMs)
{
    bool hung = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
        hung = true;
        closeModals();
        dialog.reject();
    });
    guard.start(ms);
    const int answer = dialog.exec();
    if (hung)
        return std::nullopt;
    return answer;
}
#endif

} // namespace testsupport

// Qt Test's waits for a condition give up after five seconds, which a busy
// machine passes before a window has even been drawn, and a failed one
// waits twice as long again to say whether more time would have done. Here
// they wait as long as the hang guard, once, and a condition still false
// then is reported as a hang.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY2(expr, "hung: still false after the hang guard's wait")
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    do { \
        (void)QTest::qWaitFor([&] { return bool(expr); }, testsupport::kHangMs); \
        QVERIFY2(expr, messageExpression); \
    } while (false)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) \
    do { \
        (void)QTest::qWaitFor([&] { return bool((expr) == (expected)); }, testsupport::kHangMs); \
        QCOMPARE(expr, expected); \
    } while (false)
