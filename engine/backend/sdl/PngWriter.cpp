/*
 * Turns RGB pixels into the bytes of a PNG and puts them on disk. encodePng lays the rows out with
 * their filter bytes, wraps them uncompressed in a zlib stream and frames the result with chunk(),
 * which adds length and checksum. writePng checks the picture's size first, then encodes, writes a
 * temporary file and renames it over the target.
 */
#include "engine/backend/sdl/PngWriter.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine::sdl {

namespace {

// The table is built on the first call. Inverting on the way in and out lets a result be passed
// back as `crc` to carry on over further bytes.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the Adler-32 trailer need: 258 becomes 0, 0, 1, 2.
void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// The length counts the body alone, while the checksum covers type and body, hence the remembered
// offset and the + 4.
void chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
    putBig32(out, uint32_t(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(out.data() + typeAt, body.size() + 4));
}

}  // namespace

// Does not check `rgb`: it must hold at least width x height x 3 bytes, or the row copies read
// past its end.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    const size_t rowBytes = size_t(width) * 3;
    // Scanlines, each led by filter type 0 (none).
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgb.begin() + std::ptrdiff_t(size_t(y) * rowBytes);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(rowBytes));
    }

    // zlib stream: header, stored deflate blocks of at most 65535 bytes, Adler-32 of the raw data.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // A do-while, so that even empty data gets its final block. 70000 bytes make a block of 65535
    // with flag 0 and one of 4465 with flag 1.
    do {
        const size_t len = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + len == raw.size();
        z.push_back(last ? 1 : 0);
        // The length and its complement, low byte first: 4465 is 0x1171 and gives 71 11 8E EE.
        z.insert(z.end(), {uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)});
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + len));
        at += len;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    // Reducing at every byte keeps both sums below 65521, so each fits its 16 bits of the trailer.
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, uint32_t(width));
    putBig32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit depth, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) {
        error = "no picture to write";
        return false;
    }
    const std::vector<uint8_t> png = encodePng(width, height, rgb);
    // Beside the target, so the rename normally stays within one file system and a failed write
    // leaves an older picture whole.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + temp + " for writing";
            return false;
        }
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // Flushing brings out errors of buffered writes, such as a full disk, before the rename
        // can replace anything.
        if (!out.flush()) {
            error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot move the picture to " + path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
