// The board's pictures have the extents the game relies on and show what they mean; its sounds are
// sane.
#include "art/board_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/numbers.h"

namespace vm::art {
namespace {

struct rgba {
  double r, g, b, a;  // 0..1
  // The strongest channel, so a saturated red or cyan counts as just as bright as white.
  double brightest() const { return std::max({r, g, b}); }
};

// A pixel packs red in its top byte, then green, blue and, lowest, alpha: 0xFF000080 gives r = 1
// and a = 128/255, about 0.5.
rgba at(const image& img, int x, int y) {
  const std::uint32_t p = img.pixel(x, y);
  return {(p >> 24 & 255) / 255.0, (p >> 16 & 255) / 255.0, (p >> 8 & 255) / 255.0,
          (p & 255) / 255.0};
}

class board_art_test : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so all the tests share one filled registry.
  static void SetUpTestSuite() { register_board_art(); }

  // Renders a picture's frames side by side, so pixel x of frame f lies at f * width + x. The id
  // is checked with EXPECT because googletest's ASSERT macros cannot be used in a function that
  // returns a value.
  static image strip(const std::string& name) {
    const picture_id id = art_registry::get().picture(name);
    EXPECT_NE(id, no_picture) << name;
    return art_registry::get().render_strip(id);
  }

  // Light seen in a box of one frame: opacity times brightness, averaged.
  static double light_in(const image& img, int frame, int x0, int y0, int x1, int y1) {
    // The box is half-open and must not be empty, since its area is the divisor. Frames are taken
    // to be 64 pixels wide, so this does not suit the selector or button pictures.
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const rgba p = at(img, frame * 64 + x, y);
        sum += p.a * p.brightest();
      }
    }
    return sum / ((x1 - x0) * (y1 - y0));
  }

  // Averages alpha alone: a dark solid pixel counts in full here, while light_in() would give it
  // almost nothing.
  static double opacity_in(const image& img, int frame, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) sum += at(img, frame * 64 + x, y).a;
    }
    return sum / ((x1 - x0) * (y1 - y0));
  }
};

// One size serves as both width and height; the origin is expected at half of it, 32 for a
// 64-pixel picture.
struct extent {
  const char* name;
  int size;
  int frames;
};

const std::vector<extent> extents{
    {"el_emitter", 64, 8},        {"el_receiver", 64, 8},    {"el_mirror", 64, 32},
    {"el_random", 64, 8},         {"el_switch", 64, 1},      {"el_switch_symbol", 64, 2},
    {"el_mine", 64, 8},           {"el_adoor", 64, 8},       {"el_rdoor", 64, 8},
    {"el_rtile_4", 64, 1},        {"el_rtile_3", 64, 4},     {"el_rtile_2I", 64, 4},
    {"el_rtile_2X", 64, 4},       {"el_rtile_1", 64, 4},     {"el_atile_4", 64, 1},
    {"el_atile_3", 64, 4},        {"el_atile_2I", 64, 4},    {"el_atile_2X", 64, 4},
    {"el_atile_1", 64, 4},        {"el_lever", 64, 2},       {"el_teleport", 64, 5},
    {"el_ggenerator", 64, 8},     {"board_hole", 64, 1},     {"selector_ring", 96, 1},
    {"selector_triangle", 16, 1}, {"rotate_button", 112, 1}, {"board_cell", 64, 1},
};

TEST_F(board_art_test, every_picture_has_its_size_centred_origin_and_frames_and_none_is_blank) {
  auto& reg = art_registry::get();
  for (const extent& e : extents) {
    SCOPED_TRACE(e.name);
    const picture_def* def = reg.picture_at(reg.picture(e.name));
    // Stops the whole test at the first missing picture, because the lines below read through the
    // pointer.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->width, e.size);
    EXPECT_EQ(def->height, e.size);
    EXPECT_EQ(def->xorigin, e.size / 2.0);
    EXPECT_EQ(def->yorigin, e.size / 2.0);
    EXPECT_EQ(def->frames, e.frames);
    const image img = strip(e.name);
    for (int f = 0; f < e.frames; ++f) {
      // The highest alpha in the frame. A single pixel more than half opaque is enough for the
      // frame to count as drawn, and each frame is judged by itself.
      double seen = 0;
      for (int y = 0; y < e.size; ++y) {
        for (int x = 0; x < e.size; ++x) seen = std::max(seen, at(img, f * e.size + x, y).a);
      }
      EXPECT_GT(seen, 0.5) << "frame " << f;
    }
    // Compares only frames 0 and 1, and both loops end at the first pixel that differs.
    // Single-frame pictures must skip this, as reading e.size further along would leave the strip.
    if (e.frames > 1) {
      // Animated or oriented pictures change from one frame to the next.
      bool differs = false;
      for (int y = 0; y < e.size && !differs; ++y) {
        for (int x = 0; x < e.size && !differs; ++x) {
          differs = img.pixel(x, y) != img.pixel(e.size + x, y);
        }
      }
      EXPECT_TRUE(differs);
    }
  }
}

// Quarter bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
struct wall_case {
  // The ending of the picture name, with one mask per frame in frame order.
  const char* kind;
  std::vector<int> masks;
};

TEST_F(board_art_test, walls_fill_exactly_their_solid_quarters) {
  // Each frame turns the shape a quarter clockwise. For "3", 14 = 2 + 4 + 8 leaves the top left
  // open, then 13 the top right, 7 the bottom right and 11 the bottom left. The diagonal "2X"
  // looks the same after half a turn, so 6 and 9 repeat.
  const std::vector<wall_case> cases{{"4", {15}},
                                     {"3", {14, 13, 7, 11}},
                                     {"2I", {10, 12, 5, 3}},
                                     {"2X", {6, 9, 6, 9}},
                                     {"1", {2, 8, 4, 1}}};
  for (const char* family : {"el_rtile_", "el_atile_"}) {
    for (const wall_case& c : cases) {
      const std::string name = std::string(family) + c.kind;
      const image img = strip(name);
      for (std::size_t f = 0; f < c.masks.size(); ++f) {
        for (int q = 0; q < 4; ++q) {
          // Samples the middle of each quarter, well away from the edges where neighbouring
          // quarters meet. Bit 3 of frame 1 is read at x = 64 + 32 + 16 = 112, y = 32 + 16 = 48.
          const int x = int(f) * 64 + (q % 2) * 32 + 16;
          const int y = (q / 2) * 32 + 16;
          const double a = at(img, x, y).a;
          // Both outcomes are checked, so a wall that fills too much fails just as one that fills
          // too little.
          if (c.masks[f] & (1 << q)) {
            EXPECT_GT(a, 0.95) << name << " frame " << f << " quarter bit " << (1 << q);
          } else {
            EXPECT_LT(a, 0.1) << name << " frame " << f << " quarter bit " << (1 << q);
          }
        }
      }
    }
  }
  // Reflecting and absorbing walls must not be mistaken for one another.
  const rgba shiny = at(strip("el_rtile_4"), 32, 32);
  const rgba matte = at(strip("el_atile_4"), 32, 32);
  EXPECT_GT(shiny.brightest(), matte.brightest() + 0.2);
}

// Along a drawing angle: counter-clockwise from +x, y downward.
void offset(double deg, double dist, int& x, int& y) {
  // Measured from the centre (32, 32) of a 64-pixel frame: angle 0 at distance 14 gives (46, 32).
  // A negative distance lands on the opposite side of the centre.
  x = int(std::floor(32 + lengthdir_x(dist, deg)));
  y = int(std::floor(32 + lengthdir_y(dist, deg)));
}

TEST_F(board_art_test, mirror_frames_show_a_bright_bar_at_their_angle_and_nothing_bright_across) {
  const image img = strip("el_mirror");
  for (int f = 0; f < 32; ++f) {
    // 32 frames of 11.25 degrees make a full turn, the last one standing at 348.75.
    const double deg = f * 11.25;
    // Two points on each half of the bar; the centre is left out because it lies on the crossing
    // line as well and could not tell the two directions apart.
    for (const double dist : {-22.0, -14.0, 14.0, 22.0}) {
      int x = 0, y = 0;
      offset(deg, dist, x, y);
      const rgba on = at(img, f * 64 + x, y);
      EXPECT_GT(on.a * on.brightest(), 0.55) << "frame " << f << " along " << dist;
      // The same distances at a right angle to the bar. Without this check a bright disc would
      // pass at every angle.
      offset(deg + 90, dist, x, y);
      const rgba off = at(img, f * 64 + x, y);
      EXPECT_LT(off.a * off.brightest(), 0.35) << "frame " << f << " across " << dist;
    }
  }
}

TEST_F(board_art_test, doors_are_solid_except_for_a_channel_at_their_angle) {
  for (const char* name : {"el_adoor", "el_rdoor"}) {
    const image img = strip(name);
    for (int f = 0; f < 8; ++f) {
      // Eight steps of 22.5 degrees end at 157.5. Half a turn is enough, since a straight channel
      // through the centre looks the same when turned by 180.
      const double deg = f * 22.5;
      // Distance 0 is included here, so the channel has to run right through the middle and not
      // stop short of it.
      for (const double dist : {-24.0, -12.0, 0.0, 12.0, 24.0}) {
        int x = 0, y = 0;
        offset(deg, dist, x, y);
        EXPECT_LT(at(img, f * 64 + x, y).a, 0.3) << name << " frame " << f << " along " << dist;
      }
      // Solid 20 pixels to either side of the centre, which keeps the channel narrow and its
      // direction plain.
      for (const double dist : {-20.0, 20.0}) {
        int x = 0, y = 0;
        offset(deg + 90, dist, x, y);
        EXPECT_GT(at(img, f * 64 + x, y).a, 0.95) << name << " frame " << f << " across " << dist;
      }
    }
  }
}

TEST_F(board_art_test, emitter_fires_to_the_right_and_receiver_opens_to_the_right) {
  const image emitter = strip("el_emitter");
  const image receiver = strip("el_receiver");
  for (int f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    // The lens side carries far more light than the armoured back.
    EXPECT_GT(light_in(emitter, f, 43, 0, 64, 64), 2 * light_in(emitter, f, 0, 0, 21, 64));
    // Closed at the back, top and bottom; open between the jaws on the right.
    EXPECT_GT(opacity_in(receiver, f, 7, 28, 13, 36), 0.95);
    EXPECT_GT(opacity_in(receiver, f, 28, 8, 36, 14), 0.95);
    EXPECT_GT(opacity_in(receiver, f, 28, 50, 36, 56), 0.95);
    // An average over the opening, so a faint glow between the jaws is allowed as long as it stays
    // below a fifth of full opacity.
    EXPECT_LT(opacity_in(receiver, f, 48, 28, 60, 36), 0.2);
  }
}

// The length limits are inclusive; loops marks the sounds whose two ends are also checked for
// quiet.
struct sound_case {
  const char* name;
  double min_seconds;
  double max_seconds;
  bool loops;
};

TEST_F(board_art_test, sounds_are_moderate_and_loops_meet_at_silence) {
  const std::vector<sound_case> cases{{"snd_switch_hit", 0.005, 0.1, false},
                                      {"snd_overload", 0.9, 1.1, true},
                                      {"snd_random_mirror", 0.9, 1.1, true},
                                      {"snd_lever", 0.05, 0.5, false},
                                      {"snd_explosion", 0.5, 0.7, false}};
  auto& reg = art_registry::get();
  for (const sound_case& c : cases) {
    SCOPED_TRACE(c.name);
    const sound_id id = reg.sound(c.name);
    ASSERT_NE(id, no_sound);
    const std::vector<float>& s = reg.samples(id).samples;
    // An empty sound has no front() or back() to read, so the test must stop here.
    ASSERT_FALSE(s.empty());
    // The cast keeps the fraction, without which a sound shorter than a second could come out as
    // 0.
    const double seconds = double(s.size()) / audio_rate;
    EXPECT_GE(seconds, c.min_seconds);
    EXPECT_LE(seconds, c.max_seconds);
    float peak = 0;
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    // The lower bound catches a sound that is as good as silent, the upper one a sound that is too
    // loud.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.85f);
    if (c.loops) {
      // When a loop repeats, its last sample is followed by its first. With both within 0.05 of
      // silence the jump between them stays under 0.1, even if they have opposite signs.
      EXPECT_LT(std::fabs(s.front()), 0.05f);
      EXPECT_LT(std::fabs(s.back()), 0.05f);
    }
  }
}

}  // namespace
}  // namespace vm::art
