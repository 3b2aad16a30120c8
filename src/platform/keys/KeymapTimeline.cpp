#include "platform/keys/KeymapTimeline.h"

#include <algorithm>

namespace ui {

namespace {

// Kept of each: a key waits for its turn far less long than a typing tool
// takes to change the map this many times.
constexpr std::size_t kKept = 256;

constexpr std::uint32_t kShiftBit = 1u << 0;
constexpr std::uint32_t kLockBit = 1u << 1;

} // namespace

void KeymapTimeline::addMap(std::uint32_t since, std::shared_ptr<const std::string> text, bool underChanges)
{
    m_maps.push_back(Map{since, ++m_numbers, std::move(text), underChanges});
    while (m_maps.size() > kKept)
        m_maps.pop_front();
}

void KeymapTimeline::addKeys(Keys keys)
{
    keys.number = ++m_numbers;
    m_keys.push_back(std::move(keys));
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

KeymapTimeline::InForce KeymapTimeline::at(std::uint32_t time) const
{
    InForce found;
    for (auto it = m_maps.rbegin(); it != m_maps.rend(); ++it) {
        found.map = *it;
        if (notAfter(it->since, time))
            break;
    }
    const Map &map = found.map;
    for (const Keys &keys : m_keys) {
        const bool sameMoment = keys.since == map.since;
        if (notAfter(keys.since, time)
            && (sameMoment ? keys.number > map.number || map.underChanges : !notAfter(keys.since, map.since)))
            found.changed.push_back(keys);
    }
    std::stable_sort(found.changed.begin(), found.changed.end(), [](const Keys &a, const Keys &b) {
        return a.since != b.since && !notAfter(b.since, a.since);
    });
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
