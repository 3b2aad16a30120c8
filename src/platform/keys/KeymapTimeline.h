#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The keyboard maps a display has had and which of them a key was typed
// with. The rule: the server's map notices come on one connection in the
// order it sent them (each has its place: 1, 2, ...), and every answer about
// the map is of a known stretch of that order: a few key codes' symbols
// asked for on that connection are those after the last notice the server
// sent before it dealt with the request; a whole map fetched elsewhere is of
// some moment between the notice it was fetched for and the last notice
// before a request sent on that connection once it had come. An answer holds
// for a key code at a place when no notice that changed that code (a new map
// changes every code) lies between them; a key is read with the newest whole
// map that holds at its place and, where that map does not hold for its code,
// with the code's symbols of an answer that does; where none does, with the
// newest state known from before the key (an answer of the code, or the
// newest map whose stretch ended before the key), never with a state of
// after it. A key's place is that of the last notice of its time or before.
class KeymapTimeline {
public:
    struct Map {
        // In the order the maps came; 0: none.
        std::uint64_t number = 0;
        std::shared_ptr<const std::string> text;
    };
    // Key codes from `first` on given other symbols: `perCode` symbols each,
    // in the core protocol's order (two levels a group, group by group).
    struct Keys {
        std::uint8_t first = 0;
        std::uint8_t perCode = 0;
        std::vector<std::uint32_t> symbols;
    };
    struct InForce {
        Map map;
        // The symbols of the key's code, where the map does not hold for it
        // and an answer does (none, or one).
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

    // The notice of place `place` (one more than the last), sent at display
    // time `time`: a new map, or `count` key codes from `first` given other
    // symbols.
    void addNotice(std::uint64_t place, std::uint32_t time, bool newMap, std::uint8_t first = 0,
                   std::uint8_t count = 0);
    // A whole map of some moment after the notice of place `from` and before
    // the one after place `to` (0: before any notice).
    void addMap(std::uint64_t from, std::uint64_t to, std::shared_ptr<const std::string> text);
    // Key codes' symbols as they were right after the notice of place `at`.
    void addKeys(std::uint64_t at, Keys keys);
    // What key `code`, typed at display time `time`, is read with.
    InForce at(std::uint32_t time, std::uint32_t code) const;

    // The symbol key `code` had under `inForce` with the modifier and group
    // bits of an X key event's `state`, where an answer for its code gave
    // it its symbols (0: none); false where the map gives it.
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
    struct Notice {
        std::uint64_t place = 0;
        std::uint32_t time = 0;
        bool newMap = false;
        std::uint8_t first = 0;
        std::uint8_t count = 0;
    };
    struct KeptMap {
        std::uint64_t from = 0;
        std::uint64_t to = 0;
        Map map;
    };
    struct KeptKeys {
        std::uint64_t at = 0;
        Keys keys;
    };

    // The place of a key typed at `time`.
    std::uint64_t placeOf(std::uint32_t time) const;
    // Whether a notice between places `a` and `b` (either order, the later
    // one counted, the earlier not) changed key `code` (any code: -1), or
    // made a new map.
    bool changedBetween(std::uint64_t a, std::uint64_t b, int code) const;

    std::deque<Notice> m_notices;
    std::deque<KeptMap> m_maps;
    std::deque<KeptKeys> m_keys;
    std::uint64_t m_mapNumbers = 0;
};

} // namespace ui
