#pragma once

// The best run of each level: the most points a finish of it ever brought, and how long that run
// took. Kept in "bests.jv" beside the saves, one level a line: "LEVEL POINTS SECONDS" (seconds with
// two decimals), and the latest daily level's as "daily YYYY-MM-DD POINTS SECONDS" (a new day's
// best replaces the day before's). A file that does not read is moved aside by the storage, with one line,
// and the bests start afresh.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Storage;
}

namespace game {

class Bests {
public:
    static constexpr const char* kFile = "bests.jv";

    struct Best {
        int points = 0;
        double seconds = 0;  // game time from the countdown's end to the finish
        bool operator==(const Best&) const = default;
    };

    static Bests load(engine::Storage* storage);
    // Writes every best through the storage; false when it was not saved.
    bool save(engine::Storage* storage) const;

    std::optional<Best> of(int level) const;
    // A finish of `level`: true, and kept, when it brought more points than any before it (the
    // first finish of a level always does).
    bool offer(int level, int points, double seconds);
    // The same for the daily level of `date` ("YYYY-MM-DD"); only the latest date's best is kept.
    std::optional<Best> ofDaily(const std::string& date) const;
    bool offerDaily(const std::string& date, int points, double seconds);

    std::string text() const;
    // None, with the first problem in `why`, when the text is not a bests file.
    static std::optional<Bests> parse(std::string_view text, std::string& why);

private:
    std::map<int, Best> bests_;
    std::string dailyDate_;  // empty: no daily best
    Best daily_;
};

// "1:05" for 65 seconds: how the level select shows a run's time.
std::string minutesAndSeconds(double seconds);

}  // namespace game
