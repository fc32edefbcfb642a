/*
 * Keeps copies of saved screenshots on request and reads their pixels back through one SDL
 * surface, which the object owns and each load replaces. Until a load succeeds, the sizes are 0
 * and every pixel reads as black.
 */
#include "harness/screen_pixels.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vm::test {

std::string keep_copy(const std::string& path, const char* folder_var) {
  const char* dir = std::getenv(folder_var);
  if (!dir || !*dir) return "";
  namespace fs = std::filesystem;
  // With an error_code the calls report failure instead of throwing. The copy overwrites the
  // folder's result, so a folder that could not be made shows up as a failed copy.
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::copy_file(path, fs::path(dir) / fs::path(path).filename(),
                fs::copy_options::overwrite_existing, ec);
  return ec ? ec.message() : "";
}

screen_pixels::~screen_pixels() {
  if (shot_) SDL_FreeSurface(shot_);
}

bool screen_pixels::load(const std::string& path) {
  if (shot_) SDL_FreeSurface(shot_);
  shot_ = IMG_Load(path.c_str());
  return shot_ != nullptr;
}

int screen_pixels::width() const { return shot_ ? shot_->w : 0; }
int screen_pixels::height() const { return shot_ ? shot_->h : 0; }

rgb screen_pixels::at(int x, int y) const {
  if (!shot_ || x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {0, 0, 0};
  Uint8 r = 0, g = 0, b = 0;
  const auto* row = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch;
  Uint32 px = 0;
  // Pixels may be narrower than four bytes, so only BytesPerPixel bytes go into the zeroed value.
  std::memcpy(&px, row + x * shot_->format->BytesPerPixel, shot_->format->BytesPerPixel);
  SDL_GetRGB(px, shot_->format, &r, &g, &b);
  return {r, g, b};
}

rgb screen_pixels::brightest_near(int x, int y, int reach) const {
  rgb best{0, 0, 0};
  for (int yy = y - reach; yy <= y + reach; ++yy)
    for (int xx = x - reach; xx <= x + reach; ++xx) {
      const rgb p = at(xx, yy);
      if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
    }
  return best;
}

}  // namespace vm::test
