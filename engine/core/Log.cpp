/*
 * Hands each log message to a shared list of sinks, stamped with times from an optional clock. The
 * list and clock sit in one process-wide state behind one mutex, which is held while the sinks
 * write, so entries reach them one at a time and in order of registration. A sink or clock must
 * therefore not call back into the log: the mutex is not recursive.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <utility>

#include "engine/core/Text.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    Log::Clock clock;
};

// Built on first use, so logging during another file's static initialisation already finds it
// constructed.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

bool MemoryLogSink::contains(std::string_view text) const {
    return count(text) > 0;
}

// Counts entries, not occurrences: a message holding the text twice adds one, and an empty text
// matches every entry.
size_t MemoryLogSink::count(std::string_view text) const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

FileLogSink::FileLogSink(const std::string& path, std::string prefix)
    : out_(path, std::ios::out | std::ios::trunc), prefix_(std::move(prefix)) {}

void FileLogSink::write(const LogEntry& entry) {
    // A stream's failure state sticks, so this return keeps the warning below from repeating; a
    // file that never opened is skipped silently.
    if (!out_)
        return;
    char times[64];
    std::snprintf(times, sizeof times, "%.3f %.3f ", entry.realTime, entry.gameTime);
    out_ << times << printable(entry.message) << '\n';  // one entry, one line
    out_.flush();
    // A full disk: told once on stderr (the log itself is what failed), never at every entry.
    if (!out_)
        std::cerr << prefix_ << ": warning: cannot write the log file any more; later entries are lost\n";
}

void StderrLogSink::write(const LogEntry& entry) {
    // Relies on LogLevel being declared from least to most severe.
    if (entry.level < minimum_)
        return;
    std::cerr << prefix_ << ": " << levelName(entry.level) << ": " << printable(entry.message) << '\n';
}

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sinks.empty())
        return;
    LogEntry entry;
    entry.level = level;
    entry.message.assign(message);
    // Without a clock both times stay 0.
    if (s.clock)
        s.clock(entry.realTime, entry.gameTime);
    for (const auto& sink : s.sinks)
        sink->write(entry);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Removes every registration of this sink; an unknown one changes nothing.
    std::erase(s.sinks, sink);
}

void Log::clearSinks() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

void Log::setClock(Clock clock) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

void Log::trade(std::vector<std::shared_ptr<LogSink>>& sinks, Clock& clock) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::swap(s.sinks, sinks);
    std::swap(s.clock, clock);
}

ScopedLogAside::ScopedLogAside() {
    Log::trade(sinks_, clock_);
}

ScopedLogAside::~ScopedLogAside() {
    // The same swap undoes itself; sinks added meanwhile land in sinks_ and are released with it.
    Log::trade(sinks_, clock_);
}

}  // namespace engine
