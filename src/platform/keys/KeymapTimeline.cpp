#include "platform/keys/KeymapTimeline.h"

#include <algorithm>

namespace ui {

namespace {

// Kept of each: a key waits for its turn far less long than a typing tool
// takes to change the map this many times.
constexpr std::size_t kKept = 256;
// Notices kept: those of a few seconds of a typing tool's changes.
constexpr std::size_t kKeptNotices = 1024;

constexpr std::uint32_t kShiftBit = 1u << 0;
constexpr std::uint32_t kLockBit = 1u << 1;

// Whether `keys` gives key `code` its symbols.
bool covers(const KeymapTimeline::Keys &keys, std::uint32_t code)
{
    return code >= keys.first && keys.perCode != 0
           && std::size_t(code - keys.first + 1) * keys.perCode <= keys.symbols.size();
}

} // namespace

void KeymapTimeline::addNotice(std::uint64_t place, std::uint32_t time, bool newMap, std::uint8_t first,
                                std::uint8_t count)
{
    m_notices.push_back(Notice{place, time, newMap, first, count});
    while (m_notices.size() > kKeptNotices)
        m_notices.pop_front();
}

void KeymapTimeline::addMap(std::uint64_t from, std::uint64_t to, std::shared_ptr<const std::string> text)
{
    m_maps.push_back(KeptMap{from, to, Map{++m_mapNumbers, std::move(text)}});
    while (m_maps.size() > kKept)
        m_maps.pop_front();
}

void KeymapTimeline::addKeys(std::uint64_t at, Keys keys)
{
    m_keys.push_back(KeptKeys{at, std::move(keys)});
    while (m_keys.size() > kKept)
        m_keys.pop_front();
}

bool KeymapTimeline::fewKeysChanged(std::uint16_t changedParts, std::uint8_t keyCodes)
{
    // The keyboard extension's parts of a map: key types 1, symbols 2,
    // modifier map 4, explicit components 8, actions 16, behaviours 32,
    // virtual modifiers 64, virtual modifier map 128. The server gives keys
    // new actions and behaviours with new symbols (a core change of the
    // keyboard mapping, as typing tools make, says so), which the keys'
    // reading does not need; a change of the modifiers is a new map.
    constexpr std::uint16_t kSymbolsOnly = 1 | 2 | 8 | 16 | 32;
    constexpr std::uint8_t kFewKeys = 8;
    return (changedParts & ~kSymbolsOnly) == 0 && keyCodes > 0 && keyCodes <= kFewKeys;
}

std::uint64_t KeymapTimeline::placeOf(std::uint32_t time) const
{
    for (auto it = m_notices.rbegin(); it != m_notices.rend(); ++it)
        if (notAfter(it->time, time))
            return it->place;
    return m_notices.empty() ? 0 : m_notices.front().place - 1;
}

bool KeymapTimeline::changedBetween(std::uint64_t a, std::uint64_t b, int code) const
{
    const std::uint64_t from = std::min(a, b), to = std::max(a, b);
    if (m_notices.empty() || to <= from)
        return false;
    // Places follow one another: the notices between are found by place.
    const std::uint64_t kept = m_notices.front().place;
    for (std::uint64_t place = std::max(from + 1, kept); place <= to && place - kept < m_notices.size(); ++place) {
        const Notice &n = m_notices[std::size_t(place - kept)];
        if (n.newMap || (code >= 0 && code >= n.first && code < n.first + n.count))
            return true;
    }
    return false;
}

KeymapTimeline::InForce KeymapTimeline::at(std::uint32_t time, std::uint32_t code) const
{
    InForce found;
    if (m_maps.empty())
        return found;
    const std::uint64_t place = placeOf(time);
    const auto holds = [this, place](const KeptMap &m, int forCode) {
        return !changedBetween(std::min(place, m.from), std::max(place, m.to), forCode);
    };
    const KeptMap *map = nullptr;
    for (auto it = m_maps.rbegin(); it != m_maps.rend() && !map; ++it)
        if (holds(*it, -1))
            map = &*it;
    const KeptKeys *keys = nullptr;
    for (auto it = m_keys.rbegin(); it != m_keys.rend() && !keys; ++it)
        if (covers(it->keys, code) && !changedBetween(place, it->at, int(code)))
            keys = &*it;
    const bool mapHoldsCode = map && holds(*map, int(code));
    if (map && (mapHoldsCode || keys)) {
        found.map = map->map;
        if (!mapHoldsCode)
            found.changed.push_back(keys->keys);
        return found;
    }
    // Nothing known holds for the code: its newest state known from before
    // the key, the rest of the newest map that holds, or else of the newest
    // map from before the key.
    const KeptMap *before = &m_maps.front();
    for (auto it = m_maps.rbegin(); it != m_maps.rend(); ++it)
        if (it->to <= place) {
            before = &*it;
            break;
        }
    const KeptKeys *stale = nullptr;
    for (auto it = m_keys.rbegin(); it != m_keys.rend() && !stale; ++it)
        if (covers(it->keys, code) && it->at <= place)
            stale = &*it;
    if (keys)
        stale = keys;
    if (stale && (keys || stale->at >= before->to)) {
        found.map = (map ? map : before)->map;
        found.changed.push_back(stale->keys);
    } else {
        found.map = before->map;
    }
    return found;
}

bool KeymapTimeline::symbolOf(const InForce &inForce, std::uint32_t code, std::uint32_t state, std::uint32_t &symbol)
{
    for (auto keys = inForce.changed.rbegin(); keys != inForce.changed.rend(); ++keys) {
        if (code < keys->first || keys->perCode == 0)
            continue;
        const std::size_t at = std::size_t(code - keys->first) * keys->perCode;
        if (at + keys->perCode > keys->symbols.size())
            continue;
        const std::uint32_t *symbols = keys->symbols.data() + at;
        const std::size_t perCode = keys->perCode;
        // A level the key has no symbol for takes the group's first; a
        // group it has none for, the first group.
        const auto level = [symbols, perCode](std::size_t group, bool shifted) -> std::uint32_t {
            const std::size_t first = group * 2;
            const std::uint32_t plain = first < perCode ? symbols[first] : 0;
            const std::uint32_t upper = first + 1 < perCode ? symbols[first + 1] : 0;
            return shifted && upper ? upper : plain;
        };
        const bool shifted = state & (kShiftBit | kLockBit);
        symbol = level((state >> 13) & 3, shifted);
        if (!symbol)
            symbol = level(0, shifted);
        return true;
    }
    return false;
}

} // namespace ui
