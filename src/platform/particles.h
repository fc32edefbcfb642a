// One particle system with configured kinds: bursts at a point, drawn additively at a depth.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/random.h"

namespace vm {

class gfx;

enum class particle_shape { square, disk, pixel, line, ring, star };

// Every size is a multiple of the base particle size, speeds are pixels a
// frame, directions and orientations degrees, life frames. "wiggle" is a
// random wobble of that size around the value each frame; it does not add up.
struct particle_kind {
  particle_shape shape = particle_shape::square;
  double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
  double xscale = 1, yscale = 1;
  colour colour_start = c_white, colour_end = c_white;  // mixed over the life
  double alpha_start = 1, alpha_end = 1;
  double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
  double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0;
  double orient_min = 0, orient_max = 0, orient_incr = 0, orient_wiggle = 0;
  int life_min = 1, life_max = 1;
  bool additive = true;
};

using particle_kind_id = int;

class particle_system {
 public:
  // Pixels of a particle of size 1 and scale 1.
  static constexpr double base_size = 64;

  explicit particle_system(random_stream& rng) : rng_(&rng) {}

  particle_kind_id add_kind(const particle_kind& k);
  const particle_kind& kind(particle_kind_id id) const { return kinds_.at(std::size_t(id)); }
  void burst(particle_kind_id kind, double x, double y, int count);
  void clear() { parts_.clear(); }
  void update();
  void draw(gfx& g) const;
  std::size_t count() const { return parts_.size(); }

  double depth = 0;
  bool visible = true;

  struct particle {
    particle_kind_id kind;
    double x, y, size, speed, dir, orient;
    // This frame's random wobble of the size and orientation: drawn, never added up.
    double size_wobble, orient_wobble;
    int age, life;
  };
  const std::vector<particle>& particles() const { return parts_; }

 private:
  double wiggle(double amount);
  random_stream* rng_;
  std::vector<particle_kind> kinds_;
  std::vector<particle> parts_;
};

}  // namespace vm
