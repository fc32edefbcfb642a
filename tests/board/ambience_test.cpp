// The board's ambience: the live background and its cells, the lever's square flashes and
// the shine along a won beam.
#include <cmath>

#include "board/board_ops.h"
#include "board/live_bg.h"
#include "board/shine.h"
#include "board/square_fx.h"
#include "harness/board_fixture.h"

namespace vm::game::test_board {
namespace {

const std::string beam_right = record(0, 4, tc_emitter, 0);
const std::string receiver_corner = record(14, 0, tc_receiver, 3);

class ambience_test : public board_test {
 protected:
  live_bg& bg() { return *game.w().first<live_bg>(true); }
};

TEST_F(ambience_test, the_background_follows_the_time_left_until_the_win) {
  struct time_case {
    double time, gb, r, beat_speed;
  };
  const time_case cases[] = {
      {60, 127.5, 127.5, 143.5},
      {120, 255, 0, 271},
      {150, 255, 0, 271},  // the time power-up: still cyan
      {0, 0, 255, 16},
  };
  load(beam_right + receiver_corner);
  for (const time_case& c : cases) {
    SCOPED_TRACE(c.time);
    ctrl()->time = c.time;
    game.run(1);
    EXPECT_DOUBLE_EQ(bg().gb, c.gb);
    EXPECT_DOUBLE_EQ(bg().r, c.r);
    EXPECT_DOUBLE_EQ(bg().beat_speed, c.beat_speed);
  }
  ctrl()->time = 60;
  game.run(1);
  EXPECT_EQ(bg().color, (colour{128, 128, 128}));
  // Won: the tint stays as it was however the clock moves.
  ctrl()->connected = 1;
  ctrl()->time = 120;
  game.run(1);
  EXPECT_DOUBLE_EQ(bg().gb, 127.5);
  EXPECT_DOUBLE_EQ(bg().beat_speed, 143.5);
}

TEST_F(ambience_test, background_cells_fill_the_scene_and_draw_in_the_robot_s_look) {
  struct layout_case {
    int width;
    int columns;
  };
  for (const layout_case c : {layout_case{1366, 10}, layout_case{1024, 7}}) {
    SCOPED_TRACE(c.width);
    game.w().find_scene("playground")->width = c.width;
    load(beam_right + receiver_corner);
    const std::vector<backg_cell*> cells = game.w().each<backg_cell>(true);
    ASSERT_EQ(int(cells.size()), c.columns * 5);
    const double left = game.w().current_view().x;
    // Column by column, top to bottom; even columns stand half a row lower.
    EXPECT_EQ(cells[0]->x, left);
    EXPECT_EQ(cells[0]->y, 95);
    EXPECT_EQ(cells[5]->x, left + 160);
    EXPECT_EQ(cells[5]->y, 0);
    EXPECT_EQ(cells.back()->x, left + 160 * (c.columns - 1));
    EXPECT_EQ(cells.back()->y, 190 * 4 + ((c.columns - 1) % 2 == 0 ? 95 : 0));
  }

  struct frame_case {
    double level_rel;
    int frame;
  };
  // Below 1 (the boot leaves -1) the pictures wrap on backwards.
  const frame_case frames[] = {{1, 0}, {4, 0}, {7, 0}, {2, 1}, {5, 1},
                               {8, 1}, {3, 2}, {6, 2}, {0, 2}, {-1, 1}};
  for (const frame_case& f : frames) {
    SCOPED_TRACE(f.level_rel);
    EXPECT_EQ(backg_cell::picture_frame(f.level_rel), f.frame);
  }
  // The drawn cells use it, stretched and tinted.
  glob(game.w()).level_selected_rel = 5;
  game.recording()->clear();
  game.run(1);
  const picture_id pic = art_registry::get().picture("backg_cell");
  int drawn = 0;
  for (const draw_record* r : game.recording()->of("sprite")) {
    if (r->pic != pic) continue;
    ++drawn;
    EXPECT_EQ(r->args[0], 1);
    EXPECT_EQ(r->col, bg().color);
    EXPECT_GE(r->args[3], 1);
    EXPECT_LE(r->args[3], 1.13);
  }
  EXPECT_EQ(drawn, 35);
}

TEST_F(ambience_test, the_cells_are_painted_into_one_canvas_at_each_breath_step_or_new_tint) {
  load(beam_right + receiver_corner);
  recording_gfx& rec = *game.recording();
  const picture_id cell = art_registry::get().picture("backg_cell");
  // Per frame: how many cells were painted, and into which canvas the screen shows.
  const auto frame_drawn = [&] {
    rec.clear();
    game.run(1);
    int painted = 0;
    for (const draw_record* r : rec.of("sprite")) {
      if (r->pic != cell) continue;
      EXPECT_NE(r->target, no_canvas) << "a cell drawn straight on the screen";
      ++painted;
    }
    const draw_record* shown = rec.last("canvas_draw");
    EXPECT_NE(shown, nullptr);
    if (shown) {
      EXPECT_EQ(shown->target, no_canvas);
    }
    return painted;
  };
  ctrl()->connected = 1;  // won: the tint stands however the clock runs
  game.run(live_bg::breath_frames);
  const int cells = int(game.w().count<backg_cell>());
  int repaints = 0;
  for (int f = 0; f < 3 * live_bg::breath_frames; ++f) {
    const int painted = frame_drawn();
    EXPECT_TRUE(painted == 0 || painted == cells) << painted;
    repaints += painted == cells ? 1 : 0;
  }
  EXPECT_EQ(repaints, 3);
  // A new tint is painted in the frame it comes; so is a canvas the device lost.
  ctrl()->connected = 0;
  ctrl()->time = 10;
  EXPECT_EQ(frame_drawn(), cells);
  game.graphics().canvases_lost();
  EXPECT_EQ(frame_drawn(), cells);
}

TEST_F(ambience_test, a_cell_swells_and_shrinks_in_width_then_in_height) {
  load(beam_right + receiver_corner);
  backg_cell* c = game.w().first<backg_cell>(true);
  ctrl()->time = 0;  // beat 16: quick
  game.run(1);
  c->size_w = 1;
  c->size_h = 1;
  c->g_w = 1;
  c->g_h = 0;
  double widest = 1;
  int frames = 0;
  while (c->g_h == 0 && frames < 1000) {
    game.run(1);
    ++frames;
    widest = std::max(widest, c->size_w);
    if (c->g_h == 0) {
      ASSERT_EQ(c->size_h, 1);
    }
  }
  EXPECT_GT(widest, 1.12);
  EXPECT_LT(widest, 1.12 + 2.0 / 16);
  EXPECT_EQ(c->size_w, 1);
  EXPECT_EQ(c->g_w, 0);
  EXPECT_EQ(c->g_h, 1);
  // About 2 x 0.12 x 16 frames there and back.
  EXPECT_NEAR(frames, 2 * 0.12 * 16, 3);
  while (c->g_w == 0 && frames < 2000) {
    game.run(1);
    ++frames;
    if (c->g_w == 0) {
      ASSERT_EQ(c->size_w, 1);
    }
  }
  EXPECT_EQ(c->size_h, 1);
  EXPECT_EQ(c->g_w, 1);
}

TEST_F(ambience_test, a_lever_flashes_each_element_it_moves_for_twenty_drawn_frames) {
  load(beam_right + receiver_corner + record(9, 8, tc_lever) +
       record(3, 1, tc_rtile_4, 0, 0, tie_of(9, 8)) + record(5, 1, tc_mirror, 3, 0, tie_of(9, 8)) +
       record(7, 7, tc_adoor, 0, 4, tie_of(9, 8)) + record(8, 7, tc_mirror, 3));
  game.recording()->clear();
  switch_lever(game.w(), 9, 8);
  EXPECT_EQ(game.w().count<square_fx>(), 3);
  game.run(19);
  ASSERT_EQ(game.w().count<square_fx>(), 3);
  game.recording()->clear();
  game.run(1);
  EXPECT_EQ(game.w().count<square_fx>(), 0);
  // The last of the twenty: an outline 336 out from the element, nearly faded.
  int last = 0;
  for (const draw_record* r : game.recording()->of("rectangle")) {
    if (r->col != c_cyan || !r->outline) continue;
    ++last;
    EXPECT_DOUBLE_EQ(r->args[2] - r->args[0], 2 * 336);
    EXPECT_NEAR(r->alpha, 0.05, 1e-9);
  }
  EXPECT_EQ(last, 3);
}

TEST_F(ambience_test, shine_paths_split_at_every_teleport_arrival) {
  const point o{202, 96};
  EXPECT_TRUE(shine_paths({}, o).empty());
  const std::vector<ray_point> straight{{32, 288, 1}, {320, 288, 1}, {648, 288, 1}};
  ASSERT_EQ(shine_paths(straight, o).size(), 1u);
  EXPECT_EQ(shine_paths(straight, o)[0].points().front().x, 234);
  EXPECT_EQ(shine_paths(straight, o)[0].points().front().y, 384);
  // Two jumps: each arrival starts a path of its own, and the departure ends the last one.
  const std::vector<ray_point> jumps{{32, 288, 1},  {160, 288, 1}, {416, 160, 0},
                                     {544, 160, 1}, {96, 480, 0},  {96, 544, 1}};
  const std::vector<path> p = shine_paths(jumps, o);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].size(), 2u);
  EXPECT_EQ(p[1].points().front().x, 618);
  EXPECT_EQ(p[1].points().front().y, 256);
  EXPECT_EQ(p[2].size(), 2u);
}

TEST_F(ambience_test, the_winning_shine_runs_the_beam_and_jumps_across_the_teleport) {
  // Into the teleport at (2, 4), out of its partner at (6, 2), head on into the receiver.
  load(beam_right + record(2, 4, tc_teleport_0) + record(6, 2, tc_teleport_0) +
       record(10, 2, tc_receiver, 2));
  game.run(2);  // the trace wins, then the controller sees it
  shine* s = game.w().first<shine>(true);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->paths.size(), 2u);
  EXPECT_EQ(s->depth, beam()->depth);
  int jumps = 0, frames = 0;
  double px = s->x, py = s->y;
  while (game.w().exists<shine>(true) && frames < 200) {
    game.run(1);
    ++frames;
    if (!game.w().exists<shine>(true)) break;
    const double step = std::hypot(s->x - px, s->y - py);
    if (step > 32 + 1e-6) ++jumps;
    px = s->x;
    py = s->y;
  }
  EXPECT_EQ(jumps, 1);
  EXPECT_LT(frames, 200);  // and it ends
}

}  // namespace
}  // namespace vm::game::test_board
