/*
 * Writes a game session down as a text record and reads one back for replay. On the way out,
 * open() puts the header into the file and write() appends script text while folding it into a
 * running sum, which finish() and snapshot() state in the end line. On the way in, loadReplay()
 * splits the text into lines, reads the header and the end line, then has the input script parsed
 * and its clock, sum and frame count checked. Both directions share the base64 and checksum
 * helpers, so a change to the format has to be made on both sides.
 */
#include "app/Record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "content/Content.h"
#include "engine/core/NumberText.h"
#include "engine/input/InputRecorder.h"

namespace app {

namespace {

// The version is the last character, so loadReplay() can compare the stem alone and tell a record
// of another format from a file that is no record. The two strings must stay alike up to that
// point.
constexpr std::string_view kMagic = "# Tumbleberry Rush record 1";
constexpr std::string_view kMagicStem = "# Tumbleberry Rush record ";
// The place of a character is its 6-bit value: 'A' is 0, 'Q' is 16, '/' is 63. One direction
// indexes this table, the other searches it.
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Collects runs of non-blank characters, so doubled blanks give no empty words and a blank line
// gives none at all. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of the end and is refused, as are a leading '+' and a value too large for
// T. With an unsigned T a minus sign is refused as well.
template <class T>
bool whole(std::string_view text, T& value, int base = 10) {
    if (text.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The last comparison refuses negative times and NaN too, since NaN compares false with 0.
bool real(std::string_view text, double& value) {
    return !text.empty() && engine::parseNumberText(text, value) && value >= 0;
}

// Sixteen digits padded with zeros, plus the closing NUL, make the 17 characters; 255 becomes
// 00000000000000ff.
std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The reasons Session hands to stopNow(), and "running" for a session closed without one. A new
// reason there has to be added here too, or loadReplay() refuses the records that end with it.
bool knownStop(std::string_view reason) {
    for (std::string_view r : {"seconds", "finish", "dead", "scene", "quit", "window", "limit", "running"})
        if (r == reason)
            return true;
    return false;
}

// A blob as "SIZE BASE64" ("0 -" never appears: empty files say so in words).
std::string blob(const std::string& bytes) {
    return std::to_string(bytes.size()) + " " + toBase64(bytes);
}

}  // namespace

// Built at the first call and then shared. Session::startRecording() saves these names and
// loadReplay() accepts no others, so dropping one here makes records that hold it unreadable.
const std::vector<std::string>& recordedDataFiles() {
    static const std::vector<std::string> names{"score.xml", "levels.jv", "texture.jv"};
    return names;
}

// The hash of one piece is the start for the next, so a text summed in pieces gives the same
// result as in one go. RecordWriter does the first, loadReplay() the second. Bytes are taken as
// unsigned, because a negative char would be sign-extended and change the high bits too.
uint64_t checksum(std::string_view bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes. The single byte "A" is
// 0x41, so v is 0x410000 with indexes 16, 16, 0, 0; the last two stand for bytes that do not exist
// and become '=', giving "QQ==".
std::string toBase64(std::string_view bytes) {
    std::string out;
    // Each started group of three takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1)
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2)
            v |= uint32_t(uint8_t(bytes[i + 2]));
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
        out += n > 2 ? kBase64[v & 63] : '=';
    }
    return out;
}

// Undoes toBase64() in groups of four characters; an empty text gives an empty string. Nothing is
// skipped, so a blank or a line break inside the text makes it invalid.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding only at the very end, and at most two.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                // Padding still shifts, so the real bits land where the bytes are taken out:
                // "QQ==" stands at 0x410 after two characters and at 0x410000 after the padding,
                // whose top byte is 0x41, "A".
                ++pad;
                v <<= 6;
                continue;
            }
            if (pad > 0)
                return std::nullopt;
            // An '=' too early in its group, or in a group before the last, gets as far as this
            // search and is refused because the table does not hold it.
            const char* at = std::char_traits<char>::find(kBase64, 64, c);
            if (!at || c == '\0')
                return std::nullopt;
            v = (v << 6) | uint32_t(at - kBase64);
        }
        // One '=' drops the third byte of the group, two drop the second as well.
        out += char((v >> 16) & 0xff);
        if (pad < 2)
            out += char((v >> 8) & 0xff);
        if (pad < 1)
            out += char(v & 0xff);
    }
    return out;
}

// --- writing ---------------------------------------------------------------------------------------------

bool RecordWriter::open(const std::string& path, const RecordHeader& header, std::string& error) {
    path_ = path;
    // Binary, so the bytes on disk are the ones summed; translated line ends would break the
    // checksum.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "--record " + path + ": cannot write the file";
        return false;
    }
    // The header goes out through write() in one piece, so the sum covers the file from its first
    // byte. Neither check_ nor failed_ is reset here: each record needs a writer of its own.
    std::string text(kMagic);
    text += "\n# seed " + std::to_string(header.seed) + "\n";
    text +=
        "# screen " + std::to_string(header.screenWidth) + "x" + std::to_string(header.screenHeight) + "\n";
    text += std::string("# device ") + (header.television ? "television" : "phone") + "\n";
    text += "# scene " + header.scene + "\n";
    for (const auto& [level, map] : header.maps)
        text += "# map " + std::to_string(level) + " " + blob(map) + "\n";
    // Missing and empty are kept apart because a replay creates the second file and not the first.
    // An empty base64 word would also vanish when the line is split into words.
    for (const RecordedFile& file : header.files) {
        text += "# file " + file.name + " ";
        if (!file.contents)
            text += "missing";
        else if (file.contents->empty())
            text += "empty";
        else
            text += blob(*file.contents);
        text += "\n";
    }
    write(text);
    return !failed_;
}

// Does nothing before open() or after finish(). An error stays in failed_, so one lost piece makes
// finish() return false.
void RecordWriter::write(std::string_view text) {
    if (!out_.is_open())
        return;
    check_ = checksum(text, check_);
    out_.write(text.data(), std::streamsize(text.size()));
    failed_ = failed_ || !out_;
}

std::string RecordWriter::endLine(const std::string& stopReason, long frames, double endTime) const {
    // Past the checksum: the end line is what it covers, not part of it.
    return "# end " + stopReason + " " + std::to_string(frames) + " frames at " +
           engine::InputRecorder::number(endTime) + " check " + hex(check_) + "\n";
}

// Flushes what is still buffered, reads the file back through a second stream and adds the end
// line to the returned text alone. File and check_ stay as they are, so the recording goes on and
// a later end line is still right.
std::string RecordWriter::snapshot(const std::string& stopReason, long frames, double endTime) {
    if (!out_.is_open() || failed_)
        return {};
    out_.flush();
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return {};
    return text.str() + endLine(stopReason, frames, endTime);
}

// The end line goes straight to the stream, since the sum does not cover it. The stream is closed
// before its state is looked at, because the last buffered bytes may fail only then. A second call
// returns false.
bool RecordWriter::finish(const std::string& stopReason, long frames, double endTime) {
    if (!out_.is_open())
        return false;
    const std::string end = endLine(stopReason, frames, endTime);
    out_.write(end.data(), std::streamsize(end.size()));
    out_.close();
    return !failed_ && !out_.fail();
}

// --- reading ---------------------------------------------------------------------------------------------

std::optional<Replay> loadReplay(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the record";
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    int lineNumber = 0;
    auto fail = [&](int line, const std::string& problem) {
        error = path + ":" + std::to_string(line) + ": " + problem;
        return std::nullopt;
    };

    // Lines with where each starts, for the checksum.
    struct Line {
        std::string_view text;
        size_t offset;
    };
    std::vector<Line> lines;
    // The last line counts with or without its newline. A closing '\r' is cut from the view only;
    // offsets are those of the raw text, which is what the checksum runs over.
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back({line, pos});
        pos = end + 1;
    }
    if (lines.empty() || lines[0].text != kMagic) {
        if (!lines.empty() && lines[0].text.substr(0, kMagicStem.size()) == kMagicStem)
            return fail(1, "a record of format " + std::string(lines[0].text.substr(kMagicStem.size())) +
                               "; this game reads format 1");
        return fail(1, "not a Tumbleberry Rush record (a record starts with '" + std::string(kMagic) + "')");
    }

    Replay replay;
    RecordHeader& h = replay.header;
    bool seen[4] = {false, false, false, false};  // seed, screen, device, scene
    size_t i = 1;
    for (; i < lines.size(); ++i) {
        lineNumber = int(i) + 1;
        const std::string_view line = lines[i].text;
        // The header ends at the first line that is not a "# " comment, normally the first frame,
        // or at the end line when no frame was recorded.
        if (line.substr(0, 2) != "# ")
            break;
        const std::vector<std::string_view> w = words(line.substr(2));
        if (w.empty())
            continue;
        if (w[0] == "end")
            break;
        const std::string_view key = w[0];
        if (key == "seed") {
            if (w.size() != 2 || !whole(w[1], h.seed))
                return fail(lineNumber, "the seed is not a whole number");
            seen[0] = true;
        } else if (key == "screen") {
            // For "1280x720" x is 4 and the halves are "1280" and "720". With a wrong word count x
            // is npos, and the test below gives up before it touches w[1].
            const size_t x = w.size() == 2 ? w[1].find('x') : std::string_view::npos;
            if (x == std::string_view::npos || !whole(w[1].substr(0, x), h.screenWidth) ||
                !whole(w[1].substr(x + 1), h.screenHeight) || h.screenWidth < 1 || h.screenHeight < 1 ||
                h.screenWidth > 16384 || h.screenHeight > 16384)
                return fail(lineNumber, "the screen is not WIDTHxHEIGHT in pixels");
            seen[1] = true;
        } else if (key == "device") {
            if (w.size() != 2 || (w[1] != "phone" && w[1] != "television"))
                return fail(lineNumber, "the device is neither phone nor television");
            h.television = w[1] == "television";
            seen[2] = true;
        } else if (key == "scene") {
            if (w.size() != 2)
                return fail(lineNumber, "the first scene is missing");
            h.scene = std::string(w[1]);
            seen[3] = true;
        } else if (key == "map" || key == "file") {
            const bool map = key == "map";
            if (w.size() < 3)
                return fail(lineNumber, std::string("the ") + (map ? "map" : "file") + " line is short");
            // Stays unset for a missing file. The decoded size is compared with the stated one, so
            // a blob cut to a length that is still valid base64 is caught here, with its line.
            std::optional<std::string> contents;
            size_t size = 0;
            if (!map && w.size() == 3 && w[2] == "missing") {
            } else if (!map && w.size() == 3 && w[2] == "empty") {
                contents = std::string();
            } else if (w.size() == 4 && whole(w[2], size)) {
                contents = fromBase64(w[3]);
                if (!contents || contents->size() != size)
                    return fail(lineNumber, "the contents are damaged (not the " + std::to_string(size) +
                                                " bytes of base64 the line says)");
            } else {
                return fail(lineNumber, std::string("expected ") +
                                            (map ? "SIZE BASE64" : "missing, empty or SIZE BASE64") +
                                            " after the name");
            }
            if (map) {
                int level = 0;
                if (!whole(w[1], level) || level < 1 || level > content::kLevelCount)
                    return fail(lineNumber, "there is no level " + std::string(w[1]));
                // A map has contents by now, because "missing" and "empty" are accepted for files
                // only.
                h.maps[level] = std::move(*contents);
            } else {
                // Only the game's own file names: a record must never write outside its directory.
                bool known = false;
                for (const std::string& name : recordedDataFiles())
                    known = known || name == w[1];
                if (!known)
                    return fail(lineNumber,
                                "'" + std::string(w[1]) + "' is not one of the game's data files");
                h.files.push_back({std::string(w[1]), std::move(contents)});
            }
        } else {
            return fail(lineNumber, "unknown record line '" + std::string(key) + "'");
        }
    }
    const char* names[4] = {"seed", "screen", "device", "scene"};
    for (int k = 0; k < 4; ++k)
        if (!seen[k])
            return fail(int(i) + 1, std::string("the record has no '# ") + names[k] + "' line before it");

    // The end line: the last one that is not blank.
    size_t last = lines.size();
    // Blank lines after the end line are passed over; any other text there counts as a missing end
    // line.
    while (last > 0 && words(lines[last - 1].text).empty())
        --last;
    if (last == 0 || lines[last - 1].text.substr(0, 6) != "# end ")
        return fail(int(last), "the record stops without its end line: it was cut short");
    const int endLine = int(last);
    {
        const std::vector<std::string_view> w = words(lines[last - 1].text.substr(2));
        // The eight words are, for example, "end finish 120 frames at 2.5 check" and the sum in
        // hex.
        long frames = 0;
        uint64_t check = 0;
        if (w.size() != 8 || !knownStop(w[1]) || !whole(w[2], frames) || w[3] != "frames" || w[4] != "at" ||
            !real(w[5], replay.endTime) || w[6] != "check" || !whole(w[7], check, 16))
            return fail(endLine, "the end line is not 'end REASON FRAMES frames at TIME check HEX'");
        replay.stopReason = std::string(w[1]);

        // A line that does not read names itself; damage that still reads is caught by the sum.
        std::optional<engine::InputScript> script = engine::InputScript::parse(text, path, error);
        if (!script)
            return std::nullopt;
        // The events are in time order once sorted; a record written frame by frame already is, so a
        // line that had to move belongs to no frame of its own.
        const auto& events = script->events();
        // Read in the file's order: a record is written frame by frame, so its clock never goes back.
        std::vector<const engine::InputScript::Event*> written;
        // The pointers reach into the script's own events, so the script must not be moved before
        // these checks are over.
        for (const auto& e : events)
            written.push_back(&e);
        std::sort(written.begin(), written.end(), [](auto* a, auto* b) { return a->line < b->line; });
        for (size_t k = 1; k < written.size(); ++k)
            if (written[k]->time < written[k - 1]->time)
                return fail(written[k]->line,
                            "the clock goes back from line " + std::to_string(written[k - 1]->line));
        int framesSeen = 0;
        for (const engine::InputScript::Event& e : events) {
            const bool frame = std::holds_alternative<engine::InputScript::FrameEvent>(e.action);
            if (!frame && framesSeen == 0)
                return fail(e.line, "an event before the first frame line");
            framesSeen += frame ? 1 : 0;
        }
        // The sum stops just before the end line, covering the bytes RecordWriter had summed when
        // it wrote that line.
        if (checksum(std::string_view(text).substr(0, lines[last - 1].offset)) != check)
            return fail(endLine, "the checksum does not match: the record was changed or damaged");
        if (framesSeen != frames)
            return fail(endLine, "the end line counts " + std::to_string(frames) +
                                     " frames, the record holds " + std::to_string(framesSeen));
        // Taken before the script is moved from on the next line.
        replay.frames = script->frameTimings();
        replay.script = std::move(*script);
    }
    return replay;
}

}  // namespace app
