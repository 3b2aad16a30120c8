#include "platform/ui/ProgressWindow.h"

#include "platform/keys/TypeAhead.h"
#include "platform/ui/WaitCursor.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace ui {

namespace {

int &showAfter()
{
    static int ms = ProgressWindow::kShowAfterMs;
    return ms;
}

} // namespace

ProgressWindow::ProgressWindow(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), m_label(new QLabel(text, this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    m_bar->setRange(0, 0);
    m_bar->setMinimumWidth(300);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        m_silent = true;
        if (m_quiet)
            m_quiet->quit();
        if (isVisible())
            done(QDialog::Rejected);
    });
}

bool ProgressWindow::run(const std::function<bool()> &step)
{
    const KeysWait keysWait(this);
    QTimer steps;
    steps.setInterval(0);
    // A step's failure goes to the caller, not through the window's loop.
    std::exception_ptr failure;
    connect(&steps, &QTimer::timeout, this, [this, &steps, &step, &failure] {
        try {
            if (!step())
                return;
        } catch (...) {
            failure = std::current_exception();
        }
        steps.stop();
        done(failure ? QDialog::Rejected : QDialog::Accepted);
    });
    // キャンセル is final: the loop may still hold a turn for the steps when
    // the window closes, and a step that finished the work then would undo
    // the user's choice.
    connect(this, &QDialog::finished, &steps, &QTimer::stop);
    steps.start();
    const int result = exec();
    if (failure)
        std::rethrow_exception(failure);
    return result == QDialog::Accepted;
}

bool ProgressWindow::runShownLate(const std::function<bool()> &step)
{
    {
        // The steps run from a loop of their own until the window is due:
        // the windows repaint and timers run between two steps, while the
        // user's input waits for the window it was meant for (as behind
        // the window), and a short command shows no window at all.
        const WaitCursor cursor;
        const QDeadlineTimer show(showAfter());
        QEventLoop quiet;
        QTimer steps;
        steps.setInterval(0);
        bool done = false;
        std::exception_ptr failure;
        connect(&steps, &QTimer::timeout, &quiet, [&] {
            try {
                done = step();
            } catch (...) {
                failure = std::current_exception();
            }
            if (done || failure || show.hasExpired())
                quiet.quit();
        });
        if (!show.hasExpired()) {
            steps.start();
            quiet.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (failure)
            std::rethrow_exception(failure);
        if (done)
            return true;
    }
    return run(step);
}

int ProgressWindow::showAfterMs()
{
    return showAfter();
}

void ProgressWindow::setShowAfterMs(int ms)
{
    showAfter() = ms;
}

ProgressWindow::Waited ProgressWindow::wait(int silentMs)
{
    const KeysWait keysWait(this);
    m_silent = false;
    m_silence.setInterval(silentMs);
    if (!m_finished)
        m_silence.start();
    if (!m_finished && !m_silent) {
        const WaitCursor cursor;
        QEventLoop quiet;
        QTimer show;
        show.setSingleShot(true);
        connect(&show, &QTimer::timeout, &quiet, &QEventLoop::quit);
        show.start(kShowAfterMs);
        m_quiet = &quiet;
        quiet.exec(QEventLoop::ExcludeUserInputEvents);
        m_quiet = nullptr;
    }
    if (!m_finished && !m_silent && exec() != QDialog::Accepted && !m_finished && !m_silent) {
        m_silence.stop();
        return Waited::Cancelled;
    }
    m_silence.stop();
    return m_finished ? Waited::Done : Waited::Silent;
}

void ProgressWindow::finish()
{
    m_finished = true;
    m_silence.stop();
    if (m_quiet)
        m_quiet->quit();
    if (isVisible())
        done(QDialog::Accepted);
}

void ProgressWindow::alive()
{
    if (m_silence.isActive())
        m_silence.start();
}

void ProgressWindow::setText(const QString &text)
{
    m_label->setText(text);
}

void ProgressWindow::setMaximum(int maximum)
{
    m_bar->setRange(0, maximum);
}

void ProgressWindow::setValue(int value)
{
    m_bar->setValue(value);
}

QString ProgressWindow::text() const
{
    return m_label->text();
}

int ProgressWindow::maximum() const
{
    return m_bar->maximum();
}

int ProgressWindow::value() const
{
    return m_bar->value();
}

} // namespace ui
