// A record as --replay reads it. A refusal is one line naming the record and a line of it; reading
// takes memory in proportion to the record, never to a size a line claims; and a record that is
// accepted plays again to the session that wrote it: the same record written again byte for byte,
// the same stop, frames and clock, and the very report the recording session gave when one is kept
// beside the seeds (fuzz/record-reports/<check>.json, made by fuzz/make-record-seeds.sh).

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/Record.h"
#include "app/Session.h"
#include "fuzz/Oracle.h"

namespace {

// The heap the reader holds at its most for one record, seen through the sanitizer's hooks on every
// allocation and release while `counting` is set.
bool counting = false;
size_t live = 0, peak = 0;

void onAllocate(const volatile void*, size_t size) {
    if (!counting)
        return;
    live += size;
    peak = std::max(peak, live);
}

void onRelease(const volatile void* p) {
    if (!counting)
        return;
    const size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(p));
    live -= std::min(live, size);
}

// What one byte of a record may cost the reader at its most: an hour of real play takes 3.5 (31 MB
// for 9 MB), the densest records (ten-byte frame lines) about 11.
constexpr size_t kBytesPerByte = 32;
constexpr size_t kFixedBytes = 256 * 1024;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string field(const std::string& json, const std::string& key) {
    const std::string tag = "\"" + key + "\": ";
    const size_t at = json.find(tag);
    if (at == std::string::npos)
        return {};
    const size_t from = at + tag.size();
    return json.substr(from, json.find_first_of(",\n", from) - from);
}

// The report without the data directory, which a replay keeps apart from the recording session's.
std::string withoutDataDir(std::string report) {
    const size_t at = report.find("\"data_dir\"");
    if (at != std::string::npos)
        report.erase(at, report.find('\n', at) - at);
    return report;
}

// The record's first line names its format; one of an older format is written again in the newest.
bool newestFormat(const std::string& text) {
    const std::string_view newest = "# Tumbleberry Rush record 3\n";
    return text.compare(0, newest.size(), newest) == 0;
}

std::string replayAgain(const std::string& text, const app::Replay& replay) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "tb-fuzz-record-XXXXXX").string();
    fuzz::require(::mkdtemp(folder.data()) != nullptr, "a folder for the replay");
    const fs::path dir = folder;
    std::ofstream(dir / "given.rec", std::ios::binary) << text;
    std::string report;
    {
        app::Options options;
        options.headless = true;
        options.replayPath = (dir / "given.rec").string();
        options.recordPath = (dir / "again.rec").string();
        options.dataDir = (dir / "data").string();
        app::Session session(options);
        std::string error;
        std::ostringstream notes;
        fuzz::require(session.open(error, notes), "an accepted record opens", error);
        session.run();
        session.close();
        fuzz::require(session.recordWritten(), "the record is written again");
        report = session.report();
    }
    const std::string again = readText(dir / "again.rec");
    if (newestFormat(text)) {
        fuzz::require(again == text, "the replay writes the same record again");
    } else {
        // What an older record becomes must hold as a record of today's: it plays the same game.
        fuzz::require(newestFormat(again), "an older record is written again in the newest format", again);
        std::string error;
        const std::optional<app::Replay> newer = app::parseReplay(again, "again.rec", error);
        fuzz::require(newer.has_value(), "the record written again is read", error);
        fuzz::require(withoutDataDir(replayAgain(again, *newer)) == withoutDataDir(report),
                      "the record written again plays to the same report");
    }
    fuzz::require(field(report, "stopped_by") == "\"" + replay.stopReason + "\"",
                  "it stops as the record did", report);
    fuzz::require(field(report, "frames") == std::to_string(replay.frames.size()), "it plays every frame",
                  report);
    const std::string check = text.substr(text.rfind(" check ") + 7, 16);
    const fs::path kept = fs::path(TB_SOURCE_DIR) / "fuzz" / "record-reports" / (check + ".json");
    if (fs::exists(kept))
        fuzz::require(withoutDataDir(report) == withoutDataDir(readText(kept)),
                      "it gives the recording session's report (a game changed on purpose needs new seeds: "
                      "fuzz/make-record-seeds.sh)",
                      report);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(onAllocate, onRelease) != 0;
    (void)hooked;
    std::string error;
    live = peak = 0;
    counting = true;
    std::optional<app::Replay> replay = app::parseReplay(text, "fuzz.rec", error);
    counting = false;
    fuzz::require(peak <= kBytesPerByte * size + kFixedBytes, "memory in proportion to the record",
                  std::to_string(peak) + " bytes for " + std::to_string(size));
    if (!replay) {
        fuzz::require(fuzz::oneLine(error), "a refusal is one line", error);
        fuzz::require(error.rfind("fuzz.rec:", 0) == 0, "a refusal names the record", error);
        const int line = std::atoi(error.c_str() + 9);
        fuzz::require(line >= 1 && line <= lines, "a refusal names a line of the record", error);
        return 0;
    }
    replayAgain(text, *replay);
    return 0;
}
