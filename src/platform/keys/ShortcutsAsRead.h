#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace ui {

// Qt matches a press against the shortcuts by reading its key code again,
// with the keyboard map it holds when it comes to the press. A press typed
// before the map changed (a layout switched while keys waited for a window)
// would be matched as another key: Alt+E typed on the US layout as Alt+У
// once the Russian one is in. Such a press is matched here as it was read
// when it came, at the moment Qt would match it; where a shortcut takes it,
// its window does not get it, as with Qt's own matching.
class ShortcutsAsRead : public QObject {
public:
    // `mapChangedSince`: whether the map has changed since a key's display
    // time.
    ShortcutsAsRead(std::function<bool(quint32 time)> mapChangedSince, QObject *parent);

    // The override event Qt asks a press's window with before it matches the
    // press: true where the press has been matched here, and the event is
    // then accepted, which leaves it to the window without Qt's matching.
    bool overriding(QObject *watched, QKeyEvent *key);

protected:
    // Keeps a press a shortcut took here from its window.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(quint32)> m_mapChangedSince;
    bool m_matching = false;
    // The press taken, known by its key code and time.
    bool m_taken = false;
    quint32 m_code = 0;
    quint64 m_time = 0;
};

} // namespace ui
