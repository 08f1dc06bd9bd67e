#include "app/DailyLevel.h"

#include <sstream>

#include "app/GameWatch.h"
#include "app/Json.h"
#include "app/Options.h"
#include "app/Session.h"
#include "content/Content.h"
#include "game/daily/DailyMap.h"
#include "game/run/LevelMap.h"

namespace app {

namespace {

struct Trial {
    bool finished = false;
    int points = 0, energy = 0;
    double seconds = 0;
};

Trial playHeadless(const std::string& map) {
    Options options;
    options.headless = true;
    options.scene = content::kDailySceneName;
    options.sceneGiven = true;
    options.autoplay = true;
    options.until = Until::Finish;
    options.dailyMap = map;
    // Fresh saves: what every player of that date starts from, whatever they have bought.
    options.noSaves = true;
    // A proof plays a level per candidate map, a year of dates in its test: a validating build's
    // checks of every step, which the level runs make anyway, would multiply its time tenfold.
    options.validate = false;
    Session session(std::move(options));
    std::string error;
    std::ostringstream notes;
    Trial trial;
    if (!session.open(error, notes))
        return trial;
    // A death already fails the map; the rest of the run would only restart it.
    while (session.step() && session.watch().deaths() == 0) {
    }
    session.close();
    const std::string report = session.report();
    trial.finished = session.stoppedBy() == "finish";
    trial.points = int(jsonNumber(report, "points"));
    trial.energy = int(jsonNumber(report, "energy"));
    trial.seconds = jsonNumber(report, "real_time");
    return trial;
}

}  // namespace

std::string dailySummary(const DailyLevel& daily) {
    std::string line = "daily level " + daily.date.text() + ": ";
    line += daily.proven() ? "candidate " + std::to_string(daily.candidate + 1) + " of " +
                                 std::to_string(game::DailyMap::kCandidates) + " proven"
                           : "no candidate proven, the group's first shipped level instead";
    line += ", " + std::to_string(daily.cells) + " cells; the built-in player " +
            (daily.finished ? "finished" : "did not finish") + " with " + std::to_string(daily.energy) +
            " energy and " + std::to_string(daily.points) + " points";
    return line;
}

std::vector<std::string> shippedLevelMaps() {
    const content::ContentOptions shipped;
    std::vector<std::string> maps(size_t(content::kLevelCount) + 1);
    for (int level = 1; level <= content::kLevelCount; ++level)
        maps[size_t(level)] = content::loadMapText(shipped, level);
    return maps;
}

DailyLevel proveDailyLevel(const game::CalendarDate& date, const std::vector<std::string>& shippedMaps) {
    const game::DailyMap generator(shippedMaps);
    DailyLevel daily;
    daily.date = date;
    daily.group = generator.groupOf(date);
    for (int candidate = 0; candidate < game::DailyMap::kCandidates; ++candidate) {
        std::string map = generator.generate(date, candidate);
        if (map.empty())
            break;
        const Trial trial = playHeadless(map);
        ++daily.tries;
        const bool proven = trial.finished && trial.energy >= kDailyEnergyMargin;
        if (proven) {
            daily.map = std::move(map);
            daily.cells = int(game::LevelMap::splitCells(daily.map).size());
            daily.finished = trial.finished;
            daily.points = trial.points;
            daily.energy = trial.energy;
            daily.seconds = trial.seconds;
        }
        if (proven) {
            daily.candidate = candidate;
            return daily;
        }
    }
    // None of the day's maps passed: the group's first shipped level, which the tests prove, rather
    // than a map nobody has seen finished.
    const size_t fallback = size_t(daily.group * game::DailyMap::kLevelsPerGroup + 1);
    if (fallback < shippedMaps.size() && !shippedMaps[fallback].empty()) {
        daily.map = shippedMaps[fallback];
        daily.cells = int(game::LevelMap::splitCells(daily.map).size());
        daily.finished = false;
        daily.points = daily.energy = 0;
    }
    return daily;
}

}  // namespace app
