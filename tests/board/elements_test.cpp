// Element behaviour: mirrors, doors, levers, explosions, selection and the two ways of turning.
#include <set>

#include "board/board_ops.h"
#include "board/doors.h"
#include "board/explosion.h"
#include "board/gamegrid.h"
#include "board/ggenerator.h"
#include "board/lever.h"
#include "board/mirror.h"
#include "board/rotate_but.h"
#include "board/square_fx.h"
#include "board/switch_element.h"
#include "board/teleport.h"
#include "board/walls.h"
#include "harness/board_fixture.h"
#include "platform/log.h"
#include "platform/numbers.h"

namespace vm::game::test_board {
namespace {

class loader_test : public board_test {};
class element_test : public board_test {};

const std::string beam_right = record(0, 4, tc_emitter, 0);
const std::string receiver_corner = record(14, 0, tc_receiver, 3);

TEST_F(loader_test, records_make_their_kinds_at_cell_centres) {
  load("0000010000FF00" + record(3, 1, tc_teleport_0) + record(4, 1, tc_teleport_4) +
       "05011A0000FF00" + receiver_corner);
  g_gameobj* e = element_at(game.w(), 0, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->code, tc_emitter);
  EXPECT_DOUBLE_EQ(e->x, 234);
  EXPECT_DOUBLE_EQ(e->y, 128);
  EXPECT_EQ(e->angle, 0);
  EXPECT_EQ(e->byte[2], no_tie);
  EXPECT_EQ(at<teleport>(3, 1)->colour_index, 0);  // stored 14
  EXPECT_EQ(at<teleport>(4, 1)->colour_index, 4);  // stored 18
  EXPECT_EQ(element_at(game.w(), 5, 1), nullptr);  // stored 1A: no such kind
  EXPECT_NE(beam(), nullptr);
}

TEST_F(loader_test, bad_records_are_logged_and_skipped_and_a_short_last_one_reads_zeros) {
  // The first record has no type: it is left out without a line, yet it is counted.
  load("05011A0000FF00" + record(15, 2, tc_mirror, 3) + record(2, 9, tc_mirror, 3) +
       "0G0102000000FF" + beam_right + receiver_corner + "0703020");
  EXPECT_EQ(element_at(game.w(), 14, 2), nullptr);
  EXPECT_EQ(game.w().count<mirror>(true), 1);
  int skipped = 0;
  for (const std::string& line : game.log()) skipped += line.find("skipped") != std::string::npos;
  EXPECT_EQ(skipped, 3);
  EXPECT_TRUE(game.logged("Level 0: record 4 (0G0102000000FF) is not a board cell; skipped"));
  // "0703020" is column 7, row 3, stored type 02 (a mirror) and a byte of "0": all zeros.
  mirror* m = at<mirror>(7, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->byte[2], 0);  // a tie to cell (0, 0), not to nothing
}

TEST_F(loader_test, a_level_without_an_emitter_has_no_beam) {
  load(receiver_corner + record(3, 3, tc_mirror, 4));
  EXPECT_EQ(beam(), nullptr);
  EXPECT_TRUE(game.logged("Level 0 has no emitter: there is no beam"));
  EXPECT_FALSE(game.logged("Level 0 has no receiver: it cannot be won"));
  game.run(3);  // and it runs
  EXPECT_NE(game.w().first<gamegrid>(), nullptr);
}

TEST_F(loader_test, a_level_without_a_receiver_plays_and_says_it_cannot_be_won) {
  load(record(0, 4, tc_emitter, 0) + record(3, 4, tc_mirror, 4));
  EXPECT_NE(beam(), nullptr);
  EXPECT_TRUE(game.logged("Level 0 has no receiver: it cannot be won"));
  EXPECT_FALSE(game.logged("Level 0 has no emitter: there is no beam"));
  game.run(3);
  EXPECT_NE(game.w().first<gamegrid>(), nullptr);
}

TEST_F(loader_test, the_grid_counts_switches_and_keeps_generators_out) {
  load(beam_right + record(3, 3, tc_switch, 0, 4, no_tie, 5) +
       record(4, 3, tc_switch, 0, 0, no_tie, 5) + record(6, 6, tc_ggenerator, 0, 0, no_tie, 1) +
       record(7, 6, tc_ggenerator) + receiver_corner);
  const gamegrid* gg = game.w().first<gamegrid>();
  ASSERT_NE(gg, nullptr);
  EXPECT_EQ(gg->init_switchs, 2);  // the sunk one counts too
  EXPECT_EQ(glob(game.w()).switchs, 2);
  EXPECT_EQ(glob(game.w()).glitches_gen, 3 + 2);
  EXPECT_EQ(element_at(game.w(), 6, 6), nullptr);
  EXPECT_EQ(gg->receiver, element_at(game.w(), 14, 0)->id());
  EXPECT_EQ(at<switch_>(3, 3)->depth_, 0);
}

TEST_F(element_test, mirrors_start_where_stored_or_at_random) {
  std::string level = beam_right + receiver_corner + record(5, 5, tc_mirror, 5);
  for (int c = 0; c < 8; ++c) level += record(c, 8, tc_mirror, 0);
  load(level);
  EXPECT_EQ(at<mirror>(5, 5)->angle, 56.25);
  std::set<double> seen;
  for (int c = 0; c < 8; ++c) {
    const double p = at<mirror>(c, 8)->position;
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 31);
    seen.insert(p);
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(element_test, a_turning_mirror_moves_in_half_positions_and_wraps) {
  load(beam_right + receiver_corner + record(5, 5, tc_mirror, 31, 1) +
       record(6, 6, tc_mirror, 1, 3));
  mirror* ccw = at<mirror>(5, 5);
  EXPECT_EQ(ccw->turning_rate, 0.5);
  EXPECT_EQ(at<mirror>(6, 6)->turning_rate, -0.5);  // bit 1 wins
  game.run(1);
  EXPECT_EQ(ccw->angle, 31.5 * 11.25);
  game.run(1);
  EXPECT_EQ(ccw->position, 0);
  EXPECT_EQ(ccw->angle, 0);
  game.run(1);
  EXPECT_EQ(ccw->angle, 5.625);
  game.run(2);
  game.run(60);
  EXPECT_GE(ccw->position, 0);
  EXPECT_LT(ccw->position, 32);
}

TEST_F(element_test, contact_freezes_mirrors_and_doors_on_a_whole_position) {
  // The beam passes a still door; a mirror and two doors off its line turn by themselves.
  load(beam_right + record(3, 4, tc_adoor, 0) + record(14, 4, tc_receiver, 2) +
       record(5, 5, tc_mirror, 3, 1) + record(7, 7, tc_adoor, 1, 1) + record(9, 7, tc_rdoor, 4, 2));
  game.run(2);
  ASSERT_TRUE(beam()->contact);
  struct turner {
    const char* what;
    double* position;
    double* rate;
  };
  mirror* m = at<mirror>(5, 5);
  door* a = at<door>(7, 7);
  door* r = at<door>(9, 7);
  const turner turners[] = {{"mirror", &m->position, &m->turning_rate},
                            {"angular door", &a->position, &a->turning_rate},
                            {"reflecting door", &r->position, &r->turning_rate}};
  std::vector<double> frozen;
  for (const turner& t : turners) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(*t.rate, 0);
    EXPECT_EQ(*t.position, std::floor(*t.position));
    frozen.push_back(*t.position);
  }
  game.run(5);
  for (std::size_t i = 0; i < frozen.size(); ++i)
    EXPECT_EQ(*turners[i].position, frozen[i]) << turners[i].what;
}

TEST_F(element_test,
       a_still_door_keeps_its_stored_angle_and_a_turning_one_starts_within_its_frames) {
  const struct {
    int frame;
    int bits;          // bit 0 turns it counter-clockwise, bit 1 clockwise
    double angles[3];  // at set-up, after one frame, after two
  } cases[] = {
      {8, 0, {180, 180, 180}},   {12, 0, {270, 270, 270}}, {3, 0, {67.5, 67.5, 67.5}},
      {8, 1, {0, 11.25, 22.5}},  {9, 2, {22.5, 11.25, 0}}, {15, 1, {157.5, 168.75, 0}},
      {3, 1, {67.5, 78.75, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame) + " turning " + std::to_string(c.bits));
    load(beam_right + receiver_corner + record(5, 5, tc_adoor, c.frame, c.bits));
    const door* d = at<door>(5, 5);
    for (const double angle : c.angles) {
      EXPECT_EQ(d->angle, angle);
      game.run(1);
    }
  }
  // A still door at 180 degrees or more lets no beam through, from its first frame to its last.
  for (const int frame : {8, 12}) {
    load(beam_right + record(3, 4, tc_adoor, frame) + record(14, 4, tc_receiver, 2));
    for (int f = 0; f < 30; ++f) {
      EXPECT_TRUE(trace().ready) << frame << ", frame " << f;
      game.run(1);
    }
    EXPECT_FALSE(beam()->contact) << frame;
  }
}

TEST_F(element_test, pressing_selects_only_a_raised_mirror_and_sinking_deselects) {
  load(beam_right + receiver_corner + record(5, 5, tc_mirror, 3, 0, tie_of(9, 8)) +
       record(6, 5, tc_mirror, 3, 4) + record(9, 8, tc_lever));
  game.tap(sx(6), sy(5));
  EXPECT_EQ(glob(game.w()).selected, no_entity);
  game.tap(sx(5), sy(5));
  EXPECT_EQ(glob(game.w()).selected, at<mirror>(5, 5)->id());
  switch_lever(game.w(), 9, 8);
  game.run(1);
  EXPECT_EQ(glob(game.w()).selected, no_entity);
  game.run(4);
  EXPECT_EQ(at<mirror>(5, 5)->depth_, 0);
  EXPECT_TRUE(at<mirror>(5, 5)->inactive());
  EXPECT_EQ(at<mirror>(6, 5)->depth_, 0);
}

TEST_F(element_test, a_lever_sinks_and_raises_what_is_tied_to_it_and_rethrows_after_its_timer) {
  // The beam runs into the lever at (4, 4) and stops there; the wall at (8, 1) is tied to it.
  load(beam_right + record(4, 4, tc_lever) + record(8, 1, tc_rtile_4, 0, 0, tie_of(4, 4)) +
       record(9, 1, tc_atile_4, 0, 4, tie_of(4, 4)) + receiver_corner);
  lever* l = at<lever>(4, 4);
  game.run(1);
  EXPECT_EQ(l->touche, 1);
  EXPECT_EQ(l->frame, 1);
  EXPECT_EQ(game.w().count<square_fx>(), 2);  // a flash on each tied element
  game.run(10);                               // the beam rests on it: thrown once only
  EXPECT_EQ(l->frame, 1);
  EXPECT_TRUE(at<rtile_4>(8, 1)->inactive());
  EXPECT_FALSE(at<atile_4>(9, 1)->inactive());  // it was sunk and has risen
  EXPECT_EQ(at<atile_4>(9, 1)->depth_, depth_up);
  // The beam leaves for longer than the timer and comes back: thrown again. (Marking the
  // lever inactive for a moment lets the beam pass it.)
  l->byte[1] = 4;
  game.run(4);
  EXPECT_EQ(l->touche, 0);
  l->byte[1] = 0;
  game.run(1);
  EXPECT_EQ(l->touche, 1);
  EXPECT_EQ(l->frame, 0);
  game.run(5);
  EXPECT_FALSE(at<rtile_4>(8, 1)->inactive());
}

TEST_F(element_test, explosions_remove_their_element_when_drawn_and_share_one_sound) {
  std::string level = beam_right + receiver_corner;
  for (int c = 2; c < 7; ++c) level += record(c, 7, tc_switch, 0, 0, no_tie, 9);
  load(level);
  game.sound().log.clear();
  for (int c = 2; c < 7; ++c) explode(*element_at(game.w(), c, 7));
  const sound_id boom = art_registry::get().sound("snd_explosion");
  int booms = 0;
  for (const auto& call : game.sound().log) booms += call.snd == boom;
  EXPECT_EQ(booms, 1);
  EXPECT_NE(element_at(game.w(), 2, 7), nullptr);
  game.run(1);
  EXPECT_EQ(element_at(game.w(), 2, 7), nullptr);
  EXPECT_EQ(glob(game.w()).score, 5 * 30);
  // The cross is drawn eleven times, then the explosion is gone.
  game.run(10);
  EXPECT_EQ(game.w().count<explosion>(), 0);
}

TEST_F(element_test, doors_pass_only_aligned_beams) {
  const struct {
    int frame;
    double beam;
    bool passes;
  } cases[] = {{2, 45, true},  {2, 225, true}, {2, 0, false},  {2, 90, false}, {0, 0, true},
               {0, 180, true}, {4, 90, true},  {6, 315, true}, {6, 45, false}};
  for (const auto& c : cases) {
    load(beam_right + record(5, 5, tc_adoor, c.frame) + receiver_corner);
    EXPECT_EQ(at<adoor>(5, 5)->aligned(c.beam), c.passes) << c.frame << " / " << c.beam;
  }
  // A turning door between two positions lies 11.25 degrees from the whole steps on either
  // side of it, which is not within: no whole-step beam passes.
  const struct {
    double door, beam;
  } between[] = {{11.25, 0}, {11.25, 22.5}, {33.75, 45}, {78.75, 90}, {168.75, 180}, {101.25, 270}};
  for (const auto& b : between)
    EXPECT_FALSE(door::door_aligned(b.beam, b.door)) << b.door << " / " << b.beam;
  const ray_point met_door{64 * 5 + 8, cy(4), 1};
  load(beam_right + record(5, 4, tc_adoor, 0, 1) + receiver_corner);
  EXPECT_NE(trace().ray_coords.back(), met_door);  // at 0 it lets the beam through
  game.run(1);
  ASSERT_EQ(at<adoor>(5, 4)->angle, 11.25);
  EXPECT_EQ(trace().ray_coords.back(), met_door);
  // In the beam: the angular door absorbs, the reflecting one bounces.
  load(beam_right + record(5, 4, tc_adoor, 2) + receiver_corner);
  EXPECT_TRUE(trace().ready);
  EXPECT_EQ(trace().ray_coords.back(), (ray_point{64 * 5 + 8, cy(4), 1}));  // where it met the door
  load(beam_right + record(5, 4, tc_rdoor, 2) + receiver_corner);
  EXPECT_TRUE(trace().overload);  // a full block sends the beam straight back
  load(beam_right + record(5, 4, tc_rdoor, 0) + receiver_corner);
  EXPECT_EQ(trace().ray_coords.back().x, 960 + 192);  // aligned: through
}

// A click of any length is one step, on either button, and leaves nothing behind for the next.
TEST_F(element_test, a_rotate_button_click_of_one_to_eight_frames_is_one_step) {
  glob(game.w()).directional = 1;
  load(beam_right + receiver_corner + record(5, 5, tc_mirror, 10));
  game.tap(sx(5), sy(5));
  mirror* m = at<mirror>(5, 5);
  ASSERT_EQ(glob(game.w()).selected, m->id());
  for (const rotate_but* b : game.w().each<rotate_but>()) {
    for (int held = 1; held <= 8; ++held) {
      SCOPED_TRACE("direction " + std::to_string(b->direction()) + ", held " +
                   std::to_string(held));
      const double before = m->position;
      game.press(b->x, b->y);
      game.run(held);
      game.release(b->x, b->y);
      game.run(1);
      EXPECT_EQ(m->position, wrap_position(before + b->direction(), 32));
      EXPECT_EQ(b->counter, 0);
    }
  }
}

// Held, the button turns on the press, waits, then repeats every fourth frame.
TEST_F(element_test, a_held_rotate_button_repeats_at_its_rate_after_the_delay) {
  glob(game.w()).directional = 1;
  load(beam_right + receiver_corner + record(5, 5, tc_mirror, 10));
  game.tap(sx(5), sy(5));
  mirror* m = at<mirror>(5, 5);
  game.press(220, 718);
  std::vector<int> turned_in;
  for (int frame = 1; frame <= 40; ++frame) {
    const double before = m->position;
    game.run(1);
    if (m->position != before) turned_in.push_back(frame);
  }
  const std::vector<int> want{1, 16, 20, 24, 28, 32, 36, 40};
  EXPECT_EQ(turned_in, want);
  EXPECT_EQ(m->position, 10 + 8);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(rotate_turn_frame(n), want[std::size_t(n - 1)]) << n;
}

TEST_F(element_test,
       a_press_on_a_corner_cell_selects_its_mirror_without_working_the_button_near_it) {
  glob(game.w()).directional = 1;
  // The bottom corner cells reach within 75 px of the buttons at (220, 718) and (1144, 718).
  for (const int column : {0, 14}) {
    SCOPED_TRACE(column);
    load(beam_right + receiver_corner + record(column, 8, tc_mirror, 10));
    mirror* m = at<mirror>(column, 8);
    const point press{sx(column), sy(8) + 20};
    const rotate_but* near = nullptr;
    for (const rotate_but* b : game.w().each<rotate_but>())
      if (point_distance(b->x, b->y, press.x, press.y) <= 75) near = b;
    ASSERT_NE(near, nullptr);
    game.press(press.x, press.y);
    game.run(8);
    EXPECT_EQ(glob(game.w()).selected, m->id());
    EXPECT_EQ(m->position, 10);
    game.release(press.x, press.y);
    game.run(1);
    // A press that starts on the button turns it.
    game.press(near->x, near->y);
    game.run(4);
    EXPECT_EQ(m->position, 10 + near->direction());
    game.release(near->x, near->y);
    game.run(1);
  }
}

TEST_F(element_test, a_drag_turns_one_position_per_frame_at_most) {
  load(beam_right + receiver_corner + record(5, 5, tc_mirror, 10));
  mirror* m = at<mirror>(5, 5);
  game.tap(m->x, m->y);
  ASSERT_EQ(glob(game.w()).selected, m->id());
  const double r = 150;
  auto around = [&](double deg) {
    return point{m->x + lengthdir_x(r, deg), m->y + lengthdir_y(r, deg)};
  };
  point p = around(0);
  game.press(p.x, p.y);
  game.run(1);
  p = around(30);  // 30 degrees counter-clockwise in one frame: one position only
  game.move(p.x, p.y);
  game.run(1);
  EXPECT_EQ(m->position, 11);
  game.run(1);
  EXPECT_EQ(m->position, 11);  // the rest of that sweep is lost
  p = around(18);              // 12 degrees back: one position clockwise
  game.move(p.x, p.y);
  game.run(1);
  EXPECT_EQ(m->position, 10);
  game.release(p.x, p.y);
  game.run(1);
}

}  // namespace
}  // namespace vm::game::test_board
