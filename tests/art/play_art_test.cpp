// Play-screen pictures keep the extents and clear windows the HUD relies on; sounds loop cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/curtain_art.h"
#include "art/hud_art.h"
#include "art/icon_art.h"
#include "art/menu_art.h"
#include "art/play_sounds.h"
#include "art/tutorial_art.h"
#include "platform/art.h"

namespace vm::art {
namespace {

struct rgba {
  double r, g, b, a;  // 0..1
  double brightest() const { return std::max({r, g, b}); }
  double light() const { return a * brightest(); }
};

rgba at(const image& img, int x, int y) {
  const std::uint32_t p = img.pixel(x, y);
  return {(p >> 24 & 255) / 255.0, (p >> 16 & 255) / 255.0, (p >> 8 & 255) / 255.0,
          (p & 255) / 255.0};
}

class play_art_test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_hud_art();
    register_icon_art();
    register_curtain_art();
    register_tutorial_art();
    register_menu_art();
    register_play_sounds();
  }

  static image strip(const std::string& name) {
    const picture_id id = art_registry::get().picture(name);
    EXPECT_NE(id, no_picture) << name;
    return art_registry::get().render_strip(id);
  }

  static const std::vector<float>& samples(const std::string& name) {
    auto& reg = art_registry::get();
    const sound_id id = reg.sound(name);
    EXPECT_NE(id, no_sound) << name;
    return reg.samples(id).samples;
  }

  // Share of a rectangle's pixels passing a test.
  template <class Test>
  static double share(const image& img, int x0, int y0, int x1, int y1, const Test& test) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) hits += test(at(img, x, y)) ? 1 : 0;
    }
    return double(hits) / double((x1 - x0) * (y1 - y0));
  }
};

struct extent {
  std::string name;
  int width, height;
  double xorigin, yorigin;
};

std::vector<extent> extents() {
  std::vector<extent> e{
      {"hud_frame", 1022, 768, 0, 0},       {"icon_pack", 48, 48, 24, 24},
      {"icon_robot", 48, 48, 24, 24},       {"icon_level", 48, 48, 24, 24},
      {"curtain_left", 720, 768, 720, 384}, {"curtain_right", 720, 768, 0, 384},
      {"menu_gear", 200, 200, 100, 100},    {"heartbeat_pulse", 24, 24, 12, 12},
      {"icon_highscore", 48, 48, 24, 24},   {"icon_points", 48, 48, 24, 24},
      {"icon_coins", 48, 48, 24, 24},       {"icon_ok", 64, 64, 32, 32},
      {"icon_achievements", 48, 61, 0, 0},  {"icon_pause", 64, 64, 32, 32},
      {"icon_shop", 64, 64, 32, 32},        {"pwup_time", 64, 64, 32, 32},
      {"pwup_nitro", 64, 64, 32, 32},       {"pwup_nanobots", 64, 64, 32, 32},
  };
  for (int i = 1; i <= 11; ++i) e.push_back({"tutorial_" + std::to_string(i), 240, 240, 120, 120});
  return e;
}

TEST_F(play_art_test, every_picture_has_its_extent_and_origin_and_is_not_blank) {
  auto& reg = art_registry::get();
  for (const extent& e : extents()) {
    SCOPED_TRACE(e.name);
    const picture_def* def = reg.picture_at(reg.picture(e.name));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->width, e.width);
    EXPECT_EQ(def->height, e.height);
    EXPECT_EQ(def->xorigin, e.xorigin);
    EXPECT_EQ(def->yorigin, e.yorigin);
    EXPECT_EQ(def->frames, 1);
    const image img = strip(e.name);
    ASSERT_EQ(img.width(), e.width);
    EXPECT_GT(share(img, 0, 0, e.width, e.height, [](const rgba& p) { return p.a > 0.5; }), 0.02);
  }
}

TEST_F(play_art_test, hud_frame_keeps_its_windows_clear_and_draws_the_frame_around_them) {
  const image hud = strip("hud_frame");
  // In picture coordinates: the design space shifted 170 px left.
  struct window {
    const char* what;
    int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1)
  };
  const std::vector<window> clear{{"board", 32, 96, 992, 672},
                                  {"left meter", 2, 75, 22, 637},
                                  {"right meter", 1001, 75, 1021, 637},
                                  {"score", 633, 723, 893, 757}};
  for (const window& w : clear) {
    SCOPED_TRACE(w.what);
    // Every pixel: the board must show through untouched, even at its very edge.
    EXPECT_EQ(share(hud, w.x0, w.y0, w.x1, w.y1, [](const rgba& p) { return p.a > 0; }), 0.0);
  }
  // The clock disc of radius 37 is drawn inside the socket.
  for (int a = 0; a < 360; a += 10) {
    const double r = 37;
    const int x = int(std::floor(511 + r * std::cos(a * 3.14159265 / 180)));
    const int y = int(std::floor(727 + r * std::sin(a * 3.14159265 / 180)));
    EXPECT_EQ(at(hud, x, y).a, 0) << "clock at " << a;
  }
  EXPECT_EQ(at(hud, 511, 727).a, 0);
  // Solid where the frame is: the lit line round the board, the meter tracks' outlines,
  // the clock socket and the top bar.
  struct solid_point {
    const char* what;
    int x, y;
  };
  const std::vector<solid_point> solid{
      {"frame left", 29, 384},    {"frame right", 994, 384},        {"frame top", 512, 93},
      {"frame bottom", 512, 674}, {"left track", 1, 356},           {"left track inner", 22, 356},
      {"right track", 1021, 356}, {"right track inner", 1000, 356}, {"clock socket", 511 + 41, 727},
      {"top bar", 513, 5},        {"bottom bar", 300, 700},
  };
  for (const solid_point& s : solid) EXPECT_GT(at(hud, s.x, s.y).a, 0.8) << s.what;
  // The line round the board is lit, not just opaque.
  EXPECT_GT(at(hud, 29, 384).light(), 0.7);
  EXPECT_GT(at(hud, 512, 93).light(), 0.7);
}

TEST_F(play_art_test, the_top_plate_keeps_its_marks_clear_of_the_pause_button) {
  const image hud = strip("hud_frame");
  // The pause button is drawn over the plate's centre, x 511 and y 35 in picture coordinates,
  // a disc of radius 32; the plate's own marks under it would be hidden or peep out round it.
  const auto under_pause = [](int x, int y) { return std::hypot(x - 511, y - 35) <= 34; };
  const auto is_amber = [](const rgba& p) { return p.a > 0.5 && p.r > 0.6 && p.b < 0.4; };
  const auto is_cyan_mark = [](const rgba& p) { return p.a > 0.5 && p.g > 0.45 && p.b > 0.45; };
  int amber_under = 0, amber_beside = 0, cyan_under = 0, cyan_left = 0, cyan_right = 0;
  // Between the robot reading's slot and the level reading's slot, above the plate's lit trim.
  for (int y = 13; y < 46; ++y) {
    for (int x = 464; x < 610; ++x) {
      const rgba p = at(hud, x, y);
      const bool under = under_pause(x, y);
      if (is_amber(p)) ++(under ? amber_under : amber_beside);
      if (is_cyan_mark(p)) ++(under ? cyan_under : x < 511 ? cyan_left : cyan_right);
    }
  }
  EXPECT_EQ(amber_under, 0) << "the bolt sits under the pause button";
  EXPECT_GT(amber_beside, 20) << "the bolt is drawn beside it";
  EXPECT_EQ(cyan_under, 0) << "marks under the pause button";
  EXPECT_GT(cyan_left, 10) << "marks left of the pause button";
  EXPECT_GT(cyan_right, 10) << "marks right of the pause button";
}

TEST_F(play_art_test, curtain_halves_are_solid_and_glow_where_they_meet) {
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    const image img = strip(left ? "curtain_left" : "curtain_right");
    EXPECT_GT(share(img, 0, 0, 720, 768, [](const rgba& p) { return p.a > 0.95; }), 0.97);
    // The seam lies at the origin's side: x 720 for the left half, 0 for the right.
    const int seam_x0 = left ? 712 : 0;
    const int outer_x0 = left ? 0 : 712;
    double seam = 0, outer = 0;
    for (int y = 0; y < 768; y += 4) {
      for (int dx = 0; dx < 8; ++dx) {
        const rgba s = at(img, seam_x0 + dx, y);
        const rgba o = at(img, outer_x0 + dx, y);
        seam += s.a * (s.g + s.b - 2 * s.r);
        outer += o.a * (o.g + o.b - 2 * o.r);
      }
    }
    EXPECT_GT(seam, 10 * std::max(outer, 1.0)) << "cyan light belongs on the meeting edge";
  }
}

TEST_F(play_art_test, tutorial_pages_show_lit_scenes_made_of_the_board_pieces) {
  std::vector<image> pages;
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE(i);
    pages.push_back(strip("tutorial_" + std::to_string(i)));
    const double lit =
        share(pages.back(), 0, 0, 240, 240, [](const rgba& p) { return p.light() > 0.6; });
    EXPECT_GT(lit, 0.02) << "a page needs a beam or a glow to say what it shows";
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (std::size_t j = i + 1; j < pages.size(); ++j) {
      const bool same =
          std::equal(pages[i].data(), pages[i].data() + 240 * 240 * 4, pages[j].data());
      EXPECT_FALSE(same) << "pages " << i + 1 << " and " << j + 1;
    }
  }
  // The reflecting wall page's tiles come from the board's own polished wall picture.
  EXPECT_GT(share(pages[8], 30, 180, 210, 225, [](const rgba& p) { return p.light() > 0.3; }), 0.8);
}

TEST_F(play_art_test, hud_icons_are_light_and_grey_so_they_take_a_tint) {
  for (const char* name : {"icon_pack", "icon_robot", "icon_level"}) {
    SCOPED_TRACE(name);
    const image img = strip(name);
    double weight = 0, r = 0, g = 0, b = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        const rgba p = at(img, x, y);
        weight += p.a;
        r += p.a * p.r;
        g += p.a * p.g;
        b += p.a * p.b;
      }
    }
    ASSERT_GT(weight, 200);
    EXPECT_GT((r + g + b) / (3 * weight), 0.6);
    EXPECT_LT((std::max({r, g, b}) - std::min({r, g, b})) / weight, 0.08);
  }
}

struct sound_case {
  const char* name;
  double min_seconds, max_seconds;
  bool loops;
};

// The jump across a loop's seam is no bigger than the sound's ordinary steps.
void expect_seamless(const std::vector<float>& s) {
  double steps = 0;
  for (std::size_t i = 1; i < s.size(); ++i) steps += std::fabs(s[i] - s[i - 1]);
  const double typical = steps / double(s.size() - 1);
  EXPECT_LE(std::fabs(s.front() - s.back()), 4 * typical + 1e-4);
  EXPECT_LT(std::fabs(s.front()), 0.05f);
  EXPECT_LT(std::fabs(s.back()), 0.05f);
}

TEST_F(play_art_test, sounds_are_in_range_and_loops_meet_without_a_click) {
  const std::vector<sound_case> cases{
      {"snd_connection", 0.8, 1.3, false},   {"snd_failure", 0.8, 1.3, false},
      {"snd_switch", 0.2, 0.4, false},       {"snd_tally", 0.005, 0.04, false},
      {"snd_transition", 0.45, 0.75, false}, {"snd_countdown", 0.1, 0.2, false},
      {"snd_achievement", 0.6, 1.0, false},  {"snd_nitro", 0.9, 1.1, true},
      {"snd_nanobots", 0.8, 1.2, false},     {"snd_time", 0.35, 0.65, false},
      {"snd_buy", 0.35, 0.65, false},        {"snd_item", 0.35, 0.65, false},
  };
  auto& reg = art_registry::get();
  for (const sound_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(reg.sound_at(reg.sound(c.name))->music);
    const std::vector<float>& s = samples(c.name);
    ASSERT_GT(s.size(), 2u);
    const double seconds = double(s.size()) / audio_rate;
    EXPECT_GE(seconds, c.min_seconds);
    EXPECT_LE(seconds, c.max_seconds);
    float peak = 0;
    for (const float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.85f);
    if (c.loops) {
      expect_seamless(s);
    } else {
      EXPECT_LT(std::fabs(s.back()), 0.02f) << "a sound that stops mid-swing clicks";
    }
  }
}

TEST_F(play_art_test, tally_tick_is_soft_enough_to_repeat_every_frame) {
  const std::vector<float>& s = samples("snd_tally");
  double energy = 0, roughness = 0;
  float peak = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    energy += double(s[i]) * s[i];
    if (i > 0) roughness += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    peak = std::max(peak, std::fabs(s[i]));
  }
  EXPECT_LE(peak, 0.4f);
  // The energy of the sample-to-sample steps against the signal's: small for a round tone
  // below a few kHz, near 2 for white noise.
  EXPECT_LT(roughness / energy, 0.1);
  EXPECT_LT(std::fabs(s.front()), 0.02f);
}

TEST_F(play_art_test, music_tracks_are_long_moderate_loops) {
  auto& reg = art_registry::get();
  for (const char* name : {"music_menu", "music_play"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(reg.sound_at(reg.sound(name))->music);
    const std::vector<float>& s = samples(name);
    const double seconds = double(s.size()) / audio_rate;
    EXPECT_GT(seconds, 10);
    EXPECT_LT(seconds, 30);
    float peak = 0;
    double energy = 0;
    for (const float v : s) {
      peak = std::max(peak, std::fabs(v));
      energy += double(v) * v;
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.65f);
    // Not one loud hit over near silence: the loop carries sound all through.
    EXPECT_GT(std::sqrt(energy / double(s.size())), 0.08);
    expect_seamless(s);
  }
}

}  // namespace
}  // namespace vm::art
