#include "platform/keys/InputMethodAnswers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

// A finished D-Bus call's reply of this signature, else an empty message.
QDBusMessage reply(QObject *watched)
{
    auto *call = qobject_cast<QDBusPendingCallWatcher *>(watched);
    if (!call || !call->isFinished())
        return {};
    return call->reply();
}

// Whether the box with the focus takes the input method.
bool focusTakesInputMethod()
{
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

void InputMethodAnswers::keyGoes()
{
    m_madeForKey.clear();
    m_answered = false;
}

void InputMethodAnswers::made(QObject *child)
{
    m_madeForKey.append(child);
}

InputMethodAnswers::Answer InputMethodAnswers::answerOn(QObject *watched)
{
    if (!m_madeForKey.contains(watched))
        return Answer::None;
    // ibus and fcitx5 answer each key with whether they kept it; a key not
    // answered so is handed back to Qt for its window.
    const QDBusMessage answer = reply(watched);
    Answer result = Answer::None;
    if (answer.type() == QDBusMessage::ErrorMessage)
        result = Answer::Passed;
    else if (answer.type() == QDBusMessage::ReplyMessage && answer.signature() == QLatin1String("b"))
        result = answer.arguments().value(0).toBool() ? Answer::Kept : Answer::Passed;
    if (result != Answer::None)
        m_answered = true;
    return result;
}

bool InputMethodAnswers::answerAwaited() const
{
    return !m_answered && std::any_of(m_madeForKey.begin(), m_madeForKey.end(), [](const QPointer<QObject> &made) {
               auto *call = qobject_cast<QDBusPendingCallWatcher *>(made.data());
               return call && !call->isFinished();
           });
}

// fcitx5's frontend asks for a window's context a tenth of a second after
// the window first gets the keyboard, and is answered with the context's
// path and id; until then the window's keys pass the input method by. Its
// D-Bus connection is named "fcitx".
bool InputMethodAnswers::contextsPerWindow()
{
    static const bool perWindow = QDBusConnection(QStringLiteral("fcitx")).isConnected();
    return perWindow;
}

void InputMethodAnswers::focused(QWindow *window)
{
    if (!window || !contextsPerWindow())
        return;
    m_withContext.removeAll(nullptr);
    m_awaitingContext.removeAll(nullptr);
    if (!m_withContext.contains(window) && !m_awaitingContext.contains(window))
        m_awaitingContext.append(window);
}

bool InputMethodAnswers::contextMade(QObject *watched)
{
    if (!contextsPerWindow())
        return false;
    const QDBusMessage answer = reply(watched);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.signature() != QLatin1String("oay"))
        return false;
    // Answered in the order asked.
    m_awaitingContext.removeAll(nullptr);
    if (m_awaitingContext.isEmpty())
        return false;
    m_withContext.append(m_awaitingContext.takeFirst());
    return true;
}

bool InputMethodAnswers::awaitingContext(QWindow *focus) const
{
    return m_awaitingContext.contains(focus) && focusTakesInputMethod();
}

} // namespace ui
