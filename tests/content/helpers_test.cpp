// The shared operations, each against a table of cases.
#include "content/helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/test_game.h"

namespace vm::game {
namespace {

// The result is made of whole pairs of upper-case digits, so an odd count gains a leading zero:
// 256 is 100 in hexadecimal and comes out as "0100". Fractions are dropped, not rounded (0.7 gives
// "00"), and a negative number gives "00".
TEST(hex_codec, dec_to_hex) {
  const struct {
    double n;
    const char* hex;
  } cases[] = {{0, "00"},       {-5, "00"},        {0.5, "00"}, {0.7, "00"},   {1, "01"},
               {15, "0F"},      {16, "10"},        {255, "FF"}, {256, "0100"}, {4095, "0FFF"},
               {65535, "FFFF"}, {65536, "010000"}, {10, "0A"}};
  for (const auto& c : cases) EXPECT_EQ(dec_to_hex(c.n), c.hex) << c.n;
}

// A pair may be in either case and an empty text is 0. One character that is not a hexadecimal
// digit makes the whole result -1, so a sign, a leading space and the x of "0x1" are all refused.
TEST(hex_codec, hex_to_dec) {
  const struct {
    const char* s;
    double n;
  } cases[] = {{"", 0},    {"0a", 10}, {"ff", 255}, {"FF", 255}, {"0100", 256},
               {"1G", -1}, {"-1", -1}, {"0x1", -1}, {" 1", -1},  {"10", 16}};
  for (const auto& c : cases) EXPECT_EQ(hex_to_dec(c.s), c.n) << '"' << c.s << '"';
  // 70000 needs five digits, so it passes through "011170"; the added leading zero must not change
  // the value read back.
  for (double n : {0.0, 1.0, 171.0, 4095.0, 70000.0}) EXPECT_EQ(hex_to_dec(dec_to_hex(n)), n);
}

// The negative rows agree with reading the bits of -n - 1: -1 reads as 0, -2 as 1, and -5 as 4,
// whose bit 0 is clear. The last row is 2 to the power 40, which a 32-bit integer could not hold.
TEST(bit_maps, get_set_toggle_and_count) {
  const struct {
    double n, p, bit;
  } gets[] = {{5, 0, 1},  {5, 1, 0},  {5, 2, 1},  {-1, 0, 0},
              {-2, 0, 1}, {-5, 0, 0}, {0, 40, 0}, {1099511627776.0, 40, 1}};
  for (const auto& c : gets) EXPECT_EQ(bit_get(c.n, c.p), c.bit) << c.n << " bit " << c.p;

  EXPECT_EQ(bit_set(0, 3, 1), 8);
  EXPECT_EQ(bit_set(8, 3, 0.4), 0);  // 0.4 counts as false
  EXPECT_EQ(bit_set(8, 3, 0.6), 8);
  EXPECT_EQ(bit_toggle(5, 0), 4);
  EXPECT_EQ(bit_toggle(4, 0), 5);

  const struct {
    double n, count;
  } counts[] = {{0, 0}, {7, 3}, {-3, 0}, {255, 8}, {1024, 1}, {std::pow(2.0, 4) - 1, 4}};
  // A negative number counts no bits at all, although bit_get finds a set bit in -2.
  for (const auto& c : counts) EXPECT_EQ(active_bit_counter(c.n), c.count) << c.n;
}

// The padding repeats from its own start and is cut to the room left: "x" to 5 with "abc" needs
// four characters, so "abca" goes in front. A text longer than the length keeps its first
// characters, as "12345" to 3 gives "123".
TEST(texts, string_lpad) {
  const struct {
    const char* s;
    int len;
    const char* pad;
    const char* out;
  } cases[] = {{"7", 3, "0", "007"},     {"12345", 3, "0", "123"}, {"x", 5, "ab", "ababx"},
               {"x", 5, "abc", "abcax"}, {"", 2, "0", "00"},       {"42", 2, "0", "42"}};
  for (const auto& c : cases) EXPECT_EQ(string_lpad(c.s, c.len, c.pad), c.out) << c.s;
}

// A key that is not in the map counts as 0, and the value returned is the one stored after the
// step.
TEST(maps, map_inc_value_counts_from_zero) {
  kv_map m;
  EXPECT_EQ(map_inc_value(m, "stats_games"), 1);
  EXPECT_EQ(m.number("stats_games"), 1);
  m.set("stats_glitches", 25);
  EXPECT_EQ(map_inc_value(m, "stats_glitches"), 26);
}

// The result is a - b brought into the range from -180 up to but not including 180. For 10 and 350
// the difference is -340, and one full turn more gives 20. A half turn comes out as -180 whichever
// angle is first.
TEST(angles, angle_diff) {
  const struct {
    double a, b, d;
  } cases[] = {{10, 350, 20}, {350, 10, -20}, {0, 180, -180},  {180, 0, -180}, {190, 0, -170},
               {0, 0, 0},     {720, 0, 0},    {-90, 90, -180}, {45, -45, 90}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(angle_diff(c.a, c.b), c.d) << c.a << " - " << c.b;
}

TEST(texts, string_width_wrap_with_the_real_font) {
  test::test_game game;
  gfx& g = game.graphics();
  g.set_font(font_role::menu);
  // The limit is measured, not written as a number, so the cases hold whatever the font's widths
  // are. The font has to be set before measuring.
  const double two_words = g.text_width("aaa bbb");
  EXPECT_EQ(string_width_wrap(g, "aaa bbb ccc", two_words, '#'), "aaa bbb#ccc");
  // A text that fits comes back as it was, spaces and all.
  EXPECT_EQ(string_width_wrap(g, "aaa bbb ccc", 10000, '#'), "aaa bbb ccc");
  // A break already in the text ends a line; only the line that is too wide is broken.
  EXPECT_EQ(string_width_wrap(g, "aaa#bbb ccc ddd", two_words, '#'), "aaa#bbb ccc#ddd");
  // A word wider than the width stays whole on a line of its own.
  const std::string wrapped =
      string_width_wrap(g, "a wonderfullylongword b", g.text_width("a b"), '#');
  EXPECT_EQ(wrapped, "a#wonderfullylongword#b");
  // Every line of a long wrapped text fits.
  const std::string text = "the beam bounces off mirrors and walls and jumps between teleports";
  const std::string out = string_width_wrap(g, text, 300, '#');
  std::size_t start = 0;
  // The line is measured before the test for the end, so the last one, which has no break after
  // it, is checked too. There the count is npos - start, which substr cuts to what is left.
  for (;;) {
    const std::size_t at = out.find('#', start);
    EXPECT_LE(g.text_width(out.substr(start, at - start)), 300) << out;
    if (at == std::string::npos) break;
    start = at + 1;
  }
}

// An entity is named by its id, not its pointer, so an id kept after the entity is gone can still
// be passed in: find gives null for it.
TEST(entities, destroy_if_exists_ignores_none_and_removed) {
  test::test_game game;
  entity* e = game.w().create<entity>(0, 0);
  const entity_id id = e->id();
  destroy_if_exists(game.w(), no_entity);
  destroy_if_exists(game.w(), id);
  EXPECT_EQ(game.w().find(id), nullptr);
  destroy_if_exists(game.w(), id);  // already gone: nothing happens
  EXPECT_EQ(game.w().count<entity>(), 0);
}

}  // namespace
}  // namespace vm::game
