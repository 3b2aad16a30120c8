#include "KeyPace.h"
#include "MainWindowTyping.h"
#include "WaylandSession.h"
#include "XSession.h"

#include "platform/process/ProcessSettings.h"
#include "platform/ui/PlatformChoice.h"
#include "platform/ui/WindowServices.h"

#include <QApplication>
#include <QtTest>

// The main window on a Wayland desktop (the sway compositor with XWayland),
// started as on GNOME's Wayland session: WAYLAND_DISPLAY and DISPLAY set, no
// QT_QPA_PLATFORM, the platform chosen by the program's own start-up. Keys
// come from a Wayland client through the compositor, as fast as it sends
// them: slips typed ahead of the windows they belong to are stored as typed.

namespace {

// In the child: XWayland's display, joined to see where the keyboard is.
XSession *display = nullptr;
// In the test: the desktop.
WaylandSession *desktop = nullptr;
QString notRunning;

using testsupport::storedRows;

} // namespace

class tst_TypeAheadWayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void flows_data();
    void flows();

private:
    testsupport::MainWindowFixture m_main;
};

void tst_TypeAheadWayland::initTestCase()
{
    // The child reports a display it cannot join to the test, which fails.
    if (keypace::inChild())
        QVERIFY2(notRunning.isEmpty(), qPrintable(notRunning));
    else if (!notRunning.isEmpty())
        QSKIP(qPrintable(notRunning));
}

void tst_TypeAheadWayland::flows_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("pace");
    QTest::addColumn<QString>("expected");

    // A new slip by the menu's keys: its date, the customer typed, the
    // product picked from the list F11 opens, the quantity; registered and
    // its question answered. Three of them, one behind the other.
    const QString slip = QStringLiteral("{Alt+e}s2026/12/20{Enter}c002{Enter}{F11}{Enter}{Enter}3{Enter}{F12}{Enter}");
    // The platform Qt runs on, then each slip stored after the fixture's
    // slip 1, with its line.
    const QString threeSlips = QStringLiteral("xcb\n"
                                              "2|2026/12/20|C002|P001|3.0|3600\n"
                                              "3|2026/12/20|C002|P001|3.0|3600\n"
                                              "4|2026/12/20|C002|P001|3.0|3600");
    QTest::newRow("3 slips, no delay") << slip.repeated(3) << keypace::kBurst << threeSlips;
    QTest::newRow("3 slips, queued") << slip.repeated(3) << keypace::kQueued << threeSlips;
    QTest::newRow("3 slips, 12 ms") << slip.repeated(3) << 12 << threeSlips;
}

void tst_TypeAheadWayland::flows()
{
    QFETCH(QString, keys);
    QFETCH(int, pace);
    QFETCH(QString, expected);
    if (keypace::inChild()) {
        testsupport::openForTyping(m_main, QStringLiteral("de全件"), [] {
            Customer c;
            c.setCustomerID(QStringLiteral("C002"));
            c.setNameKana(QStringLiteral("すずき"));
            c.setNameKnj(QStringLiteral("鈴木商会"));
            QVERIFY(c.Apply());
        });
        // The test then reports the failure, with the child's output.
        if (QTest::currentTestFailed())
            return;
        keypace::serve(*display, m_main.form.get(), [] {
            return QGuiApplication::platformName() + QLatin1Char('\n')
                   + storedRows(QStringLiteral("SELECT d.伝票番号, d.納期, d.顧客ID, m.商品ID, m.数量, d.明細計 "
                                               "FROM 伝票テーブル d LEFT JOIN 明細テーブル m USING (伝票番号) "
                                               "WHERE d.伝票番号 > 1 ORDER BY d.伝票番号, m.明細番号"));
        });
    }
    QCOMPARE(keypace::type(desktop->typist(), keys, pace, desktop->launcher()), expected);
}

int main(int argc, char *argv[])
{
    process::prepare();
    if (keypace::inChild()) {
        // As the program's main starts on the desktop.
        ui::choosePlatform();
        XSession x;
        display = &x;
        notRunning = x.join();
        QApplication app(argc, argv);
        ui::installWindowServices();
        QApplication::setApplicationName(QStringLiteral("Quorvex5"));
        tst_TypeAheadWayland test;
        return QTest::qExec(&test, argc, argv);
    }
    QApplication app(argc, argv);
    WaylandSession session;
    desktop = &session;
    notRunning = session.start();
    tst_TypeAheadWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typeaheadwayland.moc"
