#pragma once

// The balance report (--balance, `make balance`): the built-in player plays every level over
// several seeds, each run a session of its own (a fresh game state) with fresh saves, and the report sums up
// per level what a player earns and spends against the shop's prices, so a change to the maps can be judged
// by its numbers before anyone plays it.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"
#include "game/daily/CalendarDate.h"

namespace app {

struct LevelBalance {
    int level = 0;
    int runs = 0;
    int finished = 0;                                                   // runs that reached the end
    double points = 0, energy = 0, shots = 0, deaths = 0, seconds = 0;  // means over the runs
};

// Plays every level `seeds` times in this process (with the maps of `options`) and returns a line
// per level; false with `error` when a run cannot be started.
bool measureLevels(const Options& options, int seeds, std::vector<LevelBalance>& levels, std::string& error);

// After which level each of the nine shop steps (score, then energy, then fire rate) is first
// bought, walking the levels in order and buying whenever the points are more than the price, as
// the shop asks. With `multiply`, a bought score step multiplies the points of every later level, as
// it does in play. 0: never.
std::vector<int> purchaseLevels(const std::vector<LevelBalance>& levels, bool multiply);

// The report: the table, then when each shop step is first affordable, with the points kept and
// with the score multiplier bought first. True when every run of every level was finished.
bool writeBalanceReport(const std::vector<LevelBalance>& levels, int seeds, std::ostream& out);

// A year of daily levels from `first` on, each proven as the game proves it, summed up by month: how
// many were proven, their lengths and what the built-in player made of them. True when every one was
// proven.
bool writeDailyReport(const game::CalendarDate& first, int days, std::ostream& out);

// --balance: measure and print, the levels and then a year of daily levels from --daily's date (or
// today); the exit code (0 every level finished and every daily level proven, 1 not, 2 no run).
int runBalance(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
