#include "core/Startup.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/process/ProcessSettings.h"
#include "platform/ui/DisplayCheck.h"
#include "platform/ui/PlatformChoice.h"
#include "platform/ui/WindowServices.h"

#include <QApplication>
#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

namespace {

// For the start-up benchmark (QVX_FIRST_PAINT_EXIT set): once the first list
// has been painted and put on the display, says "painted" and the number of
// rows listed on standard output, and ends the program.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(frmMainForm *window) : QObject(window), m_window(window)
    {
        window->lvwList->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_window->flgInit && !m_done) {
            m_done = true;
            // Runs after this paint has been flushed to the display.
            QTimer::singleShot(0, this, [this] {
                std::printf("painted %d\n", m_window->lvwList->rowCountShown());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmMainForm *m_window;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    // The time zone read once, the heap's thresholds.
    process::prepare();
    // Qt and the program read the XDG folders from here on.
    ignoreRelativeXdgPaths();
    useJapaneseSystemLocale();
    // On a Wayland desktop, through XWayland where there is one.
    ui::choosePlatform();
    // Without a display Qt would abort; the user is told why in one line.
    ui::DisplayCheck display(argc, argv);
    if (!display.missing().isEmpty()) {
        std::fprintf(stderr, "%s\n", display.missing().toUtf8().constData());
        return 1;
    }
    QApplication app(argc, argv);
    // Before the first window: Qt's X11 platform names every window's
    // WM_CLASS class after the application (the menu entry's StartupWMClass),
    // and the desktop file name ties the windows to the menu entry on
    // Wayland and in task bars that ask for it.
    QApplication::setApplicationName(QStringLiteral("Quorvex5"));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.quorvex.Quorvex5"));
    // Qt has its own connection now: the server saw no moment without one.
    display.release();
    ui::installWindowServices();
    // Qt spreads the larger fills of a paint over the global thread pool.
    // Its threads are kept once made: an idle thread otherwise ends when its
    // wait for work times out, and a clock that makes that wait end at once
    // (a process run with a faked date) had every paint start its threads
    // anew, some hundred of them before the first list was on the screen.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    installQtTranslation();
    if (!enterProgramFolder(QStringLiteral(QVX_TEMPLATE_FROM_EXECUTABLE)))
        return 1;
    frmMainForm window;
    // A refused start-up has said why; the program ends saving nothing.
    if (!window.Form_Load())
        return 1;
    new MainCommands(&window);
    if (qEnvironmentVariableIsSet("QVX_FIRST_PAINT_EXIT"))
        new FirstPaintProbe(&window);
    window.show();
    return app.exec();
}
