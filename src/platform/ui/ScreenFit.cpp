#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/keys/WindowTimings.h"
#include "platform/keys/X11Connection.h"

namespace ui {

QRect fittedGeometry(const QRect &inner, const QRect &area, const QMargins &frame)
{
    const QRect room = area.marginsRemoved(frame);
    if (room.isEmpty())
        return inner;
    QRect fitted(inner.topLeft(), inner.size().boundedTo(room.size()));
    // Off the right or bottom edge first, so that a window larger than the
    // area ends with its left and top edges (title bar) on it.
    if (fitted.right() > room.right())
        fitted.moveRight(room.right());
    if (fitted.bottom() > room.bottom())
        fitted.moveBottom(room.bottom());
    if (fitted.left() < room.left())
        fitted.moveLeft(room.left());
    if (fitted.top() < room.top())
        fitted.moveTop(room.top());
    return fitted;
}

QRect centredOver(const QSize &inner, const QMargins &frame, const QRect &owner, const QRect &area)
{
    const QSize outer = inner.grownBy(frame);
    const QPoint corner(owner.x() + (owner.width() - outer.width()) / 2,
                        owner.y() + (owner.height() - outer.height()) / 2);
    const QRect centred(corner + QPoint(frame.left(), frame.top()), inner);
    return area.isEmpty() ? centred : fittedGeometry(centred, area, frame);
}

QScreen *screenFor(const QRect &inner)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(inner);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#ifdef QVX_HAVE_XCB

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The atoms this program asks the window manager about, per connection (a
// test may make a second application object).
struct FrameAtoms {
    xcb_connection_t *connection = nullptr;
    xcb_atom_t extents = XCB_ATOM_NONE, request = XCB_ATOM_NONE;
    bool answersRequests = false;
};

const FrameAtoms &frameAtoms(xcb_connection_t *connection)
{
    static FrameAtoms atoms;
    if (atoms.connection == connection)
        return atoms;
    atoms = FrameAtoms{connection, atomNamed(connection, "_NET_FRAME_EXTENTS"),
                       atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS"), false};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *supported = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, root, atomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    if (supported && supported->format == 32) {
        const auto *list = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported));
        const int count = xcb_get_property_value_length(supported) / 4;
        atoms.answersRequests = std::find(list, list + count, atoms.request) != list + count;
    }
    std::free(supported);
    return atoms;
}

#endif

// The frame the window manager has reported on the window itself (X11's
// _NET_FRAME_EXTENTS, set when it frames the window or when asked before),
// in device-independent pixels.
std::optional<QMargins> reportedFrame(const QWidget *window)
{
#ifdef QVX_HAVE_XCB
    if (!onX11() || !window->internalWinId())
        return std::nullopt;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const FrameAtoms &atoms = frameAtoms(connection);
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, xcb_window_t(window->internalWinId()),
                                                atoms.extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    std::optional<QMargins> frame;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // Left, right, top, bottom in the server's pixels; rounded up, so
        // that a frame fitted to the area is never a pixel beyond it.
        const auto *px = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatioF();
        const auto dip = [ratio](uint32_t value) { return int(std::ceil(value / ratio - 0.01)); };
        frame = QMargins(dip(px[0]), dip(px[2]), dip(px[1]), dip(px[3]));
    }
    std::free(reply);
    return frame;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

// Asks the window manager for the frame it will put around a window not yet
// mapped; a manager that does not say it answers is not asked. Its answer
// comes as a property of the window, which the frame watch reads as it
// looks at the window again.
void askFrame(const QWidget *window)
{
#ifdef QVX_HAVE_XCB
    if (!onX11() || !window->internalWinId())
        return;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const FrameAtoms &atoms = frameAtoms(connection);
    if (!atoms.answersRequests)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = xcb_window_t(window->internalWinId());
    request.type = atoms.request;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

QMargins shownFrame(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool isShown(const QWidget *window)
{
    return window->testAttribute(Qt::WA_WState_Created) && window->isVisible();
}

bool isFramed(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && (type == Qt::Window || type == Qt::Dialog)
           && !(window->windowFlags() & Qt::FramelessWindowHint)
           && !window->testAttribute(Qt::WA_DontShowOnScreen);
}

// The window system's word on the window's frame, if it has said it yet.
std::optional<QMargins> knownFrame(const QWidget *window)
{
    if (const std::optional<QMargins> reported = reportedFrame(window))
        return reported;
    if (isShown(window) && window->frameGeometry() != window->geometry())
        return shownFrame(window);
    return std::nullopt;
}

// Where the window system has not said it yet: a title bar half as tall
// again as a line of text, and a border, is no smaller than the frames of
// the usual window managers.
QMargins estimatedFrame(const QWidget *window)
{
    const int border = std::max(4, window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int title = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                               int(std::ceil(1.5 * QFontMetrics(QApplication::font()).height())));
    return {border, title + border, border, border};
}

} // namespace

QMargins frameMargins(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const std::optional<QMargins> frame = knownFrame(window))
        return *frame;
    // Before the window system has said anything of this window's frame,
    // another framed window that is shown (the main window) has the same
    // one; a manager may frame a window of a fixed size (no resize handle)
    // or a dialog otherwise, so one of the same kind first.
    const auto kind = [](const QWidget *w) {
        return std::pair(w->windowType(), w->minimumSize() == w->maximumSize());
    };
    std::optional<QMargins> other;
    for (const QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown == window || !isShown(shown) || !isFramed(shown))
            continue;
        if (const std::optional<QMargins> frame = knownFrame(shown)) {
            if (kind(shown) == kind(window))
                return *frame;
            if (!other)
                other = frame;
        }
    }
    return other ? *other : estimatedFrame(window);
}

bool frameKnown(const QWidget *window)
{
    return (window->windowFlags() & Qt::FramelessWindowHint) || knownFrame(window).has_value();
}

namespace {

// A minimum size larger than the room would push the window off again.
void allowSize(QWidget *window, const QSize &room)
{
    if (!room.isEmpty())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
}

void fitOnto(QWidget *window, const QRect &inner, const QRect &area)
{
    const QMargins frame = frameMargins(window);
    allowSize(window, area.marginsRemoved(frame).size());
    window->setGeometry(fittedGeometry(inner, area, frame));
}

bool placedByState(const QWidget *window)
{
    return window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

// Qt centres a dialog without an owner over its screen as it handles the
// dialog's showing, unless the dialog has been placed: the same place, asked
// of Qt before, so that the dialog is fitted where Qt will open it. Qt places
// it again once it knows the dialog's final size, unless the fitting had to
// move it.
class DialogPlacement : public QDialog {
public:
    static void placeAsQtWill(QDialog *dialog)
    {
        (dialog->*&DialogPlacement::adjustPosition)(dialog->parentWidget());
        dialog->setAttribute(Qt::WA_Moved, false); // not a place of the program's own
    }
};

// The window a dialog opens over: its parent's, while that is shown.
QWidget *ownerOf(const QDialog *dialog)
{
    QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    return owner && isShown(owner) && !owner->isMinimized() ? owner : nullptr;
}

// Qt's own centring guesses the frames (a title bar of at most 40 pixels,
// and only a border beside it where it would be 10 or more), and so opens
// a box above and left of the owner's centre under managers whose frames are
// larger; this one uses the frames the manager reports.
// Returns the dialog's frame it went by.
QMargins centreOverOwner(QDialog *dialog, const QWidget *owner)
{
    const QRect over = owner->geometry().marginsAdded(frameMargins(owner));
    const QScreen *screen = screenFor(over);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QMargins frame = frameMargins(dialog);
    allowSize(dialog, area.marginsRemoved(frame).size());
    dialog->setGeometry(centredOver(dialog->size(), frame, over, area));
    return frame;
}

// Fits every top-level window as it is shown (before it is mapped, with the
// frame known or estimated) where it has a place by then, and again whenever,
// in the moments after, the window manager has placed or framed it so that
// its frame is off the area. A window with no place of its own is left to
// the window manager to place first, as it is without the fitting.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QObject *application) : QObject(application)
    {
        m_tick.setInterval(timings::kFrameTickMs);
        connect(&m_tick, &QTimer::timeout, this, &FrameWatch::check);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (isFramed(window))
                shown(window, event->spontaneous());
        } else if (event->type() == QEvent::Resize && m_showing && watched == m_showing.data()) {
            // A dialog that takes its size as it is shown (a message box
            // fits itself to its text) is centred at that size.
            if (Watched *w = entryOf(m_showing))
                centre(m_showing, *w);
        }
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> window;
        QElapsedTimer since;
        // A dialog centred over its owner as it was shown: where it was put,
        // and the frame it was put there with, before the window manager
        // framed it.
        QRect centred;
        std::optional<QMargins> centredWith;
    };

    void shown(QWidget *window, bool again)
    {
        if (onX11() && !reportedFrame(window))
            askFrame(window);
        m_watched.push_back({window, {}, {}, {}});
        m_watched.back().since.start();
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && !again && !dialog->testAttribute(Qt::WA_Moved)) {
            if (ownerOf(dialog))
                startCentring(dialog);
            else
                DialogPlacement::placeAsQtWill(dialog);
        }
        if (!placedByState(window) && (window->testAttribute(Qt::WA_Moved) || dialog))
            keepFrameOnScreen(window);
        if (!m_tick.isActive())
            m_tick.start();
    }

    void check()
    {
        for (auto it = m_watched.begin(); it != m_watched.end();) {
            QWidget *window = it->window;
            if (!window || !window->isVisible() || it->since.elapsed() > timings::kFrameWatchMs) {
                it = m_watched.erase(it);
                continue;
            }
            // Put over its owner with a frame the manager, once it has framed
            // the dialog, tells otherwise (the frame was another window's, or
            // the manager's answer for the dialog as it was before it took
            // its size: a fixed box has no resize handle in openbox's frame):
            // centred again with its own, unless moved since.
            if (it->centredWith && window->windowHandle() && window->windowHandle()->isExposed()
                && frameKnown(window)) {
                auto *dialog = static_cast<QDialog *>(window);
                const QMargins used = *it->centredWith;
                it->centredWith.reset();
                if (frameMargins(window) != used && window->geometry() == it->centred && ownerOf(dialog))
                    centre(dialog, *it);
            }
            if (frameKnown(window) && !placedByState(window))
                keepFrameOnScreen(window);
            ++it;
        }
        if (m_watched.empty())
            m_tick.stop();
    }

    // The latest, should a window have been shown again since.
    Watched *entryOf(const QWidget *window)
    {
        for (auto it = m_watched.rbegin(); it != m_watched.rend(); ++it) {
            if (it->window == window)
                return &*it;
        }
        return nullptr;
    }

    void centre(QDialog *dialog, Watched &w)
    {
        const QWidget *owner = ownerOf(dialog);
        if (!owner)
            return;
        w.centredWith = centreOverOwner(dialog, owner);
        w.centred = dialog->geometry();
    }

    // Placed over its owner while it is being shown: the place counts as the
    // program's until then, so that Qt does not centre it again its own way,
    // and is again Qt's to choose when it is next shown.
    void startCentring(QDialog *dialog)
    {
        centre(dialog, m_watched.back());
        dialog->setAttribute(Qt::WA_Moved, true);
        m_showing = dialog;
        QTimer::singleShot(0, dialog, [this, dialog] {
            if (m_showing == dialog)
                m_showing = nullptr;
            const Watched *w = entryOf(dialog);
            if (!w || dialog->geometry() == w->centred)
                dialog->setAttribute(Qt::WA_Moved, false);
        });
    }

    std::vector<Watched> m_watched;
    QTimer m_tick;
    QPointer<QDialog> m_showing;
};

} // namespace

void watchFrames()
{
    static QPointer<FrameWatch> watch;
    QCoreApplication *application = QCoreApplication::instance();
    if (watch || !qobject_cast<QApplication *>(application))
        return;
    watch = new FrameWatch(application);
    application->installEventFilter(watch);
}

void keepFrameOnScreen(QWidget *window)
{
    if (!window || !window->isWindow() || placedByState(window))
        return;
    const QRect inner = window->geometry();
    const QMargins frame = frameMargins(window);
    QScreen *screen = screenFor(inner.marginsAdded(frame));
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (area.contains(inner.marginsAdded(frame)))
        return;
    fitOnto(window, inner, area);
}

void placeOnScreen(QWidget *window, const QRect &inner)
{
    QScreen *screen = screenFor(inner);
    if (!screen) {
        window->setGeometry(inner);
        return;
    }
    fitOnto(window, inner, screen->availableGeometry());
}

QSize roomOnScreen(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->availableGeometry().marginsRemoved(frameMargins(window)).size();
}

void fitFirstSize(QWidget *window)
{
    const QSize room = roomOnScreen(window);
    if (room.isEmpty())
        return;
    allowSize(window, room);
    window->resize(window->size().boundedTo(room));
}

QPoint popupBesideRow(const QRect &row, int left, const QSize &popup, const QRect &area)
{
    const int below = area.bottom() - row.bottom();
    const int above = row.top() - area.top();
    if (popup.height() <= below || below >= above)
        return QPoint(left, row.bottom() + 1);
    return QPoint(left, row.top() - popup.height());
}

} // namespace ui
