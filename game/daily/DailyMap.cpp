#include "game/daily/DailyMap.h"

#include <algorithm>

#include "game/run/LevelMap.h"
#include "game/run/Track.h"

namespace game {

namespace {

// splitmix64: small, fast, and the same sequence everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n > 0 ? int(next() % uint64_t(n)) : 0; }

private:
    uint64_t state_;
};

// One row in four is drawn from the group's whole set of rows rather than from the ones that followed
// the last: often enough that no stretch of a shipped map comes back whole, rarely enough that the
// rhythm of the shipped maps (a danger, then room to breathe) carries over.
constexpr int kFreshRowOneIn = 4;

int rowCode(const LevelMap::CellFields& f, int r) {
    return f[size_t(1 + 3 * r)] * 100 + f[size_t(2 + 3 * r)] * 10 + f[size_t(3 + 3 * r)];
}

bool hasOxygen(int row) {
    return row / 100 == track::kOxygen || row / 10 % 10 == track::kOxygen || row % 10 == track::kOxygen;
}

}  // namespace

template <class Keep>
int DailyMap::Counts::pick(uint64_t random, Keep keep) const {
    int kept = 0;
    for (const auto& [value, count] : seen)
        kept += keep(value) ? count : 0;
    if (kept == 0)
        return -1;
    int left = int(random % uint64_t(kept));
    for (const auto& [value, count] : seen) {
        if (!keep(value))
            continue;
        if (left < count)
            return value;
        left -= count;
    }
    return -1;
}

int DailyMap::Counts::pick(uint64_t random) const {
    if (total <= 0)
        return 0;
    int left = int(random % uint64_t(total));
    for (const auto& [value, count] : seen) {
        if (left < count)
            return value;
        left -= count;
    }
    return seen.rbegin()->first;
}

DailyMap::DailyMap(const std::vector<std::string>& shippedMaps) {
    const int levels = int(shippedMaps.size()) - 1;
    const int groupCount = std::max(1, (levels + kLevelsPerGroup - 1) / kLevelsPerGroup);
    groups_.resize(size_t(groupCount));
    std::vector<std::map<int, int>> gaps(groups_.size());
    std::vector<int> firstOxygen(groups_.size(), -1);
    for (int level = 1; level <= levels; ++level) {
        const size_t group = size_t((level - 1) / kLevelsPerGroup);
        Group& g = groups_[group];
        int cells = 0, previousRow = -1, previousTerrain = -1, rowIndex = 0, lastOxygen = -1;
        for (const std::string& entry : LevelMap::splitCells(shippedMaps[size_t(level)])) {
            LevelMap::CellFields f;
            if (!LevelMap::parseCell(entry, track::kTerrainCount, track::kTrackObjectCount, f).empty())
                continue;
            // The start segment is the builder's own; a map's cells stand on the variants.
            if (f[0] == track::kStartSegment)
                continue;
            g.terrain.add(f[0]);
            if (previousTerrain >= 0)
                g.nextTerrain[previousTerrain].add(f[0]);
            previousTerrain = f[0];
            for (int r = 0; r < 3; ++r) {
                const int row = rowCode(f, r);
                g.rows.add(row);
                if (previousRow < 0)
                    g.firstRow.add(row);
                else
                    g.nextRow[previousRow].add(row);
                previousRow = row;
                if (hasOxygen(row)) {
                    if (lastOxygen < 0 && (firstOxygen[group] < 0 || rowIndex < firstOxygen[group]))
                        firstOxygen[group] = rowIndex;
                    if (lastOxygen >= 0)
                        ++gaps[group][rowIndex - lastOxygen];
                    lastOxygen = rowIndex;
                }
                ++rowIndex;
            }
            ++cells;
        }
        if (cells > 0)
            g.lengths.push_back(cells);
    }
    for (size_t group = 0; group < groups_.size(); ++group) {
        groups_[group].firstOxygenRow = std::max(firstOxygen[group], 0);
        // The gap used most; of two used as often, the shorter.
        int most = 0;
        for (const auto& [gap, count] : gaps[group]) {
            if (count > most) {
                most = count;
                groups_[group].oxygenGap = gap;
            }
        }
    }
}

int DailyMap::groupOf(const CalendarDate& date) const {
    // Monday and Tuesday the first group's, Wednesday to Friday the second's, the weekend the third's.
    static constexpr int kByWeekday[] = {0, 0, 1, 1, 1, 2, 2};
    return std::min(kByWeekday[date.weekday()], int(groups_.size()) - 1);
}

std::string DailyMap::generate(const CalendarDate& date, int candidate) const {
    const Group& g = groups_[size_t(groupOf(date))];
    if (g.rows.total == 0 || g.lengths.empty())
        return {};
    Random random(uint64_t(date.days()) * 0x100000001b3ull + uint64_t(candidate) * 0x9e3779b9ull + 1);

    // Any length from the group's shortest map to its longest.
    const auto [shortest, longest] = std::minmax_element(g.lengths.begin(), g.lengths.end());
    const int length = *shortest + random.below(*longest - *shortest + 1);

    std::string text;
    int row = -1, terrain = -1, rowIndex = 0, lastOxygen = -1;
    for (int cell = 0; cell < length; ++cell) {
        const auto next = terrain < 0 ? g.nextTerrain.end() : g.nextTerrain.find(terrain);
        terrain = (next == g.nextTerrain.end() ? g.terrain : next->second).pick(random.next());
        text += std::to_string(terrain);
        for (int r = 0; r < 3; ++r, ++rowIndex) {
            const Counts* from = &g.rows;
            if (row < 0) {
                from = &g.firstRow;
            } else if (random.below(kFreshRowOneIn) != 0) {
                if (const auto it = g.nextRow.find(row); it != g.nextRow.end())
                    from = &it->second;
            }
            const bool oxygenDue = g.oxygenGap > 0 && (lastOxygen < 0 ? rowIndex == g.firstOxygenRow
                                                                      : rowIndex - lastOxygen == g.oxygenGap);
            const auto keep = [oxygenDue, rhythm = g.oxygenGap > 0](int candidate) {
                return !rhythm || hasOxygen(candidate) == oxygenDue;
            };
            const uint64_t draw = random.next();
            row = from->pick(draw, keep);
            // None of the rows that follow fits the rhythm: any of the group's that does.
            if (row < 0)
                row = g.rows.pick(draw, keep);
            if (row < 0)
                row = from->pick(draw);
            if (hasOxygen(row))
                lastOxygen = rowIndex;
            text += "," + std::to_string(row / 100) + "," + std::to_string(row / 10 % 10) + "," +
                    std::to_string(row % 10);
        }
        text += cell + 1 < length ? "-\n" : "\n";
    }
    return text;
}

}  // namespace game
