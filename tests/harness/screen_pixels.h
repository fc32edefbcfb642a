// Reading a saved screenshot back: its pixels, and counts of those that match a colour test.
#pragma once

#include <SDL.h>

#include <ostream>
#include <string>

namespace vm::test {

struct rgb {
  int r, g, b;
};
inline std::ostream& operator<<(std::ostream& os, rgb p) {
  return os << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Copies a saved picture into the folder named by the environment variable `folder_var`, when
// it is set; returns what went wrong, or "".
std::string keep_copy(const std::string& path, const char* folder_var);

class screen_pixels {
 public:
  screen_pixels() = default;
  ~screen_pixels();
  screen_pixels(const screen_pixels&) = delete;
  screen_pixels& operator=(const screen_pixels&) = delete;

  // Loads a PNG in place of the one before; false (with nothing loaded) when it cannot.
  bool load(const std::string& path);
  int width() const;
  int height() const;

  rgb at(int x, int y) const;
  // The brightest pixel of a small square, so a one-pixel line is found wherever it falls.
  rgb brightest_near(int x, int y, int reach = 2) const;
  // Pixels of the rectangle [x1, x2) x [y1, y2) for which `pred` holds.
  template <class P>
  int count(int x1, int y1, int x2, int y2, P pred) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }

 private:
  SDL_Surface* shot_ = nullptr;
};

}  // namespace vm::test
