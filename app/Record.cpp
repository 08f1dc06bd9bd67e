/*
 * Writes a play session down as text and reads such a text back for a replay. Lines starting with
 * "# " carry what the session started from and the daily levels it made, input script lines carry
 * the frames and events, and one end line closes the record with the stop reason, frame count, end
 * time and checksum. The writer adds each piece to a running sum as it goes out. The reader takes
 * the whole text through a fixed chain of steps and reports the first problem with its line.
 * Spellings are checked strictly, so a change to what is written needs the same change in the
 * reader.
 */
#include "app/Record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "content/Content.h"
#include "engine/core/NumberText.h"
#include "engine/core/Text.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/Storage.h"

namespace app {

namespace {

// The whole first line of a new record. The number at its end is the format, and checkFormat cuts
// it out for its message by skipping kMagicStem, so both must begin with the same text.
constexpr std::string_view kMagic = "# Tumbleberry Rush record 3";
// Still read: its one daily level was made as the session started.
constexpr std::string_view kMagicFormat2 = "# Tumbleberry Rush record 2";
constexpr std::string_view kMagicStem = "# Tumbleberry Rush record ";
// A character's position here is the six-bit value it stands for; encoding indexes the table and
// decoding searches it.
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Splits at runs of blanks, tabs and carriage returns, so no word is ever empty. The words are
// views into the line: they live only as long as the record's text, and readEnd relies on their
// addresses to find a place in it.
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

// The number must fill the text and fit T, so a value too large for the field is refused, not cut
// down. Base 16 takes no "0x" prefix.
template <class T>
bool whole(std::string_view text, T& value, int base = 10) {
    if (text.empty())
        return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Sixteen digits with leading zeros and the closing null make the 17 characters. The fixed width
// matters to the reader, which compares the check with this exact spelling.
std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// An end line with any other reason makes the record unreadable, so a new stop reason has to be
// added here before records can carry it.
bool knownStop(std::string_view reason) {
    for (std::string_view r : {"seconds", "finish", "dead", "scene", "quit", "window", "limit", "running"})
        if (r == reason)
            return true;
    return false;
}

// A blob as "SIZE BASE64" ("0 -" never appears: empty files say so in words).
std::string blob(const std::string& bytes) {
    // The size is that of the raw bytes, not of the base64: "abc" becomes "3 YWJj". The reader
    // decodes first and then compares lengths.
    return std::to_string(bytes.size()) + " " + toBase64(bytes);
}

}  // namespace

// The line as readDailies takes it apart, DATE GROUP SIZE BASE64 after the key. It brings its own
// line feed, so it can be written between two frames as it is.
std::string dailyLine(const RecordedDaily& daily) {
    return "# daily " + daily.date + " " + std::to_string(daily.group) + " " + blob(daily.map) + "\n";
}

// Built at the first call and kept for the whole run, so the reference stays valid. The reader
// accepts "# file" lines for these names only.
const std::vector<std::string>& recordedDataFiles() {
    static const std::vector<std::string> names{"score.xml", "levels.jv", "texture.jv"};
    return names;
}

// This is the FNV-1a step: xor a byte in, then multiply by the 64-bit prime, letting it overflow.
// Passing the sum of one piece as the start for the next gives the same result as one call over
// both, which lets the writer sum as it goes and the reader sum in one pass. The bytes are taken
// as unsigned char, so values above 127 do not extend their sign.
uint64_t checksum(std::string_view bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string toBase64(std::string_view bytes) {
    std::string out;
    // Four characters for every started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // The cast to uint8_t comes first; a negative char widened directly would set all the
        // higher bits.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1)
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2)
            v |= uint32_t(uint8_t(bytes[i + 2]));
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        // Missing bytes show as '='. The single byte "a" (0x61) gives v = 0x610000, whose first
        // two six-bit values are 24 and 16, so the text is "YQ==".
        out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
        out += n > 2 ? kBase64[v & 63] : '=';
    }
    return out;
}

// Decodes strictly: a length that is no multiple of four, a foreign character or misplaced padding
// gives nullopt, and line breaks or blanks count as foreign. An empty text decodes to an empty
// string, which is not a failure.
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
                ++pad;
                // Padding still shifts in six zero bits, so the first byte sits at bit 16 whatever
                // the padding.
                v <<= 6;
                continue;
            }
            // A character after padding, as in "YQ=a".
            if (pad > 0)
                return std::nullopt;
            const char* at = std::char_traits<char>::find(kBase64, 64, c);
            if (!at || c == '\0')
                return std::nullopt;
            v = (v << 6) | uint32_t(at - kBase64);
        }
        out += char((v >> 16) & 0xff);
        // Two '=' leave one real byte in the group and one '=' leaves two; the rest are the zeros
        // shifted in above.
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
    // Binary mode keeps each line feed a single byte on every platform, so the file holds exactly
    // the bytes that were summed. An existing file is emptied.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "--record " + path + ": cannot write the file";
        return false;
    }
    std::string text(kMagic);
    text += "\n# seed " + std::to_string(header.seed) + "\n";
    text +=
        "# screen " + std::to_string(header.screenWidth) + "x" + std::to_string(header.screenHeight) + "\n";
    text += std::string("# device ") + (header.television ? "television" : "phone") + "\n";
    text += "# scene " + header.scene + "\n";
    for (const auto& [level, map] : header.maps)
        text += "# map " + std::to_string(level) + " " + blob(map) + "\n";
    // The reader refuses daily levels in a record without this line, so it has to be here whenever
    // dailyLine may be written later.
    if (!header.date.empty())
        text += "# date " + header.date + "\n";
    for (const RecordedFile& file : header.files) {
        text += "# file " + file.name + " ";
        // An empty file needs a word of its own, because its base64 would be no word at all and
        // the reader would find the line short.
        if (!file.contents)
            text += "missing";
        else if (file.contents->empty())
            text += "empty";
        else
            text += blob(*file.contents);
        text += "\n";
    }
    // The header goes out through write, so the checksum covers it from the first byte.
    write(text);
    return !failed_;
}

// Everything between the header and the end line must pass through here, or the sum would not
// match the file. Without an open record it does nothing.
void RecordWriter::write(std::string_view text) {
    if (!out_.is_open())
        return;
    check_ = checksum(text, check_);
    out_.write(text.data(), std::streamsize(text.size()));
    // Once set, the failure stays, and finish reports it even if later writes work.
    failed_ = failed_ || !out_;
}

// Continues the sum from check_ over the end line up to its time, without storing the result.
// Being const, it can close a snapshot at any moment while the recording goes on.
std::string RecordWriter::endLine(const std::string& stopReason, long frames, double endTime) const {
    // The sum covers the whole record, the end line's own reason, frames and time too.
    const std::string said = "# end " + stopReason + " " + std::to_string(frames) + " frames at " +
                             engine::InputRecorder::number(endTime);
    return said + " check " + hex(checksum(said, check_)) + "\n";
}

// Gives the record so far as a complete text with its own end line, while the file on disk gets
// none and stays open for more frames. An empty result means there is no usable record or it could
// not be read back.
std::string RecordWriter::snapshot(const std::string& stopReason, long frames, double endTime) {
    if (!out_.is_open() || failed_)
        return {};
    // What is still in the stream's buffer is in check_ but not yet in the file; without the flush
    // the text would be shorter than its checksum says.
    out_.flush();
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return {};
    return text.str() + endLine(stopReason, frames, endTime);
}

bool RecordWriter::finish(const std::string& stopReason, long frames, double endTime) {
    if (!out_.is_open())
        return false;
    const std::string end = endLine(stopReason, frames, endTime);
    // Written directly and not through write, because the line already contains its own sum.
    out_.write(end.data(), std::streamsize(end.size()));
    out_.close();
    // Closing pushes out the last buffered bytes, so an error such as a full disk may show only
    // now. A second finish finds the stream closed and returns false.
    return !failed_ && !out_.fail();
}

// --- reading ---------------------------------------------------------------------------------------------

namespace {

// A line of the record with where it starts, for the checksum.
struct Line {
    // The text without its line end; offset is where it starts in the whole record.
    std::string_view text;
    size_t offset;
};

// What the end line says.
struct EndLine {
    std::string reason;
    long frames = 0;
    double time = 0;
    uint64_t check = 0;
    size_t checkedBytes = 0;  // the checksum covers the record up to here: all but " check HEX"
    int lineNumber = 0;
};

// A number as the writer writes it and nothing else: no sign, no leading zeros, no other spelling
// of the same value, so a record cannot say what its writer never would.
template <class T>
bool written(std::string_view text, T& value, int base = 10) {
    // Reads the number, prints it again and compares: "007" reads as 7, prints as "7" and is
    // refused. In base 16 only sixteen lower-case digits with leading zeros pass.
    if (!whole(text, value, base))
        return false;
    if (base == 16)
        return text == hex(uint64_t(value));
    return text == std::to_string(value);
}

// Reads one record; every step refuses with the line it found wrong.
class RecordReader {
public:
    // Keeps a view and two references, so the text, the name and the error string must outlive the
    // reader.
    RecordReader(std::string_view text, const std::string& name, std::string& error)
        : text_(text), name_(name), error_(error) {}

    std::optional<Replay> read() {
        Replay replay;
        // The order matters, and the first false ends the chain. checkFormat sets format2_ for the
        // two steps after it, readDailies needs the date from readHeader, and checkEnd compares
        // what readEnd and readEvents found. With the checksum last, a damaged line that no longer
        // reads is reported by its own number first.
        if (!splitLines() || !checkFormat() || !readHeader(replay.header) || !readDailies(replay.header) ||
            !readEnd() || !readEvents(replay) || !checkEnd(replay))
            return std::nullopt;
        replay.stopReason = end_.reason;
        replay.endTime = end_.time;
        return replay;
    }

private:
    // Always returns false, so a step can report a problem and give up in one statement. Lines
    // count from 1.
    bool fail(int line, const std::string& problem) {
        error_ = name_ + ":" + std::to_string(line) + ": " + problem;
        return false;
    }

    bool splitLines() {
        for (size_t pos = 0; pos < text_.size();) {
            size_t end = text_.find('\n', pos);
            // A last line without a line feed still counts as a line, while a text that ends in
            // one gets no empty line after it.
            if (end == std::string_view::npos)
                end = text_.size();
            std::string_view line = text_.substr(pos, end - pos);
            // Only the view loses the carriage return. Offsets and checksum still go by the raw
            // text, so a record whose line ends were converted reads line by line but fails its
            // sum.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines_.push_back({line, pos});
            pos = end + 1;
        }
        return true;
    }

    bool checkFormat() {
        if (!lines_.empty() && lines_[0].text == kMagic)
            return true;
        if (!lines_.empty() && lines_[0].text == kMagicFormat2) {
            format2_ = true;
            return true;
        }
        // A known first line with another number gets its own message, so a record of some other
        // format is not taken for a foreign file.
        if (!lines_.empty() && lines_[0].text.substr(0, kMagicStem.size()) == kMagicStem)
            return fail(
                1, "a record of format " + engine::printable(lines_[0].text.substr(kMagicStem.size())) +
                       "; this game reads formats 2 and " + std::string(kMagic.substr(kMagicStem.size())));
        return fail(1, "not a Tumbleberry Rush record (a record starts with '" + std::string(kMagic) + "')");
    }

    // The "# " lines after the first, up to the first frame or the end line. Each says its piece
    // once; anything else is refused.
    bool readHeader(RecordHeader& h) {
        // once() is called with positions in this list, 0 for seed to 3 for scene, so the order
        // must match the calls below.
        static constexpr const char* names[] = {"seed", "screen", "device", "scene"};
        // Holds the line where each key was first seen. Zero can mean "not yet" because line
        // numbers start at 1.
        int seenAt[4] = {0, 0, 0, 0};
        std::map<int, int> mapAt;
        std::map<std::string, int> fileAt;
        int dailyAt = 0, dateAt = 0;
        size_t i = 1;
        // Starts after the format line. i is kept beyond the loop to say where the header ended.
        for (; i < lines_.size(); ++i) {
            const int lineNumber = int(i) + 1;
            const std::string_view line = lines_[i].text;
            if (line.substr(0, 2) != "# ")
                break;
            const std::vector<std::string_view> w = words(line.substr(2));
            if (w.empty())
                continue;
            if (w[0] == "end")
                break;
            const std::string_view key = w[0];
            const auto once = [&](int k) {
                if (seenAt[k])
                    return fail(lineNumber, std::string("a second '# ") + names[k] +
                                                "' line (the first is line " + std::to_string(seenAt[k]) +
                                                ")");
                seenAt[k] = lineNumber;
                return true;
            };
            if (key == "seed") {
                if (!once(0))
                    return false;
                if (w.size() != 2 || !written(w[1], h.seed))
                    return fail(lineNumber, "the seed is not a whole number");
            } else if (key == "screen") {
                if (!once(1))
                    return false;
                // A missing 'x' and a wrong number of words both end up as npos, so one test
                // covers them.
                const size_t x = w.size() == 2 ? w[1].find('x') : std::string_view::npos;
                if (x == std::string_view::npos || !written(w[1].substr(0, x), h.screenWidth) ||
                    !written(w[1].substr(x + 1), h.screenHeight) || h.screenWidth < 1 || h.screenHeight < 1 ||
                    h.screenWidth > 16384 || h.screenHeight > 16384)
                    return fail(lineNumber, "the screen is not WIDTHxHEIGHT in pixels");
            } else if (key == "device") {
                if (!once(2))
                    return false;
                if (w.size() != 2 || (w[1] != "phone" && w[1] != "television"))
                    return fail(lineNumber, "the device is neither phone nor television");
                h.television = w[1] == "television";
            } else if (key == "scene") {
                if (!once(3))
                    return false;
                // The scene's name must be a single word; one with a blank in it would split in
                // two and be refused.
                if (w.size() != 2)
                    return fail(lineNumber, "the first scene is missing");
                h.scene = std::string(w[1]);
            } else if (key == "date" && !format2_) {
                if (dateAt)
                    return fail(lineNumber,
                                "a second '# date' line (the first is line " + std::to_string(dateAt) + ")");
                dateAt = lineNumber;
                if (w.size() != 2 || !engine::LocalDate::parse(w[1]))
                    return fail(lineNumber, "the date is not a day YYYY-MM-DD");
                h.date = std::string(w[1]);
            } else if (key == "daily" && !format2_) {
                // Read with the ones between the frames, once the header is over.
            } else if (key == "daily") {
                // Format 2 has at most one daily level, and its line carries no date, so
                // daily.date stays empty.
                if (dailyAt)
                    return fail(lineNumber, "a second '# daily' line (the first is line " +
                                                std::to_string(dailyAt) + ")");
                dailyAt = lineNumber;
                size_t size = 0;
                std::optional<std::string> contents;
                RecordedDaily daily;
                // The base64 is decoded only when the other words are sound, so an empty contents
                // afterwards stands for any of these failures.
                if (w.size() == 4 && written(w[1], daily.group) && written(w[2], size) && size > 0)
                    contents = fromBase64(w[3]);
                if (!contents || contents->size() != size || daily.group < 0 || daily.group > 2)
                    return fail(lineNumber, "the daily level's line is not GROUP SIZE BASE64");
                daily.map = std::move(*contents);
                h.dailies.push_back(std::move(daily));
            } else if (key == "map" || key == "file") {
                if (!readContents(w, lineNumber, h, mapAt, fileAt))
                    return false;
            } else {
                return fail(lineNumber, "unknown record line '" + engine::printable(key) + "'");
            }
        }
        // Names the line where the header stopped. The minimum covers a record that ends inside
        // its header, where i is already one past the last line.
        for (int k = 0; k < 4; ++k)
            if (!seenAt[k])
                return fail(int(std::min(i + 1, lines_.size())),
                            std::string("the record has no '# ") + names[k] + "' line before it");
        return true;
    }

    // Format 3's daily lines, wherever they are: a session makes a day's level when the player first
    // opens it, between any two frames.
    bool readDailies(RecordHeader& h) {
        if (format2_)
            return true;
        std::map<std::string, int> dateAt;
        for (size_t i = 1; i < lines_.size(); ++i) {
            const int lineNumber = int(i) + 1;
            // Goes over the whole record, so the daily lines that readHeader passed over are read
            // here along with those between frames.
            if (lines_[i].text.substr(0, 8) != "# daily ")
                continue;
            const std::vector<std::string_view> w = words(lines_[i].text.substr(2));
            RecordedDaily daily;
            size_t size = 0;
            std::optional<std::string> contents;
            if (w.size() == 5 && engine::LocalDate::parse(w[1]) && written(w[2], daily.group) &&
                written(w[3], size) && size > 0)
                contents = fromBase64(w[4]);
            if (!contents || contents->size() != size || daily.group < 0 || daily.group > 2)
                return fail(lineNumber, "the daily level's line is not DATE GROUP SIZE BASE64");
            // Rests on the date that readHeader stored, so this step cannot run before it.
            if (h.date.empty())
                return fail(lineNumber,
                            "a daily level in the record of a session that offered none "
                            "(it has no '# date' line)");
            daily.date = std::string(w[1]);
            // One level for a day: a second line for the same date is refused, even with the same
            // map.
            if (const auto at = dateAt.find(daily.date); at != dateAt.end())
                return fail(lineNumber, "a second daily level of " + daily.date + " (the first is line " +
                                            std::to_string(at->second) + ")");
            dateAt[daily.date] = lineNumber;
            daily.map = std::move(*contents);
            h.dailies.push_back(std::move(daily));
        }
        return true;
    }

    // Reads both "# map LEVEL ..." and "# file NAME ..." lines. The two share the SIZE BASE64
    // form, but only a file may be missing or empty. Nothing is added to the header until the
    // whole line has passed.
    bool readContents(const std::vector<std::string_view>& w, int lineNumber, RecordHeader& h,
                      std::map<int, int>& mapAt, std::map<std::string, int>& fileAt) {
        const bool map = w[0] == "map";
        if (w.size() < 3)
            return fail(lineNumber, std::string("the ") + (map ? "map" : "file") + " line is short");
        std::optional<std::string> contents;
        size_t size = 0;
        // Leaves contents without a value, which is how the header tells a file that did not exist
        // from an empty one.
        if (!map && w.size() == 3 && w[2] == "missing") {
        } else if (!map && w.size() == 3 && w[2] == "empty") {
            contents = std::string();
        } else if (w.size() == 4 && written(w[2], size) && size > 0) {
            contents = fromBase64(w[3]);
            if (!contents || contents->size() != size)
                return fail(lineNumber, "the contents are damaged (not the " + std::to_string(size) +
                                            " bytes of base64 the line says)");
        } else {
            return fail(lineNumber, std::string("expected ") +
                                        (map ? "SIZE BASE64" : "missing, empty or SIZE BASE64") +
                                        " after the name");
        }
        const auto again = [&](int first) {
            return fail(lineNumber, "a second line for " + std::string(map ? "map " : "file ") +
                                        engine::printable(w[1]) + " (the first is line " +
                                        std::to_string(first) + ")");
        };
        if (map) {
            int level = 0;
            if (!written(w[1], level) || level < 1 || level > content::kLevelCount)
                return fail(lineNumber, "there is no level " + engine::printable(w[1]));
            if (const auto at = mapAt.find(level); at != mapAt.end())
                return again(at->second);
            mapAt[level] = lineNumber;
            // Contents always holds a value here, since the two words that could do without a blob
            // are accepted only for files.
            h.maps[level] = std::move(*contents);
            return true;
        }
        // Only the game's own file names: a record must never write outside its directory.
        const std::vector<std::string>& known = recordedDataFiles();
        if (std::find(known.begin(), known.end(), w[1]) == known.end())
            return fail(lineNumber, "'" + engine::printable(w[1]) + "' is not one of the game's data files");
        const std::string name(w[1]);
        if (const auto at = fileAt.find(name); at != fileAt.end())
            return again(at->second);
        fileAt[name] = lineNumber;
        h.files.push_back({name, std::move(contents)});
        return true;
    }

    // The end line is the record's last line, and the text ends with its line end: nothing can
    // follow it unchecked.
    bool readEnd() {
        const Line* last = lines_.empty() ? nullptr : &lines_.back();
        // The test for no lines comes first: an empty record has no last character for back() to
        // read.
        if (!last || last->text.substr(0, 6) != "# end " || text_.back() != '\n') {
            // Only the error message is chosen from here on. An end line further up means
            // something was added after it, and the line following it is named. An end line that
            // is last but lacks its line feed counts as cut short.
            for (size_t n = lines_.size(); n > 0; --n)
                if (lines_[n - 1].text.substr(0, 6) == "# end " && n < lines_.size())
                    return fail(int(n + 1), "text after the end line");
            // Steps back over blank lines to name the last one that says something.
            size_t n = lines_.size();
            while (n > 0 && words(lines_[n - 1].text).empty())
                --n;
            return fail(int(n), "the record stops without its end line: it was cut short");
        }
        end_.lineNumber = int(lines_.size());
        const std::vector<std::string_view> w = words(last->text.substr(2));
        if (w.size() != 8 || !knownStop(w[1]) || !written(w[2], end_.frames) || w[3] != "frames" ||
            w[4] != "at" || w[6] != "check" || !written(w[7], end_.check, 16))
            return fail(end_.lineNumber, "the end line is not 'end REASON FRAMES frames at TIME check HEX'");
        end_.reason = std::string(w[1]);
        // The time as the writer writes one: finite, not negative, not -0, in its shortest spelling.
        if (!engine::parseNumberText(w[5], end_.time) || !std::isfinite(end_.time) ||
            std::signbit(end_.time) || engine::InputRecorder::number(end_.time) != w[5])
            return fail(end_.lineNumber, "the end time '" + engine::printable(w[5]) +
                                             "' is not a number of seconds as a record writes one");
        // w[6] is a view into the line, so the difference of the two addresses is the column of
        // "check". Taking one off drops the blank before it, which leaves exactly the bytes that
        // endLine summed.
        end_.checkedBytes = last->offset + size_t(w[6].data() - last->text.data()) - 1;
        return true;
    }

    // The frames and what came in them, as an input script reads them, in the file's order.
    bool readEvents(Replay& replay) {
        // A line that does not read names itself; damage that still reads is caught by the sum.
        std::optional<engine::InputScript> script = engine::InputScript::parse(text_, name_, error_);
        // The parser was given error_ to fill, so no second message is set here.
        if (!script)
            return false;
        const auto& events = script->events();
        // A record is written frame by frame, so in the file's order its clock never goes back; the
        // script's events are sorted by time, so they are looked at by line.
        std::vector<const engine::InputScript::Event*> inFileOrder;
        inFileOrder.reserve(events.size());
        for (const auto& e : events)
            inFileOrder.push_back(&e);
        std::sort(inFileOrder.begin(), inFileOrder.end(), [](auto* a, auto* b) { return a->line < b->line; });
        // Compares neighbours in file order. Equal times pass, as several events can belong to one
        // moment.
        for (size_t k = 1; k < inFileOrder.size(); ++k)
            if (inFileOrder[k]->time < inFileOrder[k - 1]->time)
                return fail(inFileOrder[k]->line,
                            "the clock goes back from line " + std::to_string(inFileOrder[k - 1]->line));
        for (const engine::InputScript::Event* e : inFileOrder) {
            const bool frame = std::holds_alternative<engine::InputScript::FrameEvent>(e->action);
            // In file order the first event has to be a frame, since every input belongs to a
            // frame already begun.
            if (!frame && framesSeen_ == 0)
                return fail(e->line, "an event before the first frame line");
            framesSeen_ += frame ? 1 : 0;
        }
        // Taken before the script is moved away on the next line; the events and the pointers to
        // them must not be used after that.
        replay.frames = script->frameTimings();
        replay.script = std::move(*script);
        return true;
    }

    bool checkEnd(const Replay& replay) {
        // Sums the text up to the end line's time, the same bytes the writer had summed, and so
        // also catches a changed digit that still reads as a number.
        if (checksum(text_.substr(0, end_.checkedBytes)) != end_.check)
            return fail(end_.lineNumber, "the checksum does not match: the record was changed or damaged");
        // framesSeen_ was counted line by line in readEvents, so this depends on that step having
        // run.
        if (framesSeen_ != end_.frames)
            return fail(end_.lineNumber, "the end line counts " + std::to_string(end_.frames) +
                                             " frames, the record holds " + std::to_string(framesSeen_));
        // The session stops at its last frame's clock or after it; the clock reads the end time then.
        const double lastClock = replay.frames.empty() ? 0 : replay.frames.back().time;
        // An end time equal to the last frame's is accepted. Without frames the limit is 0, which
        // the end time meets because readEnd refuses negative ones.
        if (end_.time < lastClock)
            return fail(end_.lineNumber, "the end time " + engine::InputRecorder::number(end_.time) +
                                             " comes before the last frame, at " +
                                             engine::InputRecorder::number(lastClock));
        return true;
    }

    std::string_view text_;
    const std::string& name_;
    std::string& error_;
    std::vector<Line> lines_;
    EndLine end_;
    long framesSeen_ = 0;
    // Set by checkFormat. It decides whether a daily line belongs to the header without a date or
    // may stand anywhere with one, and whether a "# date" line is known at all.
    bool format2_ = false;
};

}  // namespace

// The name is used only to begin error messages; no file is opened here.
std::optional<Replay> parseReplay(std::string_view text, const std::string& name, std::string& error) {
    return RecordReader(text, name, error).read();
}

std::optional<Replay> loadReplay(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = engine::Storage::readAll(path, kRecordLimit, &why);
    if (!text) {
        error = path + ": cannot read the record (" + why + ")";
        return std::nullopt;
    }
    // The reader's views point into text, which lives until this call has returned; the header's
    // strings are copies of their own.
    return parseReplay(*text, path, error);
}

}  // namespace app
