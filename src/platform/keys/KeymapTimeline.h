#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The keyboard maps a display has had, each from the moment (the display's
// time, in milliseconds, which wraps) it came in, and which of them was in
// force when a key was typed. A whole map is kept as text; a change of a few
// key codes' symbols (a typing tool gives a spare key code each character it
// types, for a moment) as those symbols alone.
class KeymapTimeline {
public:
    struct Map {
        std::uint32_t since = 0;
        // In the order the maps and changes came; 0: none.
        std::uint64_t number = 0;
        std::shared_ptr<const std::string> text;
        // Kept as of a few keys' change it was fetched after, which holds on
        // it whenever that change came.
        bool underChanges = false;
    };
    // Key codes from `first` on given other symbols: `perCode` symbols each,
    // in the core protocol's order (two levels a group, group by group).
    struct Keys {
        std::uint32_t since = 0;
        // In the order the maps and changes came.
        std::uint64_t number = 0;
        std::uint8_t first = 0;
        std::uint8_t perCode = 0;
        std::vector<std::uint32_t> symbols;
    };
    struct InForce {
        Map map;
        // The changes since the map, oldest first.
        std::vector<Keys> changed;
    };

    // The map notices one connection has had: the time of the newest and
    // how many came at that time. Notices of one millisecond (a spare key
    // code's character taken back and the next one given) are told apart by
    // their count, so that the second is not taken for one already dealt
    // with.
    struct Notices {
        std::uint32_t at = 0;
        unsigned count = 0;
        void add(std::uint32_t time)
        {
            count = count != 0 && time == at ? count + 1 : 1;
            at = time;
        }
        // Whether every notice of `seen` is among these.
        bool cover(const Notices &seen) const
        {
            return seen.count == 0 || (count != 0 && notAfter(seen.at, at) && (seen.at != at || count >= seen.count));
        }
    };

    // `underChanges`: the map was fetched after a few keys' change of moment
    // `since`, and may hold those keys' symbols of any later moment of its
    // fetching: the changes of its moment hold on it, whenever they came.
    void addMap(std::uint32_t since, std::shared_ptr<const std::string> text, bool underChanges = false);
    void addKeys(Keys keys);
    // What was in force at `time`: the newest map from then or before (the
    // oldest kept where none is), and the changes between it and `time`, by
    // their moments (a whole map takes longer to fetch than a few keys'
    // change told of after it: the change still holds on the map from its
    // moment); of one moment, the one that came later holds.
    InForce at(std::uint32_t time) const;

    // The symbol key `code` had under `inForce` with the modifier and group
    // bits of an X key event's `state`, where a change since its map gave
    // the key its symbols (0: none); false where none did.
    static bool symbolOf(const InForce &inForce, std::uint32_t code, std::uint32_t state, std::uint32_t &symbol);

    // Whether an event that came with sequence number `eventSequence` (the
    // low 16 bits of the last request the server had dealt with) was sent
    // before the server dealt with request `request`.
    static bool sentBefore(std::uint16_t eventSequence, std::uint32_t request)
    {
        return std::int16_t(std::uint16_t(eventSequence - std::uint16_t(request))) < 0;
    }

    // Whether display time `a` is not after `b`.
    static bool notAfter(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) <= 0; }

    // Whether a map notice of the keyboard extension, with the parts of the
    // map it says changed and the number of key codes whose symbols did,
    // is a change of a few keys' symbols (fetched as those symbols alone),
    // not a new map.
    static bool fewKeysChanged(std::uint16_t changedParts, std::uint8_t keyCodes);

private:
    std::deque<Map> m_maps;
    std::deque<Keys> m_keys;
    std::uint64_t m_numbers = 0;
};

} // namespace ui
