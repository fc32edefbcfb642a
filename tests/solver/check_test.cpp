// The level checker: board errors, the shortest-win search on small boards, and the shipped levels.
#include "solver/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "board/element.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/level_codec.h"
#include "generate/level_set.h"
#include "harness/level_records.h"
#include "harness/shipped_set.h"
#include "harness/test_game.h"
#include "platform/world.h"

namespace vm::solver {
namespace {

using game::no_tie;
using game::tc_atile_4;
using game::tc_emitter;
using game::tc_lever;
using game::tc_mirror;
using game::tc_random;
using game::tc_receiver;
using game::tc_switch;
using game::tie_of;
using test::record;

constexpr int tc_teleport_2 = game::tc_teleport_0 + 2;

// A content folder holding one levels.dat of the given levels, numbered from 0.
class level_folder final {
 public:
  explicit level_folder(const std::vector<std::string>& levels) {
    std::ofstream f(dir_.file("levels.dat"));
    f << "; test levels\n[HEADER]\nbytes=4\nlevels=" << levels.size() - 1 << "\n\n[DATA]\n";
    for (std::size_t i = 0; i < levels.size(); ++i) f << i << "=" << levels[i] << "\n";
  }
  const std::string& path() const { return dir_.path(); }
  level_result check(int level = 0, const search_limits& limits = {}) const {
    file_places places;
    places.data_dir = dir_.path();
    return check_level(places, level, limits);
  }
  std::string level(int n = 0) const {
    file_places places;
    places.data_dir = dir_.path();
    return game::level_string(places, n);
  }

 private:
  temp_folder dir_;
};

// The beam leaves the emitter going right and meets the mirror at (7,4); the receiver
// above the mirror faces down, so the mirror must send the beam up (position 4, or 20).
std::string one_mirror(int start) {
  return record(1, 4, tc_emitter, 0) + record(7, 4, tc_mirror, start) +
         record(7, 1, tc_receiver, 3);
}

TEST(board_errors, are_found_in_what_makes_a_board_unplayable) {
  const std::string e = record(1, 4, tc_emitter), r = record(12, 4, tc_receiver, 2);
  struct row {
    std::string level;
    std::string error;  // expected in the report; empty for none
  } rows[] = {
      {e + r, ""},
      {"", "no level string"},
      {r, "0 emitters (one needed)"},
      {e + e + r, "2 emitters (one needed)"},
      {e, "0 receivers (one needed)"},
      {e + r + record(3, 3, tc_teleport_2), "teleport colour 2: 1 teleports (a pair needed)"},
      {e + r + record(3, 3, tc_teleport_2) + record(5, 5, tc_teleport_2), ""},
      {e + r + record(3, 3, tc_teleport_2) + record(5, 5, tc_teleport_2) +
           record(6, 6, tc_teleport_2),
       "teleport colour 2: 3 teleports"},
      {e + r + record(15, 2, tc_mirror, 4), "(0F02020400FF00) is outside the board"},
      {e + r + record(2, 9, tc_mirror, 4), "is outside the board"},
      {e + r + "0303ZZ0400FF00", "(0303ZZ0400FF00) is not hexadecimal"},
      {e + r + "0303", "4 characters after the last whole record"},
      {e + r + record(1, 4, tc_mirror, 4), "two elements in cell (1,4)"},
      {e + record(12, 4, tc_receiver, 7), "receiver at (12,4) faces 7"},
  };
  for (const row& c : rows) {
    const board_report b = read_board(c.level);
    if (c.error.empty()) {
      EXPECT_TRUE(b.errors.empty()) << c.level << ": " << (b.errors.empty() ? "" : b.errors[0]);
      continue;
    }
    bool found = false;
    for (const std::string& err : b.errors) found = found || err.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.level << " should report " << c.error;
  }
}

TEST(board_errors, keep_the_board_from_the_search_and_fail_the_check) {
  const level_folder f({record(12, 4, tc_receiver, 2)});
  const level_result r = f.check();
  EXPECT_EQ(r.outcome, verdict::errors);
  EXPECT_TRUE(level_failed(r));
  EXPECT_EQ(r.states, 0u);
  EXPECT_EQ(result_line(r), "level 0: errors: 0 emitters (one needed)");
}

TEST(board_errors, leave_random_starts_and_ties_to_nothing_as_warnings) {
  const board_report b = read_board(one_mirror(0) + record(3, 3, tc_atile_4, 0, 0, tie_of(9, 9)));
  EXPECT_TRUE(b.errors.empty());
  ASSERT_EQ(b.warnings.size(), 2u);
  EXPECT_EQ(b.warnings[0], "mirror at (7,4) starts at a random position");
  EXPECT_EQ(b.warnings[1],
            "element at (3,3) is tied to (9,9), where there is no lever or receiver");
}

TEST(search, finds_the_fewest_turns_of_one_mirror) {
  // From 10 the nearer of the two good positions is 4, six turns clockwise.
  struct row {
    int start;
    int turns;
    int steps;
  } rows[] = {{10, 6, -1}, {1, 3, 1}, {25, 5, -1}, {13, 7, 1}};
  for (const row& c : rows) {
    const level_folder f({one_mirror(c.start)});
    const level_result r = f.check();
    ASSERT_EQ(r.outcome, verdict::solved) << c.start;
    EXPECT_EQ(r.fewest, c.turns) << c.start;
    EXPECT_EQ(r.full, c.turns) << "no switches: every solution is 100%";
    ASSERT_EQ(r.fewest_turns.size(), std::size_t(c.turns));
    for (const turn& t : r.fewest_turns) EXPECT_EQ(t, (turn{7, 4, c.steps}));
    EXPECT_FALSE(level_failed(r));
  }
  const level_folder f({one_mirror(10)});
  EXPECT_EQ(result_line(f.check()), "level 0: ok, solved in 6 turns, 100% in 6 turns");
}

TEST(search, gives_moves_that_win_when_replayed) {
  const level_folder f({one_mirror(10)});
  const level_result r = f.check();
  const replay_result played = replay(f.level(), r.shortest.moves);
  EXPECT_TRUE(played.won);
  EXPECT_EQ(played.won_at, r.shortest.won_at);
  std::vector<planned_move> short_one = r.shortest.moves;
  short_one.back().steps += short_one.back().steps > 0 ? -1 : 1;
  EXPECT_FALSE(replay(f.level(), short_one).won);
}

TEST(search, proves_a_walled_in_receiver_unsolvable) {
  const level_folder f({record(1, 4, tc_emitter) + record(5, 4, tc_mirror, 3) +
                        record(5, 1, tc_mirror, 5) + record(10, 4, tc_receiver, 2) +
                        record(9, 4, tc_atile_4) + record(11, 4, tc_atile_4) +
                        record(10, 3, tc_atile_4) + record(10, 5, tc_atile_4)});
  const level_result r = f.check();
  EXPECT_EQ(r.outcome, verdict::unsolvable);
  EXPECT_TRUE(level_failed(r));
  EXPECT_EQ(result_line(r),
            "level 0: unsolvable (the beam never reaches the receiver's open side)");
}

TEST(search, says_why_a_board_is_unsolvable) {
  // The receiver faces the wrong way; a switch sits where no line of the mirror reaches; the
  // exit opens only once the switch breaks.
  struct row {
    const char* name;
    std::string level;
    const char* why;
  } rows[] = {
      {"a receiver facing away",
       record(1, 4, tc_emitter) + record(7, 4, tc_mirror, 2) + record(12, 4, tc_receiver, 0),
       "the beam never reaches the receiver's open side"},
      {"a switch out of reach",
       one_mirror(10) + record(0, 0, tc_switch, 0, 0, no_tie, 20) +
           record(7, 2, tc_atile_4, 0, 0, tie_of(7, 1)),
       "the beam never reaches the switch at (0,0)"},
  };
  for (const row& c : rows) {
    const level_folder f({c.level});
    const level_result r = f.check();
    EXPECT_EQ(r.outcome, verdict::unsolvable) << c.name << ": " << result_line(r);
    EXPECT_EQ(r.why, c.why) << c.name;
  }
}

TEST(search, counts_the_turns_a_switch_off_the_way_costs_the_hundred_percent) {
  // The beam goes straight to the receiver with the mirror at 0; the switch above the
  // mirror needs it at 4 first.
  const std::string board = record(1, 4, tc_emitter) + record(7, 4, tc_mirror, 2) +
                            record(7, 1, tc_switch, 0, 0, no_tie, 20) +
                            record(13, 4, tc_receiver, 2);
  struct row {
    std::string extra;
    int fewest;
    int full;
  } rows[] = {
      {"", 2, 6},  // an open exit: the switch can be left standing
      // The exit blocked until the last switch breaks: only the 100% way wins.
      {record(11, 4, tc_atile_4, 0, 0, tie_of(13, 4)), 6, 6},
  };
  for (const row& c : rows) {
    const level_folder f({board + c.extra});
    const level_result r = f.check();
    ASSERT_EQ(r.outcome, verdict::solved);
    EXPECT_EQ(r.fewest, c.fewest);
    EXPECT_EQ(r.full, c.full);
    const replay_result full = replay(f.level(), r.full_win.moves);
    EXPECT_TRUE(full.won);
    EXPECT_EQ(full.switches_left, 0);
    EXPECT_EQ(replay(f.level(), r.shortest.moves).switches_left, c.fewest == c.full ? 0 : 1);
  }
}

TEST(search, proves_the_hundred_percent_impossible_past_an_unreachable_switch) {
  // No line from the mirror's centre passes the corner cell's centre.
  const level_folder f({one_mirror(10) + record(0, 0, tc_switch, 0, 0, no_tie, 20)});
  const level_result r = f.check();
  ASSERT_EQ(r.outcome, verdict::solved);
  EXPECT_EQ(r.fewest, 6);
  EXPECT_TRUE(r.full_impossible);
  EXPECT_FALSE(level_failed(r));
  EXPECT_EQ(result_line(r), "level 0: ok, solved in 6 turns, 100% impossible");
}

TEST(search, waits_for_a_switch_on_the_way_to_break) {
  const level_folder f({record(1, 4, tc_emitter) + record(3, 4, tc_switch, 0, 0, no_tie, 30) +
                        record(7, 4, tc_mirror, 2) + record(7, 1, tc_receiver, 3) +
                        record(7, 2, tc_atile_4, 0, 0, tie_of(7, 1))});
  const level_result r = f.check();
  ASSERT_EQ(r.outcome, verdict::solved);
  EXPECT_EQ(r.fewest, 2);
  EXPECT_EQ(r.full, 2);
}

TEST(search, throws_the_lever_that_sinks_the_wall) {
  // The mirror sends the beam down to the lever (position 12) and then on to the receiver
  // (position 16); the wall in the way sinks only if it is tied to the lever.
  const std::string board = record(1, 4, tc_emitter) + record(5, 4, tc_mirror, 6) +
                            record(5, 7, tc_lever) + record(12, 4, tc_receiver, 2);
  const level_folder tied({board + record(9, 4, tc_atile_4, 0, 0, tie_of(5, 7))});
  const level_result r = tied.check();
  ASSERT_EQ(r.outcome, verdict::solved);
  EXPECT_EQ(r.fewest, 10);
  EXPECT_EQ(r.fewest_turns.front(), (turn{5, 4, 1}));

  const level_folder untied({board + record(9, 4, tc_atile_4)});
  EXPECT_EQ(untied.check().outcome, verdict::unsolvable);
}

TEST(search, leaves_a_level_unproven_when_the_beam_meets_a_random_mirror) {
  const std::string board = record(1, 4, tc_emitter) + record(12, 4, tc_receiver, 2);
  const level_folder met({board + record(6, 4, tc_random)});
  const level_result r = met.check();
  EXPECT_EQ(r.outcome, verdict::not_proven);
  EXPECT_EQ(r.why, "random parts in the beam");
  EXPECT_FALSE(level_failed(r)) << "not proven is a warning, not a failure";
  EXPECT_EQ(result_line(r), "level 0: not proven (random parts in the beam)");

  // One off the way is never met by the solution.
  const level_folder aside({one_mirror(10) + record(10, 7, tc_random)});
  const level_result a = aside.check();
  EXPECT_EQ(a.outcome, verdict::solved);
  EXPECT_EQ(a.fewest, 6);
}

TEST(search, leaves_a_level_unproven_past_its_budget) {
  const level_folder f({record(1, 4, tc_emitter) + record(5, 4, tc_mirror, 6) +
                        record(5, 7, tc_lever) + record(12, 4, tc_receiver, 2) +
                        record(9, 4, tc_atile_4, 0, 0, tie_of(5, 7))});
  search_limits small;
  small.max_states = 4;
  const level_result r = f.check(0, small);
  EXPECT_EQ(r.outcome, verdict::not_proven);
  EXPECT_EQ(r.why, "budget");
  EXPECT_EQ(result_line(r), "level 0: not proven (budget)");
}

std::vector<int> shipped_levels() { return test::shipped_levels_to_play(); }

// Every level the packs name is a board the game can load, and they name each level of
// levels.dat once, so the searches below play every level a player can reach.
TEST(shipped_levels, cover_every_level_the_packs_name) {
  const file_places places = test::shipped_places();
  std::vector<int> named;
  for (int p = 0; p < int(game::globals{}.pack_number); ++p) {
    const int robots = game::pack_robot_count(places, p);
    EXPECT_GT(robots, 0) << "pack " << p;
    for (int r = 0; r < robots; ++r) {
      const int levels = game::robot_level_count(places, p, r);
      EXPECT_GT(levels, 0) << "pack " << p << " robot " << r;
      for (int k = 1; k <= levels; ++k) {
        const int n = game::robot_level(places, p, r, k);
        SCOPED_TRACE("pack " + std::to_string(p) + " robot " + std::to_string(r) + " level " +
                     std::to_string(k) + " = " + std::to_string(n));
        const std::string text = game::level_string(places, n);
        const game::parsed_level board = game::read_level(text);
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(board.records.empty());
        EXPECT_TRUE(board.problems.empty());
        EXPECT_EQ(board.short_tail, 0u);
        named.push_back(n);
      }
    }
  }
  std::sort(named.begin(), named.end());
  std::vector<int> every(std::size_t(game::levels_highest(places)) + 1);
  std::iota(every.begin(), every.end(), 0);
  EXPECT_EQ(named, every);
}

// One test a level, so that the slow searches run side by side.
class shipped_level : public testing::TestWithParam<int> {};

TEST_P(shipped_level, is_sound_and_proven_solvable_at_one_hundred_percent) {
  const int n = GetParam();
  // The board budget decides what is proven; the clock would make the verdict hang on the
  // machine's speed (a sanitized build on two loaded cores takes minutes on the largest).
  search_limits limits;
  limits.max_seconds = 3600;
  const level_result r = check_level(test::shipped_places(), n, limits);
  EXPECT_TRUE(r.errors.empty()) << result_line(r);
  EXPECT_TRUE(r.warnings.empty()) << "level " << n << ": " << r.warnings.front();
  EXPECT_EQ(r.outcome, verdict::solved) << result_line(r);
  EXPECT_GE(r.full, 0) << result_line(r);
  EXPECT_GT(r.fewest, 0) << "level " << n << " must not start solved";
  const replay_result played =
      replay(game::level_string(test::shipped_places(), n), r.full_win.moves);
  EXPECT_TRUE(played.won);
  EXPECT_EQ(played.switches_left, 0);
  // The set's report, which the curve test reads, says what the solver says today.
  const std::vector<generate::report_row> report =
      generate::read_rows(test::shipped_measures_text());
  const auto row = std::find_if(report.begin(), report.end(),
                                [&](const generate::report_row& x) { return x.level == n; });
  ASSERT_NE(row, report.end()) << "level " << n << " is missing from the report";
  const generate::measures m = generate::measures_of(r);
  EXPECT_EQ(std::tie(row->m.moves, row->m.turns, row->m.states, row->m.mirrors, row->m.frames),
            std::tie(m.moves, m.turns, m.states, m.mirrors, m.frames))
      << "level " << n << ": run make levels-report";
}

INSTANTIATE_TEST_SUITE_P(data, shipped_level, testing::ValuesIn(shipped_levels()));

}  // namespace
}  // namespace vm::solver
