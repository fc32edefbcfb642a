// Writing a picture as a PNG quickly: the fastest compression, lossless all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vm {

enum class png_pixels { rgb, rgba };

// Writes rows of 8-bit RGB or RGBA pixels (`stride` bytes apart) to `path`. Screenshots are
// written in the middle of play, so zlib's fastest level is used: the file is larger, the
// frame short. False on failure, with what went wrong in `error`.
bool write_png(const std::string& path, int width, int height, png_pixels kind,
               const std::uint8_t* pixels, std::size_t stride, std::string& error);

}  // namespace vm
