// The tracer: where the beam goes, what stops it, and the overload meter.
#include "board/ray.h"

#include "board/lever.h"
#include "board/mirror.h"
#include "board/switch_element.h"
#include "harness/board_fixture.h"
#include "progress/achievements.h"
#include "progress/store.h"

namespace vm::game::test_board {
namespace {

class ray_test : public board_test {};

const std::string beam_right = record(0, 4, tc_emitter, 0);
const std::string receiver_corner = record(14, 0, tc_receiver, 3);

TEST_F(ray_test, a_beam_leaving_the_board_is_drawn_on_to_the_screen_edge) {
  load(record(10, 4, tc_emitter, 0) + receiver_corner);
  ray& r = trace();
  ASSERT_GE(r.ray_coords.size(), 2u);
  EXPECT_EQ(r.ray_coords.front(), (ray_point{cx(10) + 16, cy(4), 1}));
  EXPECT_EQ(r.ray_coords.back(), (ray_point{960 + 192, cy(4), 1}));
  EXPECT_TRUE(r.ready);
  EXPECT_FALSE(r.overload);
}

TEST_F(ray_test, mirrors_turn_the_beam_at_their_centre) {
  const struct {
    double position;
    bool overload;
    ray_point last;
  } cases[] = {{4, false, {cx(5), -32 - 192, 1}},   // 45 degrees: up and off the top
               {8, true, {cx(5), cy(4), 1}},        // 90 degrees: straight back
               {0, false, {960 + 192, cy(4), 1}}};  // 0 degrees: on to the right
  for (const auto& c : cases) {
    load(beam_right + record(5, 4, tc_mirror, 3) + receiver_corner);
    mirror* m = at<mirror>(5, 4);
    m->position = c.position;
    m->angle = c.position * 11.25;
    ray& r = trace();
    EXPECT_EQ(r.overload, c.overload) << c.position;
    EXPECT_NE(std::find(r.ray_coords.begin(), r.ray_coords.end(), ray_point{cx(5), cy(4), 1}),
              r.ray_coords.end());
    if (!c.overload) {
      EXPECT_EQ(r.ray_coords.back(), c.last) << c.position;
    }
  }
}

TEST_F(ray_test, a_22_5_degree_beam_crosses_cells_it_never_centres_on) {
  // The mirror at 11.25 degrees sends the beam out at 22.5: two cells right for one up.
  load(beam_right + record(2, 4, tc_mirror, 1) + record(3, 3, tc_mirror, 8) +
       record(3, 4, tc_lever) + receiver_corner);
  ray& r = trace();
  ASSERT_GE(r.ray_coords.size(), 3u);
  EXPECT_EQ(r.ray_coords[1], (ray_point{cx(2), cy(4), 1}));
  // The mirror at (3, 3) stands in a crossed cell and is passed; the lever at (3, 4) is
  // thrown, adds its point and lets the beam on.
  EXPECT_EQ(at<lever>(3, 4)->touche, 1);
  EXPECT_EQ(r.ray_coords[2], (ray_point{cx(2) + 32, cy(4) - 16, 1}));
  EXPECT_FALSE(r.overload);
  for (const ray_point& p : r.ray_coords) EXPECT_FALSE(p.x == cx(3) && p.y == cy(3));
}

TEST_F(ray_test, a_repeated_segment_is_an_overload_and_is_drawn_once) {
  load(beam_right + receiver_corner);
  ray& r = *beam();
  r.ray_coords = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}};
  r.overload = false;
  r.add_ray_point(10, 0, 1);  // the first point never counts as the earlier one
  EXPECT_FALSE(r.overload);
  r.add_ray_point(10, 10, 1);  // (10,0)->(10,10) was drawn before
  EXPECT_TRUE(r.overload);
  EXPECT_EQ(r.ray_coords.size(), 5u);
  // A jump's arrival does not start a drawn segment, so it never counts as repeated.
  r.overload = false;
  r.ray_coords = {{0, 0, 1}, {5, 5, 0}, {9, 9, 1}, {5, 5, 0}};
  r.add_ray_point(9, 9, 1);
  EXPECT_FALSE(r.overload);
}

TEST_F(ray_test, an_unpaired_teleport_lets_the_beam_through_with_a_jump_in_place) {
  load(beam_right + record(4, 4, tc_teleport_0 + 2) + receiver_corner);
  ray& r = trace();
  const auto it = std::find(r.ray_coords.begin(), r.ray_coords.end(), ray_point{cx(4), cy(4), 1});
  ASSERT_NE(it, r.ray_coords.end());
  ASSERT_NE(it + 1, r.ray_coords.end());
  EXPECT_EQ(*(it + 1), (ray_point{cx(4), cy(4), 0}));
  EXPECT_EQ(r.ray_coords.back().x, 960 + 192);
}

TEST_F(ray_test, a_pair_carries_the_beam_and_a_teleport_only_cycle_ends_as_an_overload) {
  load(beam_right + record(2, 4, tc_teleport_0) + record(6, 4, tc_teleport_0) + receiver_corner);
  ray& paired = trace();
  EXPECT_FALSE(paired.overload);
  EXPECT_NE(
      std::find(paired.ray_coords.begin(), paired.ray_coords.end(), ray_point{cx(6), cy(4), 0}),
      paired.ray_coords.end());

  // Three of a colour: each jumps to the last other one, so (2, 2) leads to (4, 6), whose
  // beam runs into (7, 6), which leads back to (4, 6) for ever.
  load(record(0, 2, tc_emitter, 0) + record(2, 2, tc_teleport_0) + record(7, 6, tc_teleport_0) +
       record(4, 6, tc_teleport_0) + receiver_corner);
  ray& cycle = trace();
  EXPECT_TRUE(cycle.overload);
  EXPECT_EQ(cycle.last_walk.cause, overload_cause::teleport_loop);
  // The loop is drawn once: from the first arrival at (4, 6) through (7, 6) back to (4, 6).
  const std::vector<ray_point> once = {{cx(0) + 16, cy(2), 1},
                                       {cx(2), cy(2), 1},
                                       {cx(4), cy(6), 0},
                                       {cx(7), cy(6), 1},
                                       {cx(4), cy(6), 0}};
  EXPECT_EQ(cycle.ray_coords, once);
}

TEST_F(ray_test, only_a_head_on_beam_makes_contact) {
  load(beam_right + record(5, 4, tc_receiver, 1));  // facing up: met from the side
  ray& side = trace();
  EXPECT_FALSE(side.contact);
  EXPECT_TRUE(side.ready);
  EXPECT_EQ(side.ray_coords.back(), (ray_point{64 * 5 + 16, cy(4), 1}));  // where it met the cell
  EXPECT_EQ(ctrl()->connected, 0);

  load(beam_right + record(5, 4, tc_receiver, 2));  // facing left, towards the emitter
  ray& head_on = trace();
  EXPECT_TRUE(head_on.contact);
  EXPECT_EQ(ctrl()->connected, 1);
}

TEST_F(ray_test, a_mine_fills_the_meter_in_85_frames_and_a_paused_attempt_freezes_it) {
  load(beam_right + record(3, 4, tc_mine) + receiver_corner);
  game.run(84);
  EXPECT_EQ(beam()->load_level, 252);
  game.run(1);
  EXPECT_EQ(beam()->load_level, 255);
  game.run(5);
  EXPECT_EQ(beam()->load_level, 255);

  load(beam_right + record(3, 4, tc_mine) + receiver_corner);
  game.run(10);
  ASSERT_EQ(beam()->load_level, 30);
  ctrl()->hold();
  game.run(10);
  EXPECT_EQ(beam()->load_level, 30);
}

TEST_F(ray_test, the_meter_rises_on_overload_and_falls_when_clear) {
  load(beam_right + record(5, 4, tc_mirror, 8) + receiver_corner);  // straight back
  game.run(20);
  EXPECT_EQ(beam()->load_level, 20);
  EXPECT_TRUE(game.sound().sound_playing(art_registry::get().sound("snd_overload")));
  EXPECT_DOUBLE_EQ(game.sound().pitch(art_registry::get().sound("snd_overload")), 1 + 20.0 / 64);
  at<mirror>(5, 4)->position = 4;
  // The ray steps before the mirror (the emitter makes it first), so the first trace still
  // meets the old angle: one more overloaded frame, then four clear ones.
  game.run(5);
  EXPECT_EQ(beam()->load_level, 17);
  EXPECT_FALSE(game.sound().sound_playing(art_registry::get().sound("snd_overload")));
}

TEST_F(ray_test, a_switch_breaks_in_its_strength_th_frame_and_opens_the_exit) {
  glob(game.w()).player_scope.set("stats_wastes", 25);
  // The wall in front of the receiver is tied to the receiver's cell: the exit.
  load(beam_right + record(3, 4, tc_switch, 0, 0, no_tie, 3) +
       record(9, 4, tc_rtile_4, 0, 0, tie_of(10, 4)) + record(10, 4, tc_receiver, 2));
  EXPECT_EQ(glob(game.w()).switchs, 1);
  game.run(2);
  ASSERT_NE(at<switch_>(3, 4), nullptr);
  EXPECT_EQ(at<switch_>(3, 4)->byte[3], 1);
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(7)), 0);
  game.run(1);  // third frame: worn out, exploded and removed in its draw
  EXPECT_EQ(at<switch_>(3, 4), nullptr);
  EXPECT_EQ(glob(game.w()).switchs, 0);
  EXPECT_EQ(glob(game.w()).player_scope.number("stats_wastes"), 26);
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(7)), 1);
  EXPECT_EQ(glob(game.w()).score, 30);
  game.run(2);  // the blocking wall has exploded too; the beam reaches the receiver
  EXPECT_EQ(element_at(game.w(), 9, 4), nullptr);
  EXPECT_TRUE(beam()->contact);
}

TEST_F(ray_test, sunk_elements_let_the_beam_pass) {
  load(beam_right + record(5, 4, tc_mirror, 8, 4) + receiver_corner);  // sunk: bit 2 of byte 1
  EXPECT_EQ(at<mirror>(5, 4)->depth_, 0);
  ray& r = trace();
  EXPECT_FALSE(r.overload);
  EXPECT_EQ(r.ray_coords.back().x, 960 + 192);
}

TEST_F(ray_test, the_beam_is_drawn_as_17_lines_a_segment_in_its_state_colour) {
  load(beam_right + record(5, 4, tc_mirror, 4) + receiver_corner);
  game.recording()->clear();
  game.run(1);
  const ray& r = *beam();
  const std::size_t segments = r.ray_coords.size() - 1;
  int cyan_lines = 0;
  for (const draw_record* l : game.recording()->of("line")) {
    if (l->col == c_cyan && l->state.blend == blend_mode::additive) ++cyan_lines;
  }
  EXPECT_EQ(cyan_lines, int(17 * segments));
  const draw_record* widest = nullptr;
  for (const draw_record* l : game.recording()->of("line")) {
    if (!widest || l->args[4] > widest->args[4]) widest = l;
  }
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(widest->args[4], 34);
  EXPECT_DOUBLE_EQ(widest->alpha, 0.02);
  // The last point glows, and drawing leaves the blend as it found it.
  // The HUD and its pause button draw cyan glows of their own, so the beam's is found where
  // the beam ends.
  const double end_x = r.ray_coords.back().x + 202 + 1;
  const draw_record* disc = nullptr;
  for (const draw_record* c : game.recording()->of("circle")) {
    if (c->col == c_cyan && c->col2 == c_black && c->args[0] == end_x) disc = c;
  }
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->args[2], 8);
  EXPECT_EQ(game.graphics().state().blend, blend_mode::normal);
}

TEST_F(ray_test, a_beam_of_any_length_draws_at_most_its_bound_of_segments_a_frame) {
  load(record(0, 4, tc_emitter, 0) + record(10, 4, tc_receiver, 2));
  ray* r = beam();
  ASSERT_NE(r, nullptr);
  const struct {
    std::size_t points;
    std::size_t drawn_segments;
  } cases[] = {{3, 2},
               {most_drawn_beam_points, most_drawn_beam_points - 1},
               {20 * most_drawn_beam_points, most_drawn_beam_points - 1}};
  for (const auto& c : cases) {
    // A zigzag of as many points as a board of many emitters or teleports might walk.
    r->ray_coords.clear();
    for (std::size_t i = 0; i < c.points; ++i)
      r->ray_coords.push_back({32.0 + 64 * double(i % 15), 32.0 + 64 * double(i % 2), 1});
    game.recording()->clear();
    r->draw(game.graphics());
    EXPECT_EQ(game.recording()->of("line").size(), 17 * c.drawn_segments) << c.points;
  }
}

}  // namespace
}  // namespace vm::game::test_board
