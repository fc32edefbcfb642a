// Seeded random streams: one for play, one for decoration, so effects never change play.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace vm {

// GCC and clang both have 128-bit integers (the browser's WebAssembly too); the extension
// keyword keeps the pedantic build quiet about them.
__extension__ using wide_product = unsigned __int128;

class random_stream {
 public:
  explicit random_stream(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // A whole number from 0 to n, n included (n below 0 gives 0).
  int irandom(int n) {
    if (n <= 0) return 0;
    // Lemire's multiply-and-reject, the mapping GCC's library uses for this engine: numbers
    // are mapped here rather than by the standard library's distributions, which differ
    // between libraries, so a seed gives the same run on the desktop and in the browser.
    const std::uint64_t range = std::uint64_t(n) + 1;
    wide_product product = static_cast<wide_product>(gen_()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
      const std::uint64_t threshold = (0 - range) % range;
      while (low < threshold) {
        product = static_cast<wide_product>(gen_()) * range;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return int(product >> 64);
  }
  // A whole number from a to b, both included.
  int irandom_range(int a, int b) { return a + irandom(b - a); }
  // A real from 0 up to (not including) x.
  double random(double x) {
    double unit = double(gen_()) / 0x1p64;
    if (unit >= 1) unit = std::nextafter(1.0, 0.0);
    return unit * x;
  }
  double random_range(double a, double b) { return a + random(b - a); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace vm
