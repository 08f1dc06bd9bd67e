/*
 * Lets a test run the game in a window nobody sees and measure what it drew. DisplayTest starts a
 * private display for the suite, and a test passes its name to runGame, which spawns the
 * executable with a matching environment and returns once it has ended or run out of time. Only
 * then are the screenshot and the log ready to read. readPng turns the screenshot into an Image,
 * and the colour helpers compare its pixels with a background. The decoder takes only the plain
 * PNG layout described at decodePng, so a change of the writer's format shows up as a failed read.
 */
#pragma once

// Helpers of the window tests: a private X server (Xvfb with software GL), running the game's
// executable in it, and reading the PNG screenshots the game writes (stored deflate blocks).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Files.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace render_test {

// Looks in fixed directories and not along PATH; the empty string means none of them has an Xvfb
// that can be executed.
inline std::string findXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/Xvfb";
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// An Xvfb server on a display number it picks itself (-displayfd), so parallel test runs never
// fight over one number. Stopped when the object goes away.
class VirtualDisplay {
public:
    // Returns null and puts the reason in `why` when no server comes up, so that the fixture can
    // skip its tests with that text.
    static std::unique_ptr<VirtualDisplay> start(std::string& why) {
        const std::string xvfb = findXvfb();
        if (xvfb.empty()) {
            why = "Xvfb is not installed (apt-get install xvfb)";
            return nullptr;
        }
        // The server writes the display number it chose into fds[1], and this process reads it
        // from fds[0].
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe";
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The child inherits the write end under the same number, because pipe() does not mark it
        // close-on-exec; that number is what -displayfd is given.
        const std::string fd = std::to_string(fds[1]);
        // The screen must be at least as large as the largest window a test asks for; 2400x1200
        // holds one of 2400x1080.
        std::vector<std::string> args = {xvfb, "-displayfd",   fd,          "-screen",
                                         "0",  "2400x1200x24", "-nolisten", "tcp"};
        // The pointers lead into the strings of `args`, which must not change until the spawn is
        // done. The list ends with a null pointer, as exec requires.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Closed here so that the server holds the only write end: if it dies, read() then reports
        // the end of the pipe instead of leaving the loop to wait out its deadline.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            why = "Xvfb does not start";
            return nullptr;
        }
        // From here on the object owns the process, so the failure return below also stops the
        // server.
        std::unique_ptr<VirtualDisplay> display(new VirtualDisplay(pid));
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The number may come in pieces, so reading goes on to the newline: "9" and then "9\n"
        // make display 99.
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            // Waits 200 ms at most, so that the deadline is looked at even if the server stays
            // silent.
            if (poll(&p, 1, 200) > 0) {
                char buf[32];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    break;
                number.append(buf, size_t(n));
            }
        }
        close(fds[0]);
        // Without the newline the number may be cut short, and a cut number would name a different
        // display.
        if (number.empty() || number.find('\n') == std::string::npos) {
            why = "Xvfb did not report its display";
            return nullptr;
        }
        number.erase(number.find('\n'));
        display->name_ = ":" + number;
        return display;
    }
    ~VirtualDisplay() {
        // SIGTERM lets the server shut down in order, and the wait below keeps it from staying
        // behind as a zombie.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    const std::string& name() const { return name_; }

private:
    explicit VirtualDisplay(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    std::string name_;
};

// Environment for a window process in the virtual display: software GL, silent sound.
inline std::vector<std::string> windowEnvironment(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Both variables are dropped so that the game cannot open its window on the desktop the
        // tests were started from; DISPLAY is then set anew below.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// An exitCode of -1 stands for a program that did not start, was ended by a signal or ran out of
// time; timedOut marks the last case.
struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
};

// Starts `args` (the program found on PATH when it has no slash) in the environment `env`, stdout
// and stderr going to `logPath`; -1 when it cannot start.
inline pid_t startProcess(std::vector<std::string> args, std::vector<std::string> env,
                          const std::string& logPath) {
    // The strings were taken by value, so they are this function's own copies and the pointers
    // into them stay valid through the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The log is appended to, not emptied, which is why runGame deletes an old one first.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Must come after the line that opens descriptor 1, since it copies what descriptor 1 is at
    // that moment.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for a started process, killing it after `timeoutSeconds`.
inline RunResult waitProcess(pid_t pid, int timeoutSeconds) {
    RunResult result;
    // A failed start arrives here as -1, which waitpid would take for any child and kill for every
    // process it may signal.
    if (pid <= 0)
        return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed process; its status is not used, so exitCode stays at -1.
            waitpid(pid, &status, 0);
            result.timedOut = true;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A crash by signal has no exit code of its own and is reported as -1, so a check for 0 fails
    // on it.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the game's executable with `args`; stdout and stderr go to `logPath`.
inline RunResult runGame(const std::vector<std::string>& args, const std::string& display,
                         const std::string& logPath, int timeoutSeconds = 120) {
    std::vector<std::string> all = {TB_TUMBLEBERRY_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::filesystem::remove(logPath);
    return waitProcess(startProcess(all, windowEnvironment(display), logPath), timeoutSeconds);
}

// Ordered by red, then green, then blue, so that colours can be keys of a map or a set.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Rgb&) const = default;
    // The sum of the three channel differences, from 0 to 765 for 8-bit colours: (200,100,50) and
    // (180,130,60) are 20 + 30 + 10 = 60 apart.
    int distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Rows lie top to bottom without padding, three bytes a pixel: at width 1280, pixel (2, 1)
    // starts at byte 3846. The position is not checked, so callers must stay inside the picture.
    Rgb at(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Bitwise, unlike the encoder's table, so the two are not one and the same mistake.
inline uint32_t slowCrc(const uint8_t* data, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the high byte first: 00 00 05 00 is 1280.
inline uint32_t big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads an 8-bit RGB PNG whose zlib stream is made of stored blocks, checking every CRC and the
// Adler-32. False, with `error`, for anything else.
inline bool decodePng(const std::vector<uint8_t>& file, Image& image, std::string& error) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
        error = "not a PNG";
        return false;
    }
    std::vector<uint8_t> z;
    bool ended = false;
    // A chunk is a length, a type, the data and a CRC, so it takes 12 bytes plus its data.
    for (size_t at = 8; at + 12 <= file.size() && !ended;) {
        const uint32_t len = big32(&file[at]);
        if (at + 12 + len > file.size()) {
            error = "chunk runs past the end";
            return false;
        }
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        // The CRC covers the type and the data but not the length, hence the start at +4 and the
        // size of len + 4.
        if (slowCrc(&file[at + 4], len + 4) != big32(&file[at + 8 + len])) {
            error = "bad CRC in " + type;
            return false;
        }
        const uint8_t* body = &file[at + 8];
        if (type == "IHDR") {
            image.width = int(big32(body));
            image.height = int(big32(body + 4));
            // In order: bit depth 8, colour type 2 (RGB without alpha) and no interlacing.
            if (body[8] != 8 || body[9] != 2 || body[12] != 0) {
                error = "not 8-bit RGB without interlace";
                return false;
            }
        } else if (type == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so they are joined before
            // anything in it is read.
            z.insert(z.end(), body, body + len);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended || image.width <= 0 || image.height <= 0 || z.size() < 6) {
        error = "incomplete PNG";
        return false;
    }
    std::vector<uint8_t> raw;
    // Skips the two bytes of the zlib header.
    size_t at = 2;
    for (bool last = false; !last;) {
        // Bits 1 and 2 hold the block type, where 0 means stored. Such a block goes on at a byte
        // boundary, which is why it can be read in whole bytes.
        if (at + 5 > z.size() || (z[at] & 0x06) != 0) {
            error = "not stored deflate blocks";
            return false;
        }
        last = z[at] & 1;
        // Deflate puts the low byte first, the other way round from the PNG chunks.
        const size_t len = size_t(z[at + 1]) | size_t(z[at + 2]) << 8;
        const size_t nlen = size_t(z[at + 3]) | size_t(z[at + 4]) << 8;
        // The second number is the complement of the first: a length of 0x0005 goes with 0xFFFA.
        if ((len ^ 0xffff) != nlen || at + 5 + len > z.size()) {
            error = "broken stored block";
            return false;
        }
        raw.insert(raw.end(), z.begin() + std::ptrdiff_t(at + 5), z.begin() + std::ptrdiff_t(at + 5 + len));
        at += 5 + len;
    }
    // Adler-32 runs over the unpacked bytes. A single byte 5 gives a = 6 and b = 6, so the stored
    // sum would be 0x00060006.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (at + 4 > z.size() || big32(&z[at]) != ((b << 16) | a)) {
        error = "bad Adler-32";
        return false;
    }
    const size_t row = size_t(image.width) * 3;
    // Each row has a filter byte in front of its pixels: 1280x720 needs (3840 + 1) * 720 = 2765520
    // bytes.
    if (raw.size() != (row + 1) * size_t(image.height)) {
        error = "wrong amount of pixel data";
        return false;
    }
    image.rgb.clear();
    for (int y = 0; y < image.height; ++y) {
        const auto line = raw.begin() + std::ptrdiff_t(size_t(y) * (row + 1));
        // Only filter 0, plain bytes, is taken; with any other the row would have to be rebuilt
        // from its neighbours.
        if (*line != 0) {
            error = "unexpected filter";
            return false;
        }
        image.rgb.insert(image.rgb.end(), line + 1, line + 1 + std::ptrdiff_t(row));
    }
    return true;
}

// Use the image only when this returns true: its width and height may already be set when a later
// check fails.
inline bool readPng(const std::string& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no file " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, image, error);
}

// The colour most pixels of the image have: the background where the picture is mostly sky.
inline Rgb dominantColour(const Image& image) {
    std::map<Rgb, int> counts;
    // Every third pixel both ways, about a ninth of the picture, is enough to find the most common
    // colour.
    for (int y = 0; y < image.height; y += 3)
        for (int x = 0; x < image.width; x += 3)
            ++counts[image.at(x, y)];
    Rgb best;
    int most = -1;
    // On a tie the colour that sorts first wins, and an image without pixels gives black.
    for (const auto& [c, n] : counts)
        if (n > most)
            most = n, best = c;
    return best;
}

// Share of the pixels in a rectangle (pixels) that differ clearly from `background`.
inline double drawnShare(const Image& image, int x0, int y0, int w, int h, Rgb background) {
    int drawn = 0, total = 0;
    // The rectangle is cut to the picture, and the share is taken of what remains; if nothing
    // does, the result is 0.
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            ++total;
            if (image.at(x, y).distance(background) > 60)
                ++drawn;
        }
    }
    return total ? double(drawn) / double(total) : 0;
}

// The fixture of the window tests: one private X server for the suite (the tests skip, saying why,
// where none starts) and a temporary directory for each test.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = VirtualDisplay::start(*why_); }
    static void TearDownTestSuite() { display_.reset(); }
    void SetUp() override {
#ifndef TB_HAVE_WINDOW
        GTEST_SKIP() << "this game was built without its window (TB_BUILD_WINDOW=OFF)";
#endif
        // A skip returns from SetUp and keeps the test's body from running, so a test that does
        // run can rely on display_ and dir_.
        if (!display_)
            GTEST_SKIP() << *why_;
        temp_ = std::make_unique<testsupport::TempDir>("tb-render");
        dir_ = temp_->string();
    }

    // Static, so that the tests of a suite share one server, and inline, so that several test
    // files can include this header without defining it twice.
    static inline std::unique_ptr<VirtualDisplay> display_;
    static inline std::unique_ptr<std::string> why_ = std::make_unique<std::string>();
    std::unique_ptr<testsupport::TempDir> temp_;
    std::string dir_;
};

}  // namespace render_test
