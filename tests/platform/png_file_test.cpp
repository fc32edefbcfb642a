// Screenshots are written fast yet lossless: every colour and every alpha comes back as it went.
#include "platform/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless_kit.h"

namespace vm {
namespace {

// Writes a generated picture as PNG, loads it again through SDL_image and compares it byte by
// byte, once without and once with alpha. A second test covers the failing paths, where the writer
// must return false and fill in the error text.
TEST(png_file, pictures_with_and_without_alpha_read_back_unchanged) {
  for (const png_pixels kind : {png_pixels::rgb, png_pixels::rgba}) {
    SCOPED_TRACE(kind == png_pixels::rgb ? "rgb" : "rgba");
    const std::size_t bytes = kind == png_pixels::rgb ? 3 : 4;
    // Rows padded past their width, as a surface's pitch may be; a smooth ramp, noise, alpha.
    constexpr int w = 97, h = 61;
    // Twelve spare bytes end each row, giving 303 for rgb and 400 for rgba. They hold 0xEE, so a
    // writer that ignored the stride would shift the rows and fail the comparison.
    const std::size_t stride = w * bytes + 12;
    std::vector<std::uint8_t> px(stride * h, 0xEE);
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Unsigned arithmetic wraps at 2^32, and the fixed seed yields the same picture on each
        // run.
        noise = noise * 1664525u + 1013904223u;
        std::uint8_t* p = px.data() + std::size_t(y) * stride + std::size_t(x) * bytes;
        p[0] = std::uint8_t(x * 255 / (w - 1));
        p[1] = std::uint8_t(y * 255 / (h - 1));
        p[2] = std::uint8_t(noise >> 24);
        // Alpha varies apart from colour, so colours under low alpha must survive too.
        if (bytes == 4) p[3] = std::uint8_t((x + y) % 3 == 0 ? 255 : (noise >> 16) & 0xFF);
      }
    }
    temp_folder dir;
    std::string error;
    ASSERT_TRUE(write_png(dir.file("p.png"), w, h, kind, px.data(), stride, error)) << error;

    SDL_Surface* raw = IMG_Load(dir.file("p.png").c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // This format puts the bytes in R, G, B, A order in memory on any machine, whatever layout the
    // loader chose.
    SDL_Surface* back = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->w, w);
    ASSERT_EQ(back->h, h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      const auto* got = static_cast<const std::uint8_t*>(back->pixels) + y * back->pitch;
      const std::uint8_t* want = px.data() + std::size_t(y) * stride;
      for (int x = 0; x < w; ++x) {
        for (std::size_t c = 0; c < 4; ++c) {
          // An rgb picture has no alpha to compare, so its pixels must load as opaque.
          const int expected = c < bytes ? want[std::size_t(x) * bytes + c] : 255;
          differing += got[std::size_t(x) * 4 + c] != expected ? 1 : 0;
        }
      }
    }
    SDL_FreeSurface(back);
    EXPECT_EQ(differing, 0);
  }
}

TEST(png_file, a_file_that_cannot_be_written_says_why_and_leaves_nothing) {
  temp_folder dir;
  const std::vector<std::uint8_t> px(4 * 4 * 4, 0x80);
  std::string error;
  EXPECT_FALSE(write_png(dir.file("missing/p.png"), 4, 4, png_pixels::rgba, px.data(), 16, error));
  EXPECT_NE(error, "");
  // Cleared so that the next check cannot pass on the message left by the first failure.
  error.clear();
  EXPECT_FALSE(write_png(dir.file("empty.png"), 0, 4, png_pixels::rgb, px.data(), 16, error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

}  // namespace
}  // namespace vm
