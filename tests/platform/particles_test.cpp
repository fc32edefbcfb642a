// The particle system: bursts, lives, and wobbles that stay wobbles.
#include "platform/particles.h"

#include <gtest/gtest.h>

#include "platform/headless/recording_gfx.h"

namespace vm {
namespace {

TEST(particles, a_wobble_swings_around_the_value_and_never_adds_up) {
  random_stream rng(7);
  particle_system ps(rng);
  particle_kind k;
  k.size_min = k.size_max = 1;
  k.size_wiggle = 1;
  k.orient_wiggle = 10;
  k.speed_min = k.speed_max = 2;
  k.speed_wiggle = 1;
  k.life_min = k.life_max = 500;
  const particle_kind_id id = ps.add_kind(k);
  ps.burst(id, 100, 100, 20);
  for (int f = 0; f < 400; ++f) ps.update();
  ASSERT_EQ(ps.count(), 20u);
  for (const auto& p : ps.particles()) {
    EXPECT_DOUBLE_EQ(p.size, 1);
    EXPECT_DOUBLE_EQ(p.orient, 0);
    EXPECT_LE(std::abs(p.size_wobble), 1);
    EXPECT_LE(std::abs(p.orient_wobble), 10);
    // Moving 2 +- 1 a frame for 400 frames in a fixed direction.
    const double travelled = std::hypot(p.x - 100, p.y - 100);
    EXPECT_GE(travelled, 400);
    EXPECT_LE(travelled, 1200);
  }
  // Drawn squares stay within the wobble of their size: a square of 64 x (1 + 1) has
  // corners at most 64 x 1.4142 from its centre.
  recording_gfx g;
  ps.draw(g);
  for (const draw_record* r : g.of("primitive")) {
    ASSERT_EQ(r->vertices.size(), 4u);
    EXPECT_LE(std::abs(r->vertices[0].x - r->vertices[2].x), 2 * 64 * 1.4142 + 1e-9);
  }
}

TEST(particles, each_lives_its_life_and_is_gone) {
  random_stream rng(1);
  particle_system ps(rng);
  particle_kind k;
  k.life_min = 3;
  k.life_max = 3;
  ps.burst(ps.add_kind(k), 0, 0, 5);
  ps.update();
  ps.update();
  EXPECT_EQ(ps.count(), 5u);
  ps.update();
  EXPECT_EQ(ps.count(), 0u);
}

}  // namespace
}  // namespace vm
