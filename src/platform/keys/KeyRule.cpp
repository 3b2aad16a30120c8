/*
 * Decides when each key or click typed ahead goes on, keeping held ones in a queue in the order
 * they came. A single flight state follows the last key or click let go: fly() or taken() give it
 * kUnhandledKeyMs, expire() ends a flight that ran out at each entry point, and landed() ends it
 * at once, while a reached flight waits for landed(). next() hands on the head of the queue only
 * when nothing flies, no counted press or release is pending and the windows are ready. Pointer
 * presses and releases are tracked in m_deviceClicks, each later paired with its click in arrival
 * order, or dropped after kWindowReadyMs.
 */
#include "platform/keys/KeyRule.h"

#include "platform/keys/WindowTimings.h"

#include <algorithm>

namespace ui {

using timings::kUnhandledKeyMs;
using timings::kWindowReadyMs;

bool KeyRule::typed(const Key &key, Ms now)
{
    // Expiring first keeps a flight whose time ran out from holding this key.
    expire(now);
    // Anything already queued keeps the key behind it, so the order typed is kept.
    if (m_flight == Flight::None && m_queue.empty() && !m_waiting && windowsReady() && !clicksHeld(now)) {
        fly(now);
        return true;
    }
    m_queue.push_back(key);
    return false;
}

KeyRule::Click KeyRule::clicked(const Key &click, Ms now, bool held)
{
    expire(now);
    // Keys typed before the click are held: it comes after them.
    const bool behindKeys = !m_queue.empty() && !m_waiting;
    if (held) {
        if (behindKeys) {
            // The place entry keeps number 0 until its click comes; the DeviceClick marked as a
            // place below pairs with it.
            Key place;
            place.click = true;
            m_queue.push_back(place);
            m_deviceClicks.push_back(DeviceClick{true, now});
            return Click::Held;
        }
        // Only the first of several pending presses and releases starts the clock, so
        // kWindowReadyMs is counted from the oldest.
        if (m_clicksHeld++ == 0)
            m_clicksHeldSince = now;
        m_deviceClicks.push_back(DeviceClick{false, now});
    } else if (!m_deviceClicks.empty()) {
        // The click of the pointer device's press or release that came
        // first: it takes the place that one kept, or goes on as the click
        // the keys after it wait for.
        const bool place = m_deviceClicks.front().place;
        m_deviceClicks.pop_front();
        // Device clicks are paired first in, first out, so the oldest place pairs with the oldest
        // numberless click entry.
        if (place) {
            const auto kept = std::find_if(m_queue.begin(), m_queue.end(), [](const Key &k) { return k.click && k.number == 0; });
            // When the place was already dropped by clickPlaceExpired(), the click goes on as a
            // fresh one below.
            if (kept != m_queue.end()) {
                kept->number = click.number;
                return Click::Held;
            }
        } else if (m_clicksHeld > 0) {
            --m_clicksHeld;
        }
    } else if (behindKeys) {
        Key held = click;
        held.click = true;
        m_queue.push_back(held);
        return Click::Held;
    }
    // A click behind a flying key starts no flight of its own; the keys after it still wait on the
    // flight already running.
    if (m_flight != Flight::None)
        return Click::After;
    fly(now);
    return Click::Now;
}

bool KeyRule::clicksHeld(Ms now)
{
    // A click the window manager never lets go (it took it for itself)
    // holds the keys no longer than a window it never activates.
    if (m_clicksHeld > 0 && now - m_clicksHeldSince >= kWindowReadyMs) {
        // Only the counted entries are dropped; places in the queue expire on their own through
        // clickPlaceExpired().
        m_clicksHeld = 0;
        m_deviceClicks.erase(std::remove_if(m_deviceClicks.begin(), m_deviceClicks.end(),
                                            [](const DeviceClick &c) { return !c.place; }),
                             m_deviceClicks.end());
    }
    return m_clicksHeld > 0;
}

bool KeyRule::clickPlaceExpired(Ms now)
{
    // A place kept for a click the window manager never lets go holds the
    // keys behind it no longer than such a click does.
    if (m_queue.empty() || !m_queue.front().click || m_queue.front().number != 0)
        return false;
    const auto place = std::find_if(m_deviceClicks.begin(), m_deviceClicks.end(), [](const DeviceClick &c) { return c.place; });
    if (place != m_deviceClicks.end() && now - place->since < kWindowReadyMs)
        return false;
    // With no place entry left to time it, the numberless head is dropped at once.
    if (place != m_deviceClicks.end())
        m_deviceClicks.erase(place);
    m_queue.pop_front();
    return true;
}

void KeyRule::strayed(const Key &key)
{
    // Keys that come back go in arrival order at the head: with queue [A, B], stray X gives [X, A,
    // B], then stray Y gives [X, Y, A, B].
    m_queue.insert(m_queue.begin() + std::ptrdiff_t(std::min(m_strays, m_queue.size())), key);
    ++m_strays;
}

void KeyRule::taken(Ms now)
{
    if (m_flight != Flight::None) {
        // Only a key already in flight is extended; each call restarts its kUnhandledKeyMs from
        // now.
        m_flight = Flight::Taken;
        m_flightEnds = now + kUnhandledKeyMs;
    }
}

void KeyRule::reached()
{
    // A reached flight has no end time: expire() leaves it until landed().
    if (m_flight != Flight::None)
        m_flight = Flight::Reached;
}

void KeyRule::landed()
{
    m_flight = Flight::None;
}

void KeyRule::windowShown(WindowId window, Ms now)
{
    // Removing the window first keeps one entry per window and restarts its time when it is shown
    // again.
    windowGone(window);
    m_shown.push_back(Shown{window, now});
    // A window of its own has its own time to get the keyboard.
    m_unreadySince = now;
}

void KeyRule::windowFocused(WindowId window)
{
    windowGone(window);
}

void KeyRule::windowGone(WindowId window)
{
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [window](const Shown &s) { return s.window == window; }),
                  m_shown.end());
    if (windowsReady())
        m_unreadySince = -1;
}

void KeyRule::keyboardReady(bool ready, Ms now)
{
    m_ready = ready;
    unreadyFrom(now);
}

void KeyRule::unreadyFrom(Ms now)
{
    if (windowsReady())
        m_unreadySince = -1;
    else if (m_unreadySince < 0)
        m_unreadySince = now;
}

void KeyRule::waiting(bool on, WindowId shown, bool hasKeyboard, bool cancelFocused)
{
    m_waiting = on;
    // Turning waiting off clears the id, so a later key's typedAt cannot match a progress window
    // that has gone.
    m_waitingShown = on ? shown : 0;
    m_waitingHasKeyboard = on && hasKeyboard;
    m_cancelFocused = on && cancelFocused;
}

bool KeyRule::takenByWaiting(const Key &key) const
{
    if (key.click)
        return false;
    // Esc is taken whenever it was typed; Space or Enter only when typed at this very window, and
    // a nonzero id keeps keys typed with no window (typedAt 0) from matching before it shows.
    return key.kind == Kind::Cancel
           || (key.kind == Kind::Press && m_cancelFocused && m_waitingShown != 0 && key.typedAt == m_waitingShown);
}

bool KeyRule::landsSoon(const Landing &key)
{
    if (key.kind != Kind::Other)
        return false;
    if (key.release)
        return true;
    if (!key.character)
        return false;
    switch (key.popup) {
    case Popup::None:
    case Popup::CompleterOfFocus:
        return key.intoTextBox;
    case Popup::DropDownList:
        return true;
    case Popup::Other:
        break;
    }
    return false;
}

std::optional<KeyRule::Send> KeyRule::next(Ms now)
{
    expire(now);
    // Each pass drops one expired place at the head, until the head is no longer one.
    while (clickPlaceExpired(now)) {
    }
    if (m_flight != Flight::None || m_queue.empty() || clicksHeld(now))
        return std::nullopt;
    // A click waits at the head for the window manager to let it go.
    if (m_queue.front().click && m_queue.front().number == 0 && !m_waiting)
        return std::nullopt;
    if (m_waiting) {
        // Only the keys the progress window takes go, ahead of those
        // waiting for the window after it.
        if (!m_waitingHasKeyboard)
            return std::nullopt;
        // Keys the progress window does not take stay queued in their order for the window after
        // it.
        const auto taken = std::find_if(m_queue.begin(), m_queue.end(), [this](const Key &k) { return takenByWaiting(k); });
        if (taken == m_queue.end())
            return std::nullopt;
        Send send{*taken, false, true};
        m_queue.erase(taken);
        m_strays = 0;
        fly(now);
        return send;
    }
    const bool forced = !windowsReady();
    // While m_unreadySince is still -1, as it is before the first keyboardReady() or
    // windowShown(), no key is forced.
    if (forced && (m_unreadySince < 0 || now - m_unreadySince < kWindowReadyMs))
        return std::nullopt;
    Send send{m_queue.front(), forced, false};
    m_queue.pop_front();
    m_strays = 0;
    fly(now);
    return send;
}

void KeyRule::unsend(const Key &key)
{
    // Clearing the flight lets next() give the key again at once.
    m_queue.push_front(key);
    m_flight = Flight::None;
}

bool KeyRule::busy(Ms now) const
{
    return !m_queue.empty() || m_flight != Flight::None
           || std::any_of(m_shown.begin(), m_shown.end(), [now](const Shown &s) { return now - s.since < kWindowReadyMs; });
}

bool KeyRule::inFlight(Ms now)
{
    expire(now);
    return m_flight != Flight::None;
}

KeyRule::Ms KeyRule::deadline() const
{
    if (m_flight == Flight::Flying || m_flight == Flight::Taken)
        return m_flightEnds;
    if (m_flight == Flight::None && !m_queue.empty() && m_clicksHeld > 0)
        return m_clicksHeldSince + kWindowReadyMs;
    if (m_flight == Flight::None && !m_queue.empty() && m_queue.front().click && m_queue.front().number == 0) {
        const auto place = std::find_if(m_deviceClicks.begin(), m_deviceClicks.end(), [](const DeviceClick &c) { return c.place; });
        // Zero lies in the past, so next() drops such a head at once.
        return place == m_deviceClicks.end() ? 0 : place->since + kWindowReadyMs;
    }
    if (m_flight == Flight::None && !m_queue.empty() && !m_waiting && !windowsReady() && m_unreadySince >= 0)
        return m_unreadySince + kWindowReadyMs;
    return -1;
}

void KeyRule::expire(Ms now)
{
    // A reached flight never expires here.
    if ((m_flight == Flight::Flying || m_flight == Flight::Taken) && now >= m_flightEnds)
        m_flight = Flight::None;
}

void KeyRule::fly(Ms now)
{
    m_flight = Flight::Flying;
    m_flightEnds = now + kUnhandledKeyMs;
}

} // namespace ui
