/*
 * Checks how ui::platformToUse picks a Qt platform name from an environment: each row builds a
 * QProcessEnvironment from "NAME=value" strings and compares the result. Per the rows, an X
 * display plus signs of Wayland (WAYLAND_DISPLAY, or a session type in either case) gives "xcb". A
 * plain X session, Wayland with no DISPLAY, a non-empty QT_QPA_PLATFORM or no display at all gives
 * the empty string.
 */
#include "platform/ui/PlatformChoice.h"

#include <QtTest>

// The platform the program asks Qt for, from the desktop it starts on.
class tst_PlatformChoice : public QObject {
    Q_OBJECT
private slots:
    void platformFollowsTheDesktop_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("platform");
        QTest::newRow("X desktop") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << "";
        QTest::newRow("Wayland desktop with XWayland")
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"} << "xcb";
        QTest::newRow("Wayland compositor, no session type") << QStringList{"DISPLAY=:1", "WAYLAND_DISPLAY=wayland-1"}
                                                             << "xcb";
        QTest::newRow("Wayland session type only") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=Wayland"} << "xcb";
        QTest::newRow("Wayland without XWayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"}
                                                  << "";
        QTest::newRow("the user chose Wayland")
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"} << "";
        QTest::newRow("the user chose offscreen") << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0",
                                                                 "QT_QPA_PLATFORM=offscreen"}
                                                  << "";
        // A QT_QPA_PLATFORM that is set but empty counts as no choice, so the Wayland-with-DISPLAY
        // rule still yields "xcb".
        QTest::newRow("an empty choice is none")
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM="} << "xcb";
        QTest::newRow("no display at all") << QStringList{} << "";
    }

    void platformFollowsTheDesktop()
    {
        QFETCH(QStringList, environment);
        QProcessEnvironment env;
        // The name is the text before the first '='; section(1) keeps all the rest, so
        // "QT_QPA_PLATFORM=" inserts an empty value rather than dropping the variable.
        for (const QString &entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        QTEST(ui::platformToUse(env), "platform");
    }
};

QTEST_GUILESS_MAIN(tst_PlatformChoice)

#include "tst_platformchoice.moc"
