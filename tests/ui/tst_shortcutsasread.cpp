#include "HangGuard.h"
#include "platform/keys/ShortcutsAsRead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

// A press from the window system typed before the keyboard map changed is
// matched against the shortcuts as it was read: a shortcut it matches acts
// once and the press does not reach the box after it; a press no shortcut
// takes reaches the box once. A press typed under the map of now is left to
// Qt.

namespace {

// Hands the override events to the matcher, as the key gate does.
class Gate : public QObject {
public:
    explicit Gate(ui::ShortcutsAsRead &matcher) : m_matcher(matcher) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::ShortcutOverride
               && m_matcher.overriding(watched, static_cast<QKeyEvent *>(event));
    }

private:
    ui::ShortcutsAsRead &m_matcher;
};

// Counts the presses that reach the box.
class Presses : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++count;
        return false;
    }
};

} // namespace

class tst_ShortcutsAsRead : public QObject {
    Q_OBJECT
private slots:
    void pressMatchedAsRead_data()
    {
        QTest::addColumn<bool>("mapChanged");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shortcuts");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Alt+E, map changed since") << true << int(Qt::Key_E) << int(Qt::AltModifier) << "e" << 1 << 0 << "";
        QTest::newRow("Alt+E, map as typed") << false << int(Qt::Key_E) << int(Qt::AltModifier) << "e" << 1 << 0 << "";
        QTest::newRow("a letter, map changed since") << true << int(Qt::Key_A) << 0 << "a" << 0 << 1 << "a";
        QTest::newRow("a letter, map as typed") << false << int(Qt::Key_A) << 0 << "a" << 0 << 1 << "a";
    }

    void pressMatchedAsRead()
    {
        QFETCH(bool, mapChanged);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, shortcuts);
        QFETCH(int, presses);
        QFETCH(QString, typed);

        QWidget window;
        auto *box = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(box);
        int activated = 0;
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &window);
        connect(shortcut, &QShortcut::activated, this, [&activated] { ++activated; });
        window.show();
        window.activateWindow();
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window, testsupport::kHangMs));

        std::vector<quint32> asked;
        ui::ShortcutsAsRead matcher(
            [&asked, mapChanged](quint32 time) {
                asked.push_back(time);
                return mapChanged;
            },
            nullptr);
        Gate gate(matcher);
        qApp->installEventFilter(&gate);
        Presses reached;
        box->installEventFilter(&reached);

        // As the X11 plugin hands on a key: its time, key code and symbol.
        constexpr ulong kTime = 4242;
        constexpr quint32 kCode = 26;
        QWindow *handle = window.windowHandle();
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QWindowSystemInterface::handleExtendedKeyEvent(handle, kTime, QEvent::KeyPress, key, mods, kCode, 0, 0, text);
        QWindowSystemInterface::handleExtendedKeyEvent(handle, kTime + 80, QEvent::KeyRelease, key, mods, kCode, 0, 0,
                                                       text);
        QWindowSystemInterface::flushWindowSystemEvents();
        qApp->removeEventFilter(&gate);

        QCOMPARE(activated, shortcuts);
        QCOMPARE(reached.count, presses);
        QCOMPARE(box->text(), typed);
        // Asked about the press by its own time.
        QVERIFY(!asked.empty());
        QCOMPARE(asked.front(), quint32(kTime));
    }
};

QTEST_MAIN(tst_ShortcutsAsRead)
#include "tst_shortcutsasread.moc"
