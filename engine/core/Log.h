#pragma once

// The platform log. One process-wide log, as the platform of a phone offers one: every module and
// every behaviour writes to it, sinks decide where the lines go. Each entry carries the real and
// game time of the runtime that was current when it was written.

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    double realTime = 0;
    double gameTime = 0;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

// Keeps every entry in memory; tests read it.
class MemoryLogSink final : public LogSink {
public:
    void write(const LogEntry& entry) override { entries_.push_back(entry); }
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

// One entry a line: "<real s> <game s> <message>".
class FileLogSink final : public LogSink {
public:
    // `prefix` starts the one line on stderr that says the file cannot be written any more: the
    // application's name for itself, as StderrLogSink's.
    FileLogSink(const std::string& path, std::string prefix);
    bool isOpen() const { return out_.is_open(); }
    void write(const LogEntry& entry) override;

private:
    std::ofstream out_;
    std::string prefix_;
};

// Writes warnings and errors to stderr so a player running from a terminal sees what went wrong.
class StderrLogSink final : public LogSink {
public:
    // Each line starts with `prefix`, the program's name as the player typed it.
    explicit StderrLogSink(std::string prefix, LogLevel minimum = LogLevel::Warning)
        : prefix_(std::move(prefix)), minimum_(minimum) {}
    void write(const LogEntry& entry) override;

private:
    std::string prefix_;
    LogLevel minimum_;
};

class Log {
public:
    using Clock = std::function<void(double& realTime, double& gameTime)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
    // The runtime installs a clock so entries carry its times; cleared when it goes away.
    static void setClock(Clock clock);
    // Swaps the sinks and the clock with the given ones (ScopedLogAside).
    static void trade(std::vector<std::shared_ptr<LogSink>>& sinks, Clock& clock);
};

// Sets the log's sinks and clock aside while it lives and puts them back as it goes: work that plays
// sessions of its own while one runs (the daily level's proof) keeps their lines out of the running
// session's log, and their runtimes, which set the clock and clear it, leave that session's clock
// as it was. What is written meanwhile goes to the sinks added meanwhile.
class ScopedLogAside {
public:
    ScopedLogAside();
    ~ScopedLogAside();
    ScopedLogAside(const ScopedLogAside&) = delete;
    ScopedLogAside& operator=(const ScopedLogAside&) = delete;

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
    Log::Clock clock_;
};

// Adds a sink for the lifetime of the object; tests use it to read what was logged.
class ScopedLogCapture {
public:
    ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::addSink(sink_); }
    ~ScopedLogCapture() { Log::removeSink(sink_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& sink() { return *sink_; }
    bool contains(std::string_view text) const { return sink_->contains(text); }
    size_t count(std::string_view text) const { return sink_->count(text); }

private:
    std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace engine
