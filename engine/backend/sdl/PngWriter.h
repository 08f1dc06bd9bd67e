#pragma once

// A small PNG encoder for screenshots: 8-bit RGB, no filtering, deflate in stored blocks. Files are
// larger than a compressing encoder's but need no library and every reader accepts them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// `rgb` holds width x height x 3 bytes, rows from the top. The image as a PNG file's bytes.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb);

// Writes the PNG through a temporary file and a rename; false (with `error` set) when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);

}  // namespace engine::sdl
