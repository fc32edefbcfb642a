// The HUD's still parts are painted with the background's cells, except where something drawn
// below the HUD reaches over them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "board/live_bg.h"
#include "board/mirror.h"
#include "harness/board_fixture.h"
#include "play/game_gui.h"
#include "play/guiheart.h"
#include "startup/boot.h"

namespace vm::game::test_board {
namespace {

// A part of the frame picture as it is copied: left, top, width, height in its own pixels.
using part = std::tuple<double, double, double, double>;

const part top_left{0, 0, 120, 96}, top_bar{120, 0, 782, 96}, top_right{902, 0, 120, 96};
const part left_band{0, 96, 32, 576}, right_band{992, 96, 30, 576};
const std::string receiver_corner = record(14, 0, tc_receiver, 3);

class hud_test : public board_test {
 protected:
  // The frame's parts drawn on the screen and into a canvas since the records were cleared.
  std::set<part> parts(bool on_screen) {
    const picture_id frame = art_registry::get().picture("hud_frame");
    std::set<part> found;
    for (const draw_record* r : game.recording()->of("sprite_part")) {
      if (r->pic == frame && (r->target == no_canvas) == on_screen)
        found.insert({r->args[1], r->args[2], r->args[3], r->args[4]});
    }
    return found;
  }
  // Text drawn on the screen along the top bar.
  int top_bar_texts() {
    int n = 0;
    for (const draw_record* r : game.recording()->of("text"))
      n += r->target == no_canvas && r->args[1] > 20 && r->args[1] < 30 ? 1 : 0;
    return n;
  }
};

TEST_F(hud_test, only_the_frame_parts_something_reaches_over_are_drawn_on_the_screen) {
  const std::string beam_right = record(0, 4, tc_emitter, 0);
  struct reach_case {
    const char* what;
    std::string level;
    double mirror_position;  // of the mirror at (5, 4), when the level has one
    double load;             // the meters' level, held there
    std::set<part> on_screen;
  };
  const reach_case cases[] = {
      {"a beam kept on the board", beam_right + record(5, 4, tc_mirror, 3), 8, 0, {}},
      {"a beam leaving on the right", record(10, 4, tc_emitter, 0), -1, 0, {right_band}},
      {"a beam turned up off the top", beam_right + record(5, 4, tc_mirror, 3), 4, 0, {top_bar}},
      {"the meters a third full",
       beam_right + record(5, 4, tc_mirror, 3),
       8,
       100,
       {left_band, right_band}},
      {"the meters all but full",
       beam_right + record(5, 4, tc_mirror, 3),
       8,
       250,
       {top_left, top_right, left_band, right_band}},
  };
  for (const reach_case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.level + receiver_corner);
    if (c.mirror_position >= 0) {
      mirror* m = at<mirror>(5, 4);
      ASSERT_NE(m, nullptr);
      m->position = c.mirror_position;
      m->angle = c.mirror_position * 11.25;
    }
    // One live frame walks the beam; held after it, the beam and the meters stay as put.
    game.run(1);
    ctrl()->hold();
    beam()->load_level = c.load;
    game.run(2);
    // A breath step's repaint, after the look has settled; no pulse runs yet.
    game.recording()->clear();
    game.run(live_bg::breath_frames);
    ASSERT_FALSE(game.w().exists<heartbeat>(true));
    const std::set<part> screen = parts(true), canvas = parts(false);
    EXPECT_EQ(screen, c.on_screen);
    for (const part& p : c.on_screen) EXPECT_EQ(canvas.count(p), 0u);
    EXPECT_EQ(canvas.size() + screen.size(), 8u);
    EXPECT_EQ(top_bar_texts() > 0, c.on_screen.count(top_bar) > 0);
  }
}

TEST_F(hud_test, the_pulses_keep_their_part_of_the_bottom_band_on_the_screen) {
  // The wide layout's trace, as the boot moves it; the beam goes straight back from a mirror at
  // 90 degrees and stays on the board.
  boot_state(game.w()).heartbeat_shift = 171;
  load(record(0, 4, tc_emitter, 0) + record(5, 4, tc_mirror, 3) + receiver_corner);
  mirror* m = at<mirror>(5, 4);
  ASSERT_NE(m, nullptr);
  m->position = 8;
  m->angle = 90;
  game.run(1);
  ctrl()->hold();
  beam()->load_level = 0;
  game.run(2);
  game.recording()->clear();
  game.run(live_bg::breath_frames);
  ASSERT_FALSE(game.w().exists<heartbeat>(true));
  EXPECT_TRUE(parts(true).empty());
  // Once a pulse runs, one part of the bottom band leaves the background for the screen, and
  // only the part about the slot the pulses show through.
  while (!game.w().exists<heartbeat>(true) && game.w().frame_count() < 300) game.run(1);
  ASSERT_TRUE(game.w().exists<heartbeat>(true));
  game.recording()->clear();
  game.run(live_bg::breath_frames);
  const std::set<part> screen = parts(true);
  ASSERT_EQ(screen.size(), 1u);
  const auto [left, top, w, h] = *screen.begin();
  EXPECT_EQ(top, 672);
  EXPECT_EQ(h, 96);
  // The trace runs between x 131 and 453 of the scene, moved by the layout's shift; the part
  // holds it and a pulse picture's half width round it, and no more than a few pixels besides.
  const double shift = boot_state(game.w()).heartbeat_shift;
  EXPECT_LE(170 + left, 131 + shift - 12);
  EXPECT_GE(170 + left + w, 453 + shift + 12);
  EXPECT_LT(w, 453 - 131 + 2 * 12 + 6);
}

}  // namespace
}  // namespace vm::game::test_board
