/*
 * Looks a date up among the levels already made before asking the maker, and moves current_ only
 * on success.
 */
#include "game/daily/DailyLevels.h"

namespace game {

const DailyLevels::Level* DailyLevels::open(const CalendarDate& date) {
    for (size_t i = 0; i < made_.size(); ++i) {
        if (made_[i].first == date) {
            current_ = i;
            return &made_[i].second;
        }
    }
    std::optional<Level> level = maker_ ? maker_(date) : std::nullopt;
    if (!level || level->map.size() != 1)
        return nullptr;
    // Growth may move the stored levels, so current_ is an index, and a pointer from an earlier
    // call must not be kept past this one.
    made_.emplace_back(date, std::move(*level));
    current_ = made_.size() - 1;
    return &made_.back().second;
}

}  // namespace game
