#include "KeyPace.h"

#include "XSession.h"

#include "platform/keys/KeyboardReturn.h"
#include "platform/keys/TypeAhead.h"
#include "platform/ui/ProgressWindow.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPoint>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace keypace {

void typistPause(int ms)
{
    if (ms > 0)
        ::usleep(useconds_t(ms) * 1000);
}

namespace {

constexpr char kChild[] = "QVX_KEYPACE_CHILD";
// Set when a flow is looked into: the child says which window has the
// keyboard at the end and what its boxes show, and the parent prints it.
constexpr char kShow[] = "QVX_KEYPACE_SHOW";
// Set to a number of milliseconds, every row is typed at that pace: to tell
// a row whose keys are wrong from one whose keys are lost.
constexpr char kPace[] = "QVX_KEYPACE_MS";
constexpr char kReady[] = "keypace:ready";
constexpr char kBegin[] = "keypace:report-begin";
constexpr char kEnd[] = "keypace:report-end";
// How often the child looks whether the keys have been handled.
constexpr int kLookMs = 20;
// A flow whose keys are still not all handled this long after the last was
// sent has hung: it reports so.
constexpr int kLongestMs = testsupport::kHangMs;

constexpr char kKeys[] = "QVX_KEYPACE_KEYS";
constexpr char kPlace[] = "keypace:place ";

// Empty with `error` set when a named key is unknown.
QList<Chord> parse(const QString &keys, QString &error)
{
    const QList<Chord> chords = keynotation::parse(keys, error);
    if (!error.isEmpty())
        error.prepend(QStringLiteral("keypace: "));
    return chords;
}

// Reads lines from the child until `line` comes; false on time-out or end.
bool waitForLine(QProcess &child, const QByteArray &line, QByteArray &seen, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (child.canReadLine()) {
            const QByteArray next = child.readLine();
            seen += next;
            if (next.trimmed() == line)
                return true;
        }
        const int left = ms - int(clock.elapsed());
        if (left <= 0 || child.state() == QProcess::NotRunning)
            return false;
        child.waitForReadyRead(qMin(left, 200));
    }
}

QString sendAll(XSession &session, const QList<Chord> &chords, const QHash<QString, Place> &places, int msPerKey)
{
    bool held = false;
    for (const Chord &chord : chords) {
        if (chord.windowManager != 0) {
            session.sync();
            held = chord.windowManager > 0;
            if (!session.holdWindowManager(held))
                return QStringLiteral("the window manager did not stop");
            continue;
        }
        if (chord.wait > 0) {
            session.sync();
            typistPause(chord.wait);
            continue;
        }
        if (chord.click.isEmpty()) {
            session.tap(chord.keysym, chord.held);
        } else {
            // Where the window is now: the window manager may have placed
            // it after giving it the keyboard.
            const Place place = places.value(chord.click);
            const QRect window = session.geometry(place.window);
            if (window.isEmpty())
                return QStringLiteral("the window to click in has gone");
            session.click(window.x() + place.offset.x(), window.y() + place.offset.y());
        }
        if (msPerKey > 0) {
            session.sync();
            typistPause(msPerKey);
        }
    }
    session.sync();
    if (held && !session.holdWindowManager(false))
        return QStringLiteral("the window manager did not go on");
    return QString();
}

void writeOut(const QByteArray &text)
{
    std::fflush(stdout);
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

// Hears that every key the parent sent has come: the change of the marker
// window's property the parent's keys are marked with, or the last key of a
// typist of another window system (kLastKeyCode), which the program never
// sees. Installed after the key gate, it sees the events before it.
class KeysSent : public QAbstractNativeEventFilter {
public:
    explicit KeysSent(WId marker) : m_marker(marker) { qApp->installNativeEventFilter(this); }
    ~KeysSent() override { qApp->removeNativeEventFilter(this); }
    void expect(unsigned long property) { m_property = property; }
    bool arrived() const { return m_arrived; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        // The type, the detail (a key's code) and the sequence number, then
        // a PropertyNotify's window and property.
        const auto *bytes = static_cast<const unsigned char *>(message);
        constexpr unsigned char kKeyPress = 2, kKeyRelease = 3, kPropertyNotify = 28;
        const unsigned char kind = bytes[0] & 0x7f;
        if ((kind == kKeyPress || kind == kKeyRelease) && bytes[1] == kLastKeyCode) {
            if (kind == kKeyRelease)
                m_arrived = true;
            return true;
        }

        if (kind != kPropertyNotify || m_property == 0)
            return false;
        quint32 window = 0, atom = 0;
        std::memcpy(&window, bytes + 4, 4);
        std::memcpy(&atom, bytes + 8, 4);
        if (window == m_marker && atom == m_property)
            m_arrived = true;
        return false;
    }

private:
    WId m_marker;
    unsigned long m_property = 0;
    bool m_arrived = false;
};

// Whether a key the window system sent a window has yet to reach it. Qt's
// accessibility bridge, while an assistive program listens, takes each key
// on its way to its window ahead of the application's other filters and
// posts a copy of it to the window once the registry has answered: the
// window sees a key the application saw come only as that copy. Watched
// first as the application's (this filter comes after the bridge's, so it
// sees the key before it) and then as each window's own.
class KeysReached : public QObject {
public:
    KeysReached()
    {
        for (QWindow *window : QGuiApplication::allWindows())
            window->installEventFilter(this);
        qApp->installEventFilter(&m_coming);
    }

    bool held() const { return m_coming.keys > m_reached; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++m_reached;
        return false;
    }

private:
    struct Coming : QObject {
        explicit Coming(KeysReached *reached) : reached(reached) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (!watched->isWindowType())
                return false;
            if (event->type() == QEvent::Show)
                watched->installEventFilter(reached);
            else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
                     && event->spontaneous())
                ++keys;
            return false;
        }
        KeysReached *reached;
        int keys = 0;
    };

    int m_reached = 0;
    Coming m_coming{this};
};

// The name a box reports under: its own, or the nearest named one holding it
// (an entry field's inner box, a spin box's editor).
QString boxName(QWidget *w, QWidget *window)
{
    for (; w && w != window; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && name != QLatin1String("Text1"))
            return name;
    }
    return QStringLiteral("?");
}

qint64 &sentAt()
{
    static qint64 at = -1;
    return at;
}

} // namespace

bool stop(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), SIGSTOP) != 0)
        return false;
    // The signal takes effect a moment later: until then the process could
    // still read what is sent to it.
    return QTest::qWaitFor(
        [pid] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            // The state follows the command name, which is in parentheses.
            const qsizetype after = line.lastIndexOf(')');
            return after > 0 && line.mid(after + 2, 1) == "T";
        },
        testsupport::kHangMs);
}

qint64 lastKeySentAt()
{
    return sentAt();
}

bool inChild()
{
    return qEnvironmentVariableIsSet(kChild);
}

namespace {

QString typeThrough(const Typist &typist, bool throughX, const QString &keys, int msPerKey, const Launcher &launcher);

} // namespace

QString type(XSession &session, const QString &keys, int msPerKey, const Launcher &launcher)
{
    return typeThrough([&session](const QList<Chord> &chords, const QHash<QString, Place> &places,
                                  int pace) { return sendAll(session, chords, places, pace); },
                       true, keys, msPerKey, launcher);
}

QString type(const Typist &typist, const QString &keys, int msPerKey, const Launcher &launcher)
{
    return typeThrough(typist, false, keys, msPerKey, launcher);
}

QString typeOnX(const Typist &typist, const QString &keys, int msPerKey, const Launcher &launcher)
{
    return typeThrough(typist, true, keys, msPerKey, launcher);
}

namespace {

QString typeThrough(const Typist &typist, bool throughX, const QString &keys, int msPerKey, const Launcher &launcher)
{
    if (qEnvironmentVariableIsSet(kPace))
        msPerKey = qEnvironmentVariableIntValue(kPace);
    QString error;
    const QList<Chord> chords = parse(keys, error);
    if (!error.isEmpty())
        return error;
    // The child's program folder goes with the run, however the child ends.
    QTemporaryDir temp;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QString::fromLatin1(kKeys), keys);
    QString program = QCoreApplication::applicationFilePath();
    if (launcher)
        launcher(child, program, env);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QString row = QString::fromUtf8(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        row += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    child.start(program, {row});
    QByteArray seen;
    const auto fail = [&](const char *what) {
        QByteArray how;
        if (child.state() != QProcess::NotRunning) {
            how = "the flow was still running";
            ::kill(pid_t(child.processId()), SIGCONT);
            child.kill();
            child.waitForFinished(5000);
        } else {
            how = child.exitStatus() == QProcess::CrashExit
                      ? "the flow crashed"
                      : "the flow ended with " + QByteArray::number(child.exitCode());
        }
        seen += child.readAll();
        // A comparison shows the start of the text alone: what the flow
        // said of itself first, all it wrote on the test's error output.
        QByteArray said;
        for (const QByteArray &line : seen.split('\n'))
            if ((line.startsWith("keypace:") && !line.startsWith(kPlace) && line.trimmed() != kReady)
                || line.startsWith("FAIL!") || line.startsWith("   Loc:"))
                said += line + '\n';
        std::fprintf(stderr, "keypace: %s (%s); the flow wrote:\n%s\n", what, how.constData(), seen.constData());
        return QStringLiteral("keypace: %1 (%2)\n%3%4")
            .arg(QLatin1String(what), QString::fromUtf8(how), QString::fromUtf8(said), QString::fromUtf8(seen));
    };
    // The flow waits up to the hang guard's time for its first window to get
    // the keyboard, and as long again for its loop to go idle.
    if (!waitForLine(child, kReady, seen, 2 * testsupport::kHangMs))
        return fail("the flow did not get ready");
    // The child says where the controls to click are in their window.
    QHash<QString, Place> places;
    for (const QByteArray &line : seen.split('\n')) {
        if (!line.startsWith(kPlace))
            continue;
        const QList<QByteArray> parts = line.mid(qsizetype(sizeof kPlace) - 1).split(' ');
        if (parts.size() == 4)
            places.insert(QString::fromUtf8(parts[0]),
                          Place{parts[1].toULong(), QPoint(parts[2].toInt(), parts[3].toInt())});
    }
    for (const Chord &chord : chords)
        if (!chord.click.isEmpty() && !places.contains(chord.click))
            return fail("no control to click");

    if (msPerKey == kQueued) {
        const pid_t pid = pid_t(child.processId());
        stop(pid);
        const QString failure = typist(chords, places, kQueued);
        ::kill(pid, SIGCONT);
        if (!failure.isEmpty())
            return fail(qPrintable(failure));
    } else if (const QString failure = typist(chords, places, msPerKey); !failure.isEmpty()) {
        return fail(qPrintable(failure));
    }
    QElapsedTimer sent;
    sent.start();
    // Keys sent through the child's own X server have all been handled by
    // it now (sendAll() syncs): the child can tell when it has them all.
    child.write("typed " + QByteArray::number(sent.msecsSinceReference()) + (throughX ? " x" : "") + '\n');

    if (!waitForLine(child, kBegin, seen, kLongestMs + 15000))
        return fail("the flow did not report");
    QByteArray report;
    if (!waitForLine(child, kEnd, report, testsupport::kHangMs))
        return fail("the report did not end");
    child.waitForFinished(5000);
    if (qEnvironmentVariableIsSet(kShow))
        std::fprintf(stderr, "%s%s", seen.constData(), report.constData());
    report.chop(qsizetype(sizeof kEnd));  // the end line and its newline
    if (report.endsWith('\n'))
        report.chop(1);
    return QString::fromUtf8(report);
}

} // namespace

void typeRow(XSession &session)
{
    QFETCH(QString, keys);
    QFETCH(int, pace);
    QTEST(type(session, keys, pace), "report");
}

void serve(XSession &session, QWidget *first, const std::function<QString()> &report)
{
    // The X server's focus on X; elsewhere (Qt's Wayland platform), the
    // window system's activation as Qt sees it.
    const bool x = QGuiApplication::platformName() == QLatin1String("xcb");
    const auto hasKeyboard = [&] { return x ? session.focus() == first->winId() : first->isActiveWindow(); };
    if (!QTest::qWaitFor(hasKeyboard, testsupport::kHangMs)) {
        writeOut("keypace: the flow's first window did not get the keyboard\n");
        std::_Exit(1);
    }

    QString error;
    const QList<Chord> chords = parse(qEnvironmentVariable(kKeys), error);
    if (std::any_of(chords.begin(), chords.end(), [](const Chord &c) { return !c.click.isEmpty(); })) {
        // What the loop still has for the windows (a tool bar laid out
        // again as its buttons change) is done before the places of the
        // controls to click are read: until it goes idle, or at the latest
        // as long as the window had to get the keyboard.
        QEventLoop idle;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &idle,
                         &QEventLoop::quit);
        QTimer::singleShot(testsupport::kHangMs, &idle, &QEventLoop::quit);
        idle.exec();
    }
    // A window of the child's own, never shown, whose property the parent's
    // keys are marked with: once its change comes, every key sent before it
    // has come to the program.
    QWindow marker;
    marker.create();
    KeysSent keysSent(marker.winId());
    // Where no key gate runs (a bare Qt program), nothing tells of a key that
    // has come but not yet reached its window but these counts.
    const bool gate = ui::typeAheadGateRuns();
    KeysReached keysReached;
    bool typed = false;
    QSocketNotifier parent(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray said;
    QElapsedTimer clock;
    QObject::connect(&parent, &QSocketNotifier::activated, [&] {
        char c = 0;
        if (::read(STDIN_FILENO, &c, 1) <= 0 || c == '\n') {
            typed = true;
            clock.start();
            parent.setEnabled(false);
            const QList<QByteArray> words = said.split(' ');
            if (words.value(0) == "typed")
                sentAt() = words.value(1).toLongLong();
            if (x && words.value(2) == "x")
                keysSent.expect(session.mark(marker.winId()));
            return;
        }
        said += c;
    });
    // How many looks in a row found every key handled.
    int settled = 0;
    // Runs inside whatever loop the flow has open then (a dialog's, a
    // message box's), so the report sees the windows as the user does.
    QTimer poll;
    poll.setInterval(kLookMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!typed)
            return;
        // Every key has come, none is held by the key gate and the last has
        // reached its window, at two looks in a row (what its handler left
        // for the next turns of the loop is done too); or no window is left
        // to take the keys the gate holds (the flow closed its only window).
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool windowLeft =
            std::any_of(windows.begin(), windows.end(), [](const QWidget *w) { return w->isVisible(); });
        const bool held = gate ? ui::keysTypedAhead() && windowLeft : keysReached.held();
        // Nor is the flow done while the program still waits on work behind
        // a progress window (a print being handed over): ending the child
        // then would cut the work off.
        const QWidgetList all = QApplication::allWidgets();
        const bool working = std::any_of(all.begin(), all.end(),
                                         [](QWidget *w) { return qobject_cast<ui::ProgressWindow *>(w) != nullptr; });
        settled = keysSent.arrived() && !held && !working ? settled + 1 : 0;
        if (settled < 2 && clock.elapsed() < kLongestMs)
            return;
        const QByteArray unsettled = settled < 2 ? "keypace: the keys were not all handled: hung\n" : "";
        poll.stop();
        if (qEnvironmentVariableIsSet(kShow)) {
            QWidget *window = ui::windowWithKeyboard();
            writeOut(window ? "keypace: the keyboard is with " + window->objectName().toUtf8() + " ("
                                  + window->metaObject()->className() + "):\n"
                                  + boxes(window).toUtf8() + '\n'
                            : QByteArray("keypace: no window has the keyboard\n"));
        }
        writeOut(QByteArray(kBegin) + '\n' + unsettled + report().toUtf8() + '\n' + kEnd + '\n');
        std::_Exit(0);
    });
    poll.start();
    for (const Chord &chord : chords) {
        if (chord.click.isEmpty())
            continue;
        QWidget *control = first->findChild<QWidget *>(chord.click);
        if (auto *action = first->findChild<QAction *>(chord.click)) {
            // The button showing it, not the bar holding it.
            for (QObject *o : action->associatedObjects())
                if (auto *bar = qobject_cast<QToolBar *>(o); bar && bar->window() == first)
                    control = bar->widgetForAction(action);
        }
        if (!control)
            continue;
        // The window manager may still move the window after giving it the
        // keyboard: the parent reads where it is as it clicks.
        QPoint centre = control->mapTo(first, control->rect().center());
        // A menu of the window's menu bar: its title in the bar.
        if (auto *menu = qobject_cast<QMenu *>(control))
            if (auto *bar = first->findChild<QMenuBar *>(); bar && bar->actions().contains(menu->menuAction()))
                centre = bar->mapTo(first, bar->actionGeometry(menu->menuAction()).center());
        writeOut(kPlace + chord.click.toUtf8() + ' ' + QByteArray::number(first->winId()) + ' '
                 + QByteArray::number(centre.x()) + ' ' + QByteArray::number(centre.y()) + '\n');
    }
    writeOut(QByteArray(kReady) + '\n');
    QEventLoop loop;
    loop.exec();
    std::_Exit(1);
}


QString boxes(QWidget *window)
{
    if (!window)
        return QStringLiteral("<no window>");
    QStringList lines;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            // An editable drop-down reports itself.
            if (qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            text = line->text();
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            text = plain->toPlainText();
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            text = rich->toPlainText();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            text = combo->currentText();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable()) {
            text = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            continue;
        }
        lines << boxName(w, window) + QLatin1Char('=') + text;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace keypace
