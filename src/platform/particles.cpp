// The particle system: particles born in bursts, moved each frame, drawn as additive light.
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx.h"
#include "platform/numbers.h"

namespace vm {

// Kinds are only ever appended, so the index add_kind returns stays good, and each particle stores
// that index rather than a copy of the settings. burst draws starting values from the kind's
// ranges, update moves and ages every particle by a frame and drops the finished ones, and draw
// paints them without changing them. Random numbers are taken in burst and update alone, so
// drawing more or less often leaves the stream as it was.
particle_kind_id particle_system::add_kind(const particle_kind& k) {
  kinds_.push_back(k);
  return particle_kind_id(kinds_.size() - 1);
}

// A zero amount takes no number from the stream, so giving a kind its first wiggle shifts every
// later draw for the same seed.
double particle_system::wiggle(double amount) {
  return amount == 0 ? 0 : rng_->random_range(-amount, amount);
}

void particle_system::burst(particle_kind_id id, double x, double y, int count) {
  // update and draw index kinds_ unchecked and rely on this test having kept unknown ids out.
  if (id < 0 || std::size_t(id) >= kinds_.size()) return;
  const particle_kind& k = kinds_[std::size_t(id)];
  for (int i = 0; i < count; ++i) {
    particle p{};
    p.kind = id;
    p.x = x;
    p.y = y;
    p.size = rng_->random_range(k.size_min, k.size_max);
    p.speed = rng_->random_range(k.speed_min, k.speed_max);
    p.dir = rng_->random_range(k.dir_min, k.dir_max);
    p.orient = rng_->random_range(k.orient_min, k.orient_max);
    p.life = rng_->irandom_range(k.life_min, std::max(k.life_min, k.life_max));
    p.age = 0;
    p.size_wobble = 0;
    p.orient_wobble = 0;
    parts_.push_back(p);
  }
}

void particle_system::update() {
  for (auto& p : parts_) {
    const particle_kind& k = kinds_[std::size_t(p.kind)];
    // The wiggle goes into locals, so a stored speed of 2 with a wiggle of 0.5 moves 1.5 to 2.5
    // pixels each frame without drifting.
    const double speed = std::max(0.0, p.speed + wiggle(k.speed_wiggle));
    const double dir = p.dir + wiggle(k.dir_wiggle);
    p.x += lengthdir_x(speed, dir);
    p.y += lengthdir_y(speed, dir);
    p.size = std::max(0.0, p.size + k.size_incr);
    p.speed = std::max(0.0, p.speed + k.speed_incr);
    p.dir += k.dir_incr;
    p.orient += k.orient_incr;
    p.size_wobble = wiggle(k.size_wiggle);
    p.orient_wobble = wiggle(k.orient_wiggle);
    ++p.age;
  }
  // A particle of life 3 can be drawn at ages 0, 1 and 2 and goes in its third update.
  std::erase_if(parts_, [](const particle& p) { return p.age >= p.life; });
}

void particle_system::draw(gfx& g) const {
  if (parts_.empty()) return;
  const blend_mode saved = g.state().blend;
  for (const auto& p : parts_) {
    const particle_kind& k = kinds_[std::size_t(p.kind)];
    // Dividing by life - 1 puts the end colour on the last age drawn: life 5 runs 0, 0.25, 0.5,
    // 0.75, 1. A life of 1 would divide by zero, so it shows the end values at once.
    const double t = p.life > 1 ? double(p.age) / double(p.life - 1) : 1.0;
    const colour c = merge_colour(k.colour_start, k.colour_end, std::clamp(t, 0.0, 1.0));
    const double a = k.alpha_start + (k.alpha_end - k.alpha_start) * t;
    const double size = std::max(0.0, p.size + p.size_wobble);
    const double orient = p.orient + p.orient_wobble;
    const double hw = base_size * size * k.xscale / 2;
    const double hh = base_size * size * k.yscale / 2;
    g.set_blend(k.additive ? blend_mode::additive : blend_mode::normal);
    switch (k.shape) {
      case particle_shape::disk:
        g.circle(p.x, p.y, std::max(hw, hh), false, c, merge_colour(c, c_black, 0.6), a);
        break;
      case particle_shape::ring:
        g.circle(p.x, p.y, std::max(hw, hh), true, c, c, a);
        break;
      case particle_shape::pixel:
        g.rectangle(p.x, p.y, p.x + 1, p.y + 1, false, c, a);
        break;
      case particle_shape::line:
        g.line(p.x - lengthdir_x(hw, orient), p.y - lengthdir_y(hw, orient),
               p.x + lengthdir_x(hw, orient), p.y + lengthdir_y(hw, orient), std::max(1.0, hh / 4),
               c, c, a);
        break;
      case particle_shape::square:
      case particle_shape::star: {
        // A square turned by its orientation: one sine and cosine, the corners a quarter
        // turn apart.
        const double ang = deg_to_rad(orient + 45);
        // A corner lies about 1.4142 half-sides from the centre, so orientation 0 starts at (1,
        // -1) times the half sizes, the upper right. The sine is negated because y grows downward.
        double cx = std::cos(ang) * 1.4142, cy = -std::sin(ang) * 1.4142;
        g.primitive_begin(primitive_kind::triangle_fan);
        for (int i = 0; i < 4; ++i) {
          g.vertex(p.x + cx * hw, p.y + cy * hh, c, a);
          const double nx = cy, ny = -cx;  // the next corner, 90 degrees counter-clockwise
          cx = nx;
          cy = ny;
        }
        g.primitive_end();
        break;
      }
    }
  }
  g.set_blend(saved);
}

}  // namespace vm
