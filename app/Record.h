#pragma once

// A record of a session (--record FILE) and its replay (--replay FILE). The file is an input script
// (engine/input/InputScript.h) whose comment lines carry what else the replay needs, so it also
// plays as an ordinary --input script:
//
//   # Tumbleberry Rush record 3            first line: what the file is, and the format's version
//   # seed 1                               the seed of every random choice
//   # screen 1280x720                      the screen at the first frame, in pixels
//   # device phone|television              the device profile
//   # scene Menu                           the first scene
//   # map N SIZE BASE64                    level N's map text as the session played it (each level)
//   # date YYYY-MM-DD                      the device's date at the start, when the session offered
//                                          the daily level
//   # file NAME missing|empty|SIZE BASE64  a data file as it was before the first frame
//   T frame S                              a frame at clock T lasting S real seconds; then what was
//   T key down Right ...                   fed in that frame (keys, pads, axes, touches, pointer),
//   T date YYYY-MM-DD                      and a date the game read that was not the last one
//   # daily DATE GROUP SIZE BASE64         a daily level as the session made it, when it did (the
//                                          first time the player opened it on DATE): its looks, map
//   # end REASON FRAMES frames at T check HEX   why and when the session stopped, the number of
//                                          frame lines, and a checksum of every byte before " check"
//
// Each header line comes once, before the first frame; a daily line once a date, anywhere before the
// end line. Every number is written in its shortest form, and a reader refuses any other spelling.
// The end line is the last line. Format 2, whose one daily line (GROUP SIZE BASE64, in the header)
// was made as the session started, is read too: its level serves every date and keeps no best.
// Format 1, whose sum left the end line out, was never released and is not read.
//
// A replay runs headless, frame for frame with the recorded durations, from the recorded data
// files in a directory of its own, and stops where the session stopped, with its reason.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"

namespace app {

// FNV-1a over the bytes, continuing from `hash` (start with kCheckStart).
inline constexpr uint64_t kCheckStart = 0xcbf29ce484222325ull;
uint64_t checksum(std::string_view bytes, uint64_t hash = kCheckStart);

struct RecordedFile {
    std::string name;
    std::optional<std::string> contents;  // none: the file did not exist
};

// A daily level as a session made it.
struct RecordedDaily {
    std::string date;  // "YYYY-MM-DD"; empty: a format 2 record's, for any date
    int group = 0;
    std::string map;
};

// "# daily DATE GROUP SIZE BASE64", the line of a daily level the session made, with its line end.
std::string dailyLine(const RecordedDaily& daily);

struct RecordHeader {
    unsigned seed = 1;
    int screenWidth = 0, screenHeight = 0;
    bool television = false;
    std::string scene;
    std::map<int, std::string> maps;
    // The device's date at the start, when the session offered the daily level; empty: it did not
    // (or the record is of format 2, which says it by its daily line).
    std::string date;
    std::vector<RecordedFile> files;
    // Read from a record, never written with the header: every daily level the session made.
    std::vector<RecordedDaily> dailies;

    bool offersDaily() const { return !date.empty() || !dailies.empty(); }
};

// Writes a record as the session goes, so a long session never sits in memory.
class RecordWriter {
public:
    // False, with the reason, when the file cannot be made.
    bool open(const std::string& path, const RecordHeader& header, std::string& error);
    void write(std::string_view text);
    // The end line; false when the file could not be written whole.
    bool finish(const std::string& stopReason, long frames, double endTime);
    // The whole record as it would be if the session stopped now, for a front end that never ends
    // its session (the browser's download); the file goes on. "" when nothing can be read back.
    std::string snapshot(const std::string& stopReason, long frames, double endTime);
    bool isOpen() const { return out_.is_open(); }

private:
    std::string endLine(const std::string& stopReason, long frames, double endTime) const;

    std::string path_;
    std::ofstream out_;
    uint64_t check_ = kCheckStart;
    bool failed_ = false;
};

struct Replay {
    RecordHeader header;
    engine::InputScript script;
    std::vector<engine::InputScript::FrameTiming> frames;
    std::string stopReason;
    double endTime = 0;
};

// The largest record read. An hour of play at 60 frames a second records about 9 MB, at 240 about
// 40 MB; reading one takes about six times its size in memory.
inline constexpr size_t kRecordLimit = size_t(64) << 20;

// Reads and checks a whole record. A file that is not a record, or one damaged or cut short, is
// refused: `error` names the file, the line and what is wrong with it. Only a regular file of at
// most kRecordLimit bytes is read.
std::optional<Replay> loadReplay(const std::string& path, std::string& error);
// The same for a record's text; `name` stands for the file in `error`.
std::optional<Replay> parseReplay(std::string_view text, const std::string& name, std::string& error);

// The data files the game keeps; a record carries these and only these.
const std::vector<std::string>& recordedDataFiles();

std::string toBase64(std::string_view bytes);
// None when `text` is not base64.
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace app
