// Steps, reflection and the bounce line: the tables and the cases that decide a bounce.
#include "board/geometry.h"

#include "board/walls.h"
#include "harness/board_fixture.h"

namespace vm::game::test_board {
namespace {

TEST(steps, sixteen_directions_each_cover_22_5_degrees) {
  const int xs[16] = {2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2};
  const int ys[16] = {0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2, 2, 2, 2, 1};
  for (int i = 0; i < 16; ++i) {
    for (double d : {22.5 * i, 22.5 * i + 11.25, 22.5 * i + 22.4}) {
      EXPECT_EQ(angle_modx(d), xs[i]) << d;
      EXPECT_EQ(angle_mody(d), ys[i]) << d;
    }
  }
  EXPECT_EQ(angle_mody(101.25), -2);  // index 4: moves like 90
}

TEST(reflection, reflect_and_reverse) {
  const struct {
    double d, r, out;
  } cases[] = {{0, 90, 180}, {45, 180, 315}, {350, 0, 10},  {0, 45, 90},
               {90, 45, 0},  {0, 0, 0},      {270, 135, 0}, {22.5, 11.25, 0}};
  for (const auto& c : cases) EXPECT_EQ(angle_reflection(c.d, c.r), c.out) << c.d << " off " << c.r;
  const struct { double d, out; } negs[] = {{0, 180}, {270, 90}, {180, 0}, {22.5, 202.5}};
  for (const auto& c : negs) EXPECT_EQ(angle_neg(c.d), c.out);
}

TEST(masks, every_shape_in_every_orientation) {
  const struct {
    wall_shape shape;
    int masks[4];
  } cases[] = {{wall_shape::full, {15, 15, 15, 15}},
               {wall_shape::three_quarter, {14, 13, 7, 11}},
               {wall_shape::half, {10, 12, 5, 3}},
               {wall_shape::diagonal, {6, 9, 6, 9}},
               {wall_shape::quarter, {2, 8, 4, 1}}};
  for (const auto& c : cases) {
    for (int o = 0; o < 4; ++o)
      EXPECT_EQ(wall_mask(c.shape, o), c.masks[o]) << int(c.shape) << "/" << o;
    EXPECT_EQ(wall_mask(c.shape, 4), c.shape == wall_shape::full ? 15 : 0);
  }
}

TEST(quarters, the_centre_lines_belong_to_the_left_and_top) {
  EXPECT_EQ(quarter_bit(32, 32), 1);
  EXPECT_EQ(quarter_bit(33, 32), 2);
  EXPECT_EQ(quarter_bit(32, 33), 4);
  EXPECT_EQ(quarter_bit(96.5, 100), 8);
  EXPECT_EQ(quarter_bit(-10, -10), 1);  // remainders keep the sign: left and top
}

TEST(bounce_line, the_probe_table_and_the_axis_rules) {
  const double table[16] = {-1, 45, 135, 180, 135, 90, 45, 45, 45, 135, 90, 135, 0, 135, 45, -1};
  for (int p = 0; p < 16; ++p) EXPECT_EQ(refl_line_from_probes(p, 45), table[p]) << p;
  // Moving vertically only a horizontal pair can stop the beam; a full set is the near pair.
  const struct {
    int p;
    double d, line;
  } axis[] = {{15, 90, 180}, {13, 270, 0}, {14, 90, 0}, {5, 90, -1}, {15, 0, 90},
              {11, 180, 90}, {14, 0, 90},  {3, 0, -1},  {2, 0, -1}};
  for (const auto& c : axis)
    EXPECT_EQ(refl_line_from_probes(c.p, c.d), c.line) << c.p << "@" << c.d;
}

class bounce_test : public board_test {};

TEST_F(bounce_test, a_beam_meeting_a_wall_finds_the_line_it_hits) {
  load(record(0, 0, tc_emitter) + record(14, 8, tc_receiver) + record(5, 2, tc_rtile_4) +
       record(8, 4, tc_rtile_1, 0));  // top-right quarter only
  const beam_board b = board_view(game.w());
  // Up into the underside of the full wall at (5, 2): straight back.
  const double under = 64 * 3 + 1;  // just below the wall: one step up is inside it
  EXPECT_EQ(get_refl_angle(b, cx(5), under, 90), 180);
  EXPECT_EQ(angle_reflection(90, 180), angle_neg(90));
  // At 45 degrees meeting the underside at a cell edge: off the horizontal line.
  EXPECT_EQ(get_refl_angle(b, cx(5) - 32 + 2, under, 45), 180);
  EXPECT_EQ(angle_reflection(45, 180), 315);
  // At 45 meeting only the bottom-left corner of the quarter at (8, 4): sent back.
  const double qx = 64 * 8 + 32 + 1, qy = 64 * 4 + 32;  // just left of and below the quarter
  EXPECT_EQ(get_refl_angle(b, qx - 2, qy + 2, 45), 135);
  EXPECT_EQ(angle_reflection(45, 135), 225);
  // Along the centre line, rightwards, through that quarter's cell: no bounce.
  EXPECT_EQ(get_refl_angle(b, 64 * 8, cy(4), 0), -1);
  EXPECT_EQ(get_refl_angle(b, cx(8), cy(4), 0), -1);
  // Nothing ahead: no bounce.
  EXPECT_EQ(get_refl_angle(b, cx(3), cy(3), 0), -1);
}

}  // namespace
}  // namespace vm::game::test_board
