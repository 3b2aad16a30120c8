#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>


class QKeyEvent;

namespace ui {

// The keys an assistive program listens to (a screen reader, an on-screen
// keyboard, any client of the accessibility registry that asks for keys).
// Qt's accessibility bridge asks the registry about each key as it reaches a
// window and holds it until the answer has come; the program asks about each
// key as it comes instead, all of a burst at once, and hands the key on
// past the bridge once its turn has come, so that a listener costs one
// answer's time per burst, not one per key in a row.
class AccessibleKeys : public QObject {
public:
    explicit AccessibleKeys(QObject *parent);

    // Whether the bridge asks the registry about the keys now.
    static bool listening();
    // Whether a key is to be asked about: the bridge listens, or an answer
    // is still to come (the keys after it keep their order).
    bool asks() const { return !m_asks.empty() || listening(); }
    bool pending() const { return !m_asks.empty(); }

    // Asks about `key`; `answered` comes for each key in the order asked,
    // with whether the listener took the key for itself.
    void ask(quint64 number, const QKeyEvent &key);
    std::function<void(quint64 number, bool taken)> answered;

    // The next key event of `type` with native key code `code` that Qt is to
    // hand to a window from the window system is one asked about already:
    // it goes to its window past the bridge. None: no key is.
    void passNext(QEvent::Type type, quint32 code);
    void passNone() { m_pass = QEvent::None; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Answer { Awaited, Passed, Taken };
    struct Ask {
        quint64 number;
        Answer answer;
    };
    void answer(quint64 number, Answer answer);
    void passAll();

    std::deque<Ask> m_asks;
    QEvent::Type m_pass = QEvent::None;
    quint32 m_passCode = 0;
};

} // namespace ui
