#pragma once

// The daily level's map, made from a date by rules learnt from the shipped maps. The levels come in
// groups of five, each with its own lengths and densities; the weekday picks the group (easy early in
// the week, the hardest at the weekend). Within the group the map is a walk over the rows of three
// places that the group's maps hold: each next row is one that followed the last in a shipped map, or
// now and then any row of the group by how often it occurs, so the densities stay the group's while
// the map is new. Oxygen keeps the shipped maps' rhythm (the first where they put their first, then
// one every so many rows, the gap they use most), as energy drains by the second and a map that
// leaves it to chance runs dry. The ground models follow one another the same way, and the length is
// one of the group's. Every choice comes from a seeded integer generator, so a date and a candidate
// number give one map text on every platform.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/daily/CalendarDate.h"

namespace game {

class DailyMap {
public:
    // Candidate maps a date has; the first one the built-in player proves is the day's.
    static constexpr int kCandidates = 6;
    static constexpr int kLevelsPerGroup = 5;

    // `shippedMaps`: the map text of level N at element N (element 0 unused). Malformed cells are
    // left out of the rules.
    explicit DailyMap(const std::vector<std::string>& shippedMaps);

    // The group of levels (0, 1, 2) whose rules make the date's map.
    int groupOf(const CalendarDate& date) const;
    // The map text of the date's candidate `candidate` (0..kCandidates-1), in the shipped maps' format:
    // one cell a line, each ending in "-" but the last. Empty when the rules have no rows at all.
    std::string generate(const CalendarDate& date, int candidate) const;

private:
    // A weighted choice among values by how often they were seen, in the order of their values.
    struct Counts {
        std::map<int, int> seen;
        int total = 0;
        void add(int value) {
            ++seen[value];
            ++total;
        }
        int pick(uint64_t random) const;
        // The same among the values for which `keep` holds; -1 when there is none.
        template <class Keep>
        int pick(uint64_t random, Keep keep) const;
    };
    struct Group {
        Counts rows;                    // rows as three digits: left, middle, right
        std::map<int, Counts> nextRow;  // the rows seen after each row
        Counts terrain;                 // ground models
        std::map<int, Counts> nextTerrain;
        Counts firstRow;
        std::vector<int> lengths;  // cells of each map of the group
        int firstOxygenRow = 0;    // counted in rows from the start of the map
        int oxygenGap = 0;         // rows from one oxygen to the next; 0: no oxygen seen
    };
    std::vector<Group> groups_;
};

}  // namespace game
