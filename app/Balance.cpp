/*
 * Plays the campaign with the built-in player and prints what it earns and spends beside the
 * shop's prices. runBalance drives the work: measureLevels runs the sessions and averages their
 * reports, writeBalanceReport prints those averages and asks purchaseLevels when the shop steps
 * fall due, and writeDailyReport then proves a run of dates independently of them. The list of
 * LevelBalance lines is all that passes from measuring to printing. It must stay in level order,
 * because the cumulative column and the simulated purchases both walk it once from the front.
 */
#include "app/Balance.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/DailyLevel.h"
#include "app/Json.h"
#include "app/Session.h"
#include "content/Content.h"
#include "game/progress/Score.h"

namespace app {

namespace {

constexpr int kSeeds = 3;
// Counts the first date itself, so the report covers day offsets 0 to 364. Each date may cost
// several headless runs, one per candidate tried.
constexpr int kDailyReportDays = 365;

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Aligns to the right: "42" at width 5 gets three spaces in front. Longer text is returned whole,
// which also keeps the unsigned subtraction from wrapping.
std::string pad(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The nine shop steps in the order a thrifty player buys them: the score multiplier first, as it
// multiplies everything after it, then the energy multiplier, then the fire rate.
struct Step {
    // Both the printed name and the key purchaseLevels compares with "score", so renaming that
    // step means changing both places.
    const char* upgrade;
    int index;  // the upgrade's level before the purchase
};

// With three prices the list runs score 0, 1, 2, then energy 0, 1, 2, then fire rate 0, 1, 2.
// purchaseLevels and writeBalanceReport each build it and match entries by position, so it must
// come out the same on each call.
std::vector<Step> shopSteps() {
    std::vector<Step> steps;
    for (const char* upgrade : {"score", "energy", "fire rate"})
        for (int i = 0; i < int(game::Score::MultiplerPrice.size()); ++i)
            steps.push_back({upgrade, i});
    return steps;
}

}  // namespace

// Follows one purse through the campaign. The result has an entry for each shop step, and 0 can
// mean "not bought" because level numbers start at 1. Steps are bought strictly in list order: a
// cheaper step further on waits until the dearer one before it is paid for.
std::vector<int> purchaseLevels(const std::vector<LevelBalance>& levels, bool multiply) {
    const std::vector<Step> steps = shopSteps();
    std::vector<int> boughtAfter(steps.size(), 0);
    double points = 0;
    size_t next = 0;
    int scoreIndex = 0;
    for (const LevelBalance& l : levels) {
        // A level pays with the multiplier held on entering it, so a score step bought below
        // raises only later levels. scoreIndex can grow to the number of prices, so Multipler
        // needs one entry more than MultiplerPrice.
        points += l.points * (multiply ? game::Score::Multipler[size_t(scoreIndex)] : 1);
        // The comparison is strict: at a price of 100, 100 points buy nothing and 101 buy the step
        // and leave 1. One rich level may buy several steps in a row.
        while (next < steps.size() && points > game::Score::MultiplerPrice[size_t(steps[next].index)]) {
            points -= game::Score::MultiplerPrice[size_t(steps[next].index)];
            if (std::string(steps[next].upgrade) == "score")
                ++scoreIndex;
            boughtAfter[next++] = l.level;
        }
    }
    return boughtAfter;
}

// Needs seeds of at least 1, since the sums are divided by the number of runs. On false, levels
// holds only the lines completed before the failure.
bool measureLevels(const Options& options, int seeds, std::vector<LevelBalance>& levels, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string scratch = (fs::temp_directory_path(ec) / "tumbleberry-balance-XXXXXX").string();
    // mkdtemp overwrites the six X in place and creates the directory, so scratch holds the real
    // name only from here on and Cleanup has to copy it afterwards.
    if (!::mkdtemp(scratch.data())) {
        error = "cannot make a directory for the runs";
        return false;
    }
    // Removes the saves on the early return as well as at the end. Sessions live inside the loop,
    // so they are destroyed before this is. The error_code overload reports a failed removal
    // without throwing from the destructor.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } cleanup{scratch};

    levels.clear();
    for (int level = 1; level <= content::kLevelCount; ++level) {
        LevelBalance line;
        line.level = level;
        for (int seed = 1; seed <= seeds; ++seed) {
            // Each run is a session of its own, with its own runtime and so a fresh game state.
            Options run;
            run.headless = true;
            run.scene = "Level" + std::to_string(level);
            run.sceneGiven = true;
            run.autoplay = true;
            run.until = Until::Finish;
            run.seed = unsigned(seed);
            // A folder for each level and seed, such as L3s2/data, so no run starts from the saves
            // of another.
            run.dataDir = scratch + "/L" + std::to_string(level) + "s" + std::to_string(seed) + "/data";
            run.maps = options.maps;
            Session session(std::move(run));
            std::string why;
            std::ostringstream notes;
            if (!session.open(why, notes)) {
                error = "Level" + std::to_string(level) + ", seed " + std::to_string(seed) +
                        ": the run failed: " + why;
                return false;
            }
            session.run();
            session.close();
            const std::string report = session.report();
            ++line.runs;
            // A run that stopped for another reason adds 0 here, yet its points, shots and time
            // still enter the means below.
            line.finished += jsonText(report, "stopped_by") == "finish";
            // Fresh saves: every point the run owns at the end it won, deaths and all.
            line.points += jsonNumber(report, "points");
            line.energy += jsonNumber(report, "energy");
            line.shots += jsonNumber(report, "shots");
            line.deaths += jsonNumber(report, "deaths");
            line.seconds += jsonNumber(report, "real_time");
        }
        for (double* v : {&line.points, &line.energy, &line.shots, &line.deaths, &line.seconds})
            *v /= line.runs;
        levels.push_back(line);
    }
    return true;
}

bool writeBalanceReport(const std::vector<LevelBalance>& levels, int seeds, std::ostream& out) {
    out << "Balance: every level played by the built-in player from fresh saves, seeds 1 to " << seeds
        << " (means)\n\n";
    out << "level  points  energy  shots  deaths  time s  cumulative  finished\n";
    double cumulative = 0;
    bool allFinished = true;
    for (const LevelBalance& l : levels) {
        // Plain means with no multiplier and no purchases taken off, unlike the purse
        // purchaseLevels follows.
        cumulative += l.points;
        allFinished = allFinished && l.finished == l.runs;
        out << pad(std::to_string(l.level), 5) << pad(fixed(l.points, 0), 8) << pad(fixed(l.energy, 0), 8)
            << pad(fixed(l.shots, 1), 7) << pad(fixed(l.deaths, 1), 8) << pad(fixed(l.seconds, 1), 8)
            << pad(fixed(cumulative, 0), 12)
            << pad(std::to_string(l.finished) + "/" + std::to_string(l.runs), 10) << "\n";
    }

    const std::vector<Step> steps = shopSteps();
    out << "\nShop: " << steps.size() << " steps; a step is bought with more points than its price (";
    for (size_t i = 0; i < game::Score::MultiplerPrice.size(); ++i)
        out << (i ? ", " : "") << game::Score::MultiplerPrice[i];
    out << ").\nFirst affordable after level (-: not within the campaign):\n\n";
    out << "step  upgrade       points kept  score multiplier first\n";
    const std::vector<int> plain = purchaseLevels(levels, false), multiplied = purchaseLevels(levels, true);
    for (size_t i = 0; i < steps.size(); ++i) {
        auto when = [](int level) { return level ? "Level" + std::to_string(level) : std::string("-"); };
        const std::string name = std::string(steps[i].upgrade) + " " + std::to_string(steps[i].index + 1);
        // The longest name, "fire rate" with a one-digit level, has 11 characters. One over 12
        // would wrap the unsigned subtraction into a huge length, so widen this column together
        // with the names.
        out << pad(std::to_string(i + 1), 4) << "  " << name << std::string(12 - name.size(), ' ')
            << pad(when(plain[i]), 13) << pad(when(multiplied[i]), 24) << "\n";
    }
    int affordable = 0;
    for (int level : multiplied)
        affordable += level > 0;
    out << "\nAll " << levels.size() << " levels once: " << fixed(cumulative, 0) << " points; " << affordable
        << " of " << steps.size() << " steps bought by the end with the score multiplier first.\n";
    if (!allFinished)
        out << "Not every run reached the end of its level.\n";
    return allFinished;
}

bool writeDailyReport(const game::CalendarDate& first, int days, std::ostream& out) {
    // Loaded once and shared by all dates, as the maps do not depend on the date.
    const std::vector<std::string> shipped = shippedLevelMaps();
    out << "\nDaily levels: " << days << " dates from " << first.text()
        << ", each proven by the built-in player from fresh saves (finished with at least "
        << kDailyEnergyMargin << " energy)\n\n";
    out << "month    days  proven  tries  cells (min-max)  points  energy\n";
    struct Month {
        std::string name;
        int days = 0, proven = 0, tries = 0, shortest = 1 << 30, longest = 0;
        double cells = 0, points = 0, energy = 0;
    };
    std::vector<Month> months;
    int proven = 0;
    std::vector<std::string> unproven;
    for (int i = 0; i < days; ++i) {
        const game::CalendarDate date = game::CalendarDate::fromDays(first.days() + i);
        const DailyLevel daily = proveDailyLevel(date, shipped);
        const std::string name = date.text().substr(0, 7);
        // Dates come in rising order, so comparing with the last row is enough to keep one row a
        // month.
        if (months.empty() || months.back().name != name)
            months.push_back({name});
        Month& m = months.back();
        ++m.days;
        m.proven += daily.proven();
        m.tries += daily.tries;
        m.shortest = std::min(m.shortest, daily.cells);
        m.longest = std::max(m.longest, daily.cells);
        // Dates without a proven map count too: they bring the cells of the shipped map used
        // instead but 0 points and 0 energy, which pulls those two means down.
        m.cells += daily.cells;
        m.points += daily.points;
        m.energy += daily.energy;
        proven += daily.proven();
        if (!daily.proven())
            unproven.push_back(date.text());
    }
    for (const Month& m : months) {
        out << m.name << pad(std::to_string(m.days), 6) << pad(std::to_string(m.proven), 8)
            << pad(std::to_string(m.tries), 7)
            << pad(fixed(m.cells / m.days, 0) + " (" + std::to_string(m.shortest) + "-" +
                       std::to_string(m.longest) + ")",
                   17)
            << pad(fixed(m.points / m.days, 0), 8) << pad(fixed(m.energy / m.days, 0), 8) << "\n";
    }
    out << "\n" << proven << " of " << days << " daily levels proven";
    if (!unproven.empty()) {
        out << "; not proven:";
        for (const std::string& date : unproven)
            out << " " << date;
    }
    out << ".\n";
    return proven == days;
}

int runBalance(const Options& options, std::ostream& out, std::ostream& err) {
    std::vector<LevelBalance> levels;
    std::string error;
    if (!measureLevels(options, kSeeds, levels, error)) {
        err << "tumbleberry: --balance: " << error << "\n";
        return 2;
    }
    const bool levelsFinished = writeBalanceReport(levels, kSeeds, out);
    // A dailyDate that is not empty must already be a date parse accepts, since the result is
    // dereferenced directly.
    const game::CalendarDate first = options.dailyDate.empty()
                                         ? game::CalendarDate(engine::LocalDate::now())
                                         : *game::CalendarDate::parse(options.dailyDate);
    const bool dailyProven = writeDailyReport(first, kDailyReportDays, out);
    return levelsFinished && dailyProven ? 0 : 1;
}

}  // namespace app
