#pragma once

#include <QList>
#include <QPointer>

class QObject;
class QWindow;

namespace ui {

// What the input method (ibus, fcitx5) answers the program over D-Bus, read
// for the key gate: whether it kept a key or handed it back, and whether it
// has made a window's input context. Qt's frontends ask over D-Bus, each key
// in a call of its own, and may still be answered on the key before it.
class InputMethodAnswers {
public:
    enum class Answer { None, Kept, Passed };

    // A key goes on to Qt: the calls made from now on are about it.
    void keyGoes();
    // An object made while Qt hands the key to the input method: the call
    // on the key is one of them.
    void made(QObject *child);
    // The answer `watched` (a finished call) gives on the key going on: kept
    // (its on/off key, a key it composes with), handed back to Qt for the
    // window, or none (another call, or one about an earlier key).
    Answer answerOn(QObject *watched);
    // Whether the input method was asked about the key and has not answered.
    bool answerAwaited() const;

    // fcitx5 makes an input context for each window, the first time the
    // window gets the keyboard; ibus one for the application.
    static bool contextsPerWindow();
    // A window got the keyboard.
    void focused(QWindow *window);
    // Whether `watched` made the context of the window that waited longest;
    // it is made then.
    bool contextMade(QObject *watched);
    // Whether a key for `focus` would pass the input method by: its focused
    // box takes the input method, whose context is not made yet.
    bool awaitingContext(QWindow *focus) const;

private:
    QList<QPointer<QObject>> m_madeForKey;
    bool m_answered = false;
    // Windows whose input context is being made, in the order they got the
    // keyboard, and windows that have one.
    QList<QPointer<QWindow>> m_awaitingContext;
    QList<QPointer<QWindow>> m_withContext;
};

} // namespace ui
