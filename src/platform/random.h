// Seeded random streams: one for play, one for decoration, so effects never change play.
#pragma once

#include <cstdint>
#include <random>

namespace vm {

class random_stream {
 public:
  explicit random_stream(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // A whole number from 0 to n, n included (n below 0 gives 0).
  int irandom(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n)(gen_);
  }
  // A whole number from a to b, both included.
  int irandom_range(int a, int b) { return a + irandom(b - a); }
  // A real from 0 up to (not including) x.
  double random(double x) { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_) * x; }
  double random_range(double a, double b) { return a + random(b - a); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace vm
