#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

// Shows how far a long piece of work has come, with キャンセル, over the
// window it works for. The work runs in short steps from this window's own
// loop, so that every window repaints and the button is heard between two
// steps; no step runs pending events itself. Esc cancels it, as キャンセル
// does (and Space or Enter on the focused キャンセル, typed once it shows);
// other keys typed while it shows, and Space or Enter typed before it showed,
// wait for the window that has the keyboard after it (KeysWait): they were
// typed for the window that comes next, not for this one.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    ProgressWindow(const QString &title, const QString &text, QWidget *parent);

    // Calls `step` until it answers true (the work is done) and returns
    // true; false when キャンセル (or the window's close box) came first.
    // A step should take no more than a few tens of milliseconds.
    bool run(const std::function<bool()> &step);
    // The same for work that most often ends at once (a paste of one slip,
    // as of thousands): the steps run without the window, under the busy
    // pointer, until showAfterMs() have passed, and behind it only when the
    // work lasts longer, so that a short command does not flash a window.
    // Meanwhile too the windows repaint and their timers run between two
    // steps; the user's input waits until the window shows or the work ends.
    bool runShownLate(const std::function<bool()> &step);
    // kShowAfterMs unless a test chose another (0: shown before any step).
    static int showAfterMs();
    static void setShowAfterMs(int ms);

    // Waits for work done elsewhere (another thread, another process) until
    // finish() is called: Done. Silent when neither finish() nor alive()
    // came for `silentMs`, Cancelled on キャンセル. Most answers come at
    // once: the window shows only when the wait lasts (kShowAfterMs); until
    // then the windows repaint and take no input.
    enum class Waited { Done, Silent, Cancelled };
    Waited wait(int silentMs);
    void finish();
    // The work has moved on: the silence starts again.
    void alive();
    static constexpr int kShowAfterMs = 400;

    void setText(const QString &text);
    // 0: how much is left is not known, the bar only shows that work goes on.
    void setMaximum(int maximum);
    void setValue(int value);

    QString text() const;
    int maximum() const;
    int value() const;

private:
    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QTimer m_silence;
    QEventLoop *m_quiet = nullptr;
    bool m_finished = false;
    bool m_silent = false;
};

} // namespace ui
