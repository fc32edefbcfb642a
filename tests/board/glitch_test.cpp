// Glitches: spawning under the cap, wandering into free cells, scrambling mirrors, the tap
// and its two achievements, and the end of the swarm at a win.
#include "board/glitch.h"

#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "board/board_ops.h"
#include "board/ggenerator.h"
#include "board/mirror.h"
#include "content/globals.h"
#include "harness/board_fixture.h"
#include "platform/files.h"
#include "progress/achievements.h"

namespace vm::game::test_board {
namespace {

const std::string beam_right = record(0, 4, tc_emitter, 0);
const std::string receiver_corner = record(14, 0, tc_receiver, 3);

class glitch_test : public board_test {
 protected:
  int glitches() { return game.w().count<glitch>(true); }
  glitch* spawn(int column, int row) { return game.w().create<glitch>(sx(column), sy(row)); }
  bool hum() { return game.sound().sound_playing(art_registry::get().sound("snd_glitch_hum")); }
  double scope(const std::string& key) { return glob(game.w()).player_scope.number(key); }
};

// The beam runs along row 4 into the corner's side; nothing on the board ends the attempt.
TEST_F(glitch_test, generators_share_one_cap_and_fill_it) {
  struct cap_case {
    std::string generators;
    int cap;
  };
  const cap_case cases[] = {
      {record(6, 1, tc_ggenerator), 2},
      {record(6, 1, tc_ggenerator, 0, 0, no_tie, 1) + record(8, 7, tc_ggenerator, 0, 0, no_tie, 3),
       8},
  };
  for (const cap_case& c : cases) {
    SCOPED_TRACE(c.cap);
    load(beam_right + receiver_corner + c.generators);
    ASSERT_EQ(glob(game.w()).glitches_gen, c.cap);
    int most = 0;
    for (int f = 0; f < 5000 && most < c.cap + 1; ++f) {
      game.run(1);
      most = std::max(most, glitches());
    }
    EXPECT_EQ(most, c.cap);
  }
}

TEST_F(glitch_test, a_sunk_generator_spawns_nothing_until_its_lever_raises_it) {
  load(beam_right + receiver_corner + record(6, 1, tc_ggenerator, 0, 4, tie_of(9, 8)) +
       record(9, 8, tc_lever));
  game.run(3000);
  EXPECT_EQ(glitches(), 0);
  switch_lever(game.w(), 9, 8);
  int frames = 0;
  while (glitches() == 0 && frames < 5000) {
    game.run(1);
    ++frames;
  }
  ASSERT_EQ(glitches(), 1);
  const glitch* g = game.w().first<glitch>(true);
  // Born where the generator stands (it may have taken its first steps since).
  EXPECT_LE(std::fabs(g->x - sx(6)), 2);
  EXPECT_LE(std::fabs(g->y - sy(1)), 2);
}

TEST_F(glitch_test, a_glitch_wanders_diagonally_into_empty_and_mirror_cells_only) {
  // Walls and a mine fence part of the board; a generator's cell counts as empty.
  load(beam_right + receiver_corner + record(4, 2, tc_rtile_4) + record(6, 2, tc_mine) +
       record(4, 6, tc_atile_4) + record(6, 6, tc_mirror, 8) + record(7, 7, tc_ggenerator, 0, 4));
  glitch* g = spawn(5, 5);
  std::set<std::pair<int, int>> visited;
  double px = g->x, py = g->y;
  for (int f = 0; f < 4000; ++f) {
    game.run(1);
    // Two pixels a frame on both axes, or standing still.
    const double dx = std::fabs(g->x - px), dy = std::fabs(g->y - py);
    ASSERT_TRUE((dx == 0 && dy == 0) || (dx == 2 && dy == 2)) << "frame " << f;
    px = g->x;
    py = g->y;
    const double bx = g->x - 234, by = g->y - 128;
    if (std::fmod(bx, 64) == 0 && std::fmod(by, 64) == 0) {
      const int c = int(bx / 64), r = int(by / 64);
      ASSERT_TRUE(c >= 0 && c < board_columns && r >= 0 && r < board_rows);
      const g_gameobj* e = element_at(game.w(), c, r);
      ASSERT_TRUE(e == nullptr || e->code == tc_mirror) << c << "," << r;
      visited.insert({c, r});
    }
  }
  EXPECT_GT(visited.size(), 3u);  // it did wander
  EXPECT_FALSE(visited.count({4, 2}) || visited.count({6, 2}) || visited.count({4, 6}));
}

TEST_F(glitch_test, a_glitch_with_no_free_diagonal_stays_put_and_scrambles_its_mirror) {
  // Boxed in the corner: the board's edge on three sides, a wall on the fourth.
  load(beam_right + receiver_corner + record(0, 8, tc_mirror, 8) + record(1, 7, tc_rtile_4));
  glitch* g = spawn(0, 8);
  std::set<double> positions;
  for (int f = 0; f < 300; ++f) {
    game.run(1);
    positions.insert(at<mirror>(0, 8)->position);
  }
  EXPECT_EQ(g->x, sx(0));
  EXPECT_EQ(g->y, sy(8));
  EXPECT_EQ(g->moving, 0);
  EXPECT_GT(positions.size(), 10u);

  // Paused, it neither scrambles nor hums.
  ctrl()->hold();
  game.run(1);
  const double held = at<mirror>(0, 8)->position;
  game.run(100);
  EXPECT_EQ(at<mirror>(0, 8)->position, held);
  EXPECT_FALSE(hum());
}

TEST_F(glitch_test, a_tap_scores_counts_and_saves_but_not_while_paused) {
  load(beam_right + receiver_corner);
  glitch* g = spawn(7, 7);
  game.run(1);
  EXPECT_TRUE(hum());
  ctrl()->hold();
  game.tap(sx(7), sy(7));
  EXPECT_EQ(glitches(), 1);
  EXPECT_EQ(glob(game.w()).score, 0);
  EXPECT_EQ(scope("stats_glitches"), 0);

  ctrl()->go_live();
  game.tap(g->x + 20, g->y - 20);  // the tap lands within the cloud, off its centre
  EXPECT_EQ(glitches(), 0);
  EXPECT_EQ(glob(game.w()).score, 25);
  EXPECT_EQ(ctrl()->terminator_count, 1);
  EXPECT_EQ(scope("stats_glitches"), 1);
  EXPECT_FALSE(hum());  // the last one has gone
  const std::optional<std::string> stored = read_file(game.save_file("scope.ini"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("stats_glitches"), std::string::npos);
}

TEST_F(glitch_test, taps_grant_the_attempt_and_history_achievements_at_their_counts) {
  struct tap_case {
    double attempt_before, ever_before;
    double ach5_before, ach6_before;
    double ach5_after, ach6_after;
  };
  const tap_case cases[] = {
      {0, 25, 0, 0, 0, 1},   // the 26th ever
      {0, 26, 0, 1, 0, 1},   // the 27th: nothing new
      {0, 50, 0, 1, 0, 2},   // the 51st
      {0, 100, 0, 2, 0, 3},  // the 101st
      {19, 0, 0, 0, 0, 0},   // the 20th of an attempt
      {20, 0, 0, 0, 1, 0},   // the 21st
      {21, 0, 1, 0, 1, 0},   // after the 21st: the single level is kept
  };
  for (const tap_case& c : cases) {
    SCOPED_TRACE(c.attempt_before * 1000 + c.ever_before);
    glob(game.w()).player_scope.set("stats_glitches", c.ever_before);
    glob(game.w()).player_scope.set(achievement_key(5), c.ach5_before);
    glob(game.w()).player_scope.set(achievement_key(6), c.ach6_before);
    load(beam_right + receiver_corner);
    ctrl()->terminator_count = c.attempt_before;
    spawn(7, 7);
    game.tap(sx(7), sy(7));
    EXPECT_EQ(glitches(), 0);
    EXPECT_EQ(scope("stats_glitches"), c.ever_before + 1);
    EXPECT_EQ(scope(achievement_key(5)), c.ach5_after);
    EXPECT_EQ(scope(achievement_key(6)), c.ach6_after);
  }
}

TEST_F(glitch_test, a_win_explodes_the_swarm_stops_the_hum_and_spawns_no_more) {
  // Head on into the receiver: the first trace wins.
  load(beam_right + record(10, 4, tc_receiver, 2) + record(6, 1, tc_ggenerator, 0, 0, no_tie, 4));
  spawn(3, 7);
  spawn(8, 7);
  game.run(1);
  EXPECT_EQ(ctrl()->connected, 1);
  EXPECT_TRUE(hum());
  game.run(1);  // the controller sees the win and explodes them; they go when first drawn
  EXPECT_EQ(glitches(), 0);
  EXPECT_FALSE(hum());
  ctrl()->go_live();  // even were play live again, a won level spawns nothing
  for (int f = 0; f < 1500; ++f) {
    game.run(1);
    ASSERT_EQ(glitches(), 0);
  }
}

}  // namespace
}  // namespace vm::game::test_board
