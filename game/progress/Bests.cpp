/*
 * Keeps the highest-scoring run of each level, and of one daily date, in memory and moves them to
 * and from a small text file. `load` reads the file and hands it to `parse`, which accepts the
 * whole text or nothing, so one bad line discards every record. The `offer` methods change only
 * the object in memory; a caller must call `save` afterwards for a new best to last. What `text`
 * writes, `parse` reads back, so the two must change together.
 */
#include "game/progress/Bests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/NumberText.h"
#include "engine/platform/Storage.h"
#include "game/daily/CalendarDate.h"
#include "game/progress/Parse.h"

namespace game {

namespace {

// Longer than any run of a level; a time past it is a damaged line, not a run.
constexpr double kMostSeconds = 1e6;

// Splits at runs of spaces, tabs and carriage returns, so a file with Windows line ends reads the
// same. The words are views into the caller's text and must not outlive it.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

Bests Bests::load(engine::Storage* storage) {
    const std::optional<std::string> text = storage ? storage->load(kFile) : std::nullopt;
    if (!text)
        return {};
    std::string why;
    std::optional<Bests> bests = parse(*text, why);
    if (!bests) {
        // Moved aside before the empty bests are returned, so that the next save does not write
        // over the unreadable file.
        storage->moveAside(kFile, why);
        return {};
    }
    return *bests;
}

bool Bests::save(engine::Storage* storage) const {
    return storage && storage->writable() && storage->save(kFile, text());
}

std::optional<Bests::Best> Bests::of(int level) const {
    const auto it = bests_.find(level);
    return it == bests_.end() ? std::nullopt : std::optional<Best>(it->second);
}

bool Bests::offer(int level, int points, double seconds) {
    const auto it = bests_.find(level);
    // A tie keeps the earlier run, even when the new one was faster: time is stored but never
    // compared.
    if (it != bests_.end() && points <= it->second.points)
        return false;
    bests_[level] = {points, seconds};
    return true;
}

std::optional<Bests::Best> Bests::ofDaily(const std::string& date) const {
    return !dailyDate_.empty() && dailyDate_ == date ? std::optional<Best>(daily_) : std::nullopt;
}

// Points are compared only within the same date. Any other date replaces the stored best outright,
// so 10 points today displace 900 from yesterday.
bool Bests::offerDaily(const std::string& date, int points, double seconds) {
    if (dailyDate_ == date && points <= daily_.points)
        return false;
    dailyDate_ = date;
    daily_ = {points, seconds};
    return true;
}

std::string Bests::text() const {
    std::string out;
    for (const auto& [level, best] : bests_) {
        char line[80];
        std::snprintf(line, sizeof line, "%d %d %.2f\n", level, best.points, best.seconds);
        out += line;
    }
    if (!dailyDate_.empty()) {
        char line[96];
        std::snprintf(line, sizeof line, "daily %s %d %.2f\n", dailyDate_.c_str(), daily_.points,
                      daily_.seconds);
        out += line;
    }
    return out;
}

std::optional<Bests> Bests::parse(std::string_view text, std::string& why) {
    Bests bests;
    int lineNumber = 0;
    size_t at = 0;
    // With `<=`, the empty piece after a final newline is visited too; it has no words and is
    // skipped, as blank lines are. An empty text therefore gives empty bests, not an error.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty())
            continue;
        // A line starting with "daily" but without exactly four words is treated as a level line
        // and fails there, because "daily" is no number.
        const bool daily = words.size() == 4 && words[0] == "daily";
        if (daily) {
            if (!bests.dailyDate_.empty() || !CalendarDate::parse(words[1])) {
                why = "line " + std::to_string(lineNumber) + " is not daily YYYY-MM-DD POINTS SECONDS";
                return std::nullopt;
            }
        }
        int level = 0, points = 0;
        double seconds = 0;
        // Index of the points word: a daily line has the date before it, a level line just the
        // level. The word count is checked first, so the later indexing stays in range.
        const size_t at = daily ? 2 : 1;
        if (words.size() != at + 2 || (!daily && !parseInt32(words[0], level)) ||
            !parseInt32(words[at], points) || !engine::parseNumberText(words[at + 1], seconds) ||
            !std::isfinite(seconds) || seconds < 0 || seconds > kMostSeconds || (!daily && level < 1) ||
            points < 0) {
            why = "line " + std::to_string(lineNumber) + " is not LEVEL POINTS SECONDS";
            return std::nullopt;
        }
        if (daily) {
            bests.dailyDate_ = std::string(words[1]);
            bests.daily_ = {points, seconds};
            continue;
        }
        if (bests.bests_.count(level)) {
            why = "line " + std::to_string(lineNumber) + ": level " + std::to_string(level) + " twice";
            return std::nullopt;
        }
        bests.bests_[level] = {points, seconds};
    }
    return bests;
}

std::string minutesAndSeconds(double seconds) {
    // Rounded to whole seconds before the split, so 59.6 becomes 60 and shows as "1:00", never
    // "0:60". Negative times show as "0:00".
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace game
