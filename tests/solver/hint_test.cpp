// Hints on every shipped level: from its start and from a board the player has already turned,
// the hinted move is the first of a shortest win, so solving again after it needs one move less.
#include "solver/hint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/element.h"
#include "content/content_files.h"
#include "harness/level_records.h"
#include "harness/shipped_set.h"
#include "solver/check.h"

namespace vm::solver {
namespace {

// Every shipped level in the plain build, the sanitizers' fixed sample under them.
std::vector<int> shipped_levels() { return test::shipped_levels_to_play(); }

sim_state level_start(int level) {
  const board_report board = read_board(game::level_string(test::shipped_places(), level));
  return start_state(board.records, standard_opening);
}

// The player's own turns from half a second into the attempt: the mirrors that stand still turned
// `steps` positions, one after the other (all of them, or only the one at `only`).
sim_state scrambled(const sim_state& start, int steps, int only = -1) {
  std::vector<planned_move> moves;
  int at = 30;
  int n = 0;
  for (const sim_element& e : start.el) {
    if (e.code != game::tc_mirror || e.turning_rate != 0) continue;
    if (only < 0 || n++ == only)
      moves.push_back({e.column(), e.row(), (e.cell % 2) ? steps : -steps, at});
    at += 30;
  }
  return play_moves(start, moves).end;
}

// The first of a few scrambles that leaves the attempt going, with time left and a win still
// on the board: every mirror turned, or else one alone (on some boards turning them all sends
// the beam into the receiver, onto a mine, or where no win is left).
sim_state scrambled_with_a_win(const sim_state& start) {
  auto usable = [&](const sim_state& s) {
    return s.outcome == sim_outcome::playing && s.time > 30 && board_key(s) != board_key(start) &&
           !search(s).shortest.empty();
  };
  for (const int steps : {3, 5, 7}) {
    const sim_state s = scrambled(start, steps);
    if (usable(s)) return s;
  }
  for (int only = 0; only < 32; ++only) {
    for (const int steps : {3, -5}) {
      const sim_state s = scrambled(start, steps, only);
      if (usable(s)) return s;
    }
  }
  ADD_FAILURE() << "no scramble leaves a win";
  return start;
}

// Checks the hint on a board against a search after it: one move fewer, the same turns but the
// move's, and the mirror left where the hint says.
void expect_first_move_of_a_shortest_win(const sim_state& board) {
  // The game's budget of boards, without its clock, which a busy machine would make flaky.
  search_limits budget = hint_limits();
  budget.max_seconds = 600;
  const hint_answer h = find_hint(board, budget);
  const search_outcome before = search(board);
  ASSERT_FALSE(before.shortest.empty()) << "the board has no win to hint";
  ASSERT_EQ(h.outcome, hint_answer::kind::move);
  const solution& best = before.shortest.front();
  EXPECT_EQ(h.moves, int(best.moves.size()));
  EXPECT_EQ(h.turns, best.turns);

  const played after = play_moves(board, {h.move});
  ASSERT_FALSE(after.after_each.empty());
  const sim_state& next = after.after_each.front();
  for (const sim_element& e : next.el) {
    if (e.cell == game::cell_index(h.move.column, h.move.row) && e.code == game::tc_mirror) {
      EXPECT_EQ(int(e.position), h.position);
    }
  }
  if (h.moves == 1) {
    EXPECT_TRUE(after.won) << "the only move does not win";
    return;
  }
  const search_outcome rest = search(next);
  ASSERT_FALSE(rest.shortest.empty()) << "no win is left after the hinted move";
  EXPECT_EQ(int(rest.shortest.front().moves.size()), h.moves - 1);
  EXPECT_EQ(rest.shortest.front().turns, h.turns - std::abs(h.move.steps));
}

class shipped_hint : public testing::TestWithParam<int> {};

TEST_P(shipped_hint, from_the_start_the_hint_is_the_first_move_of_a_shortest_win) {
  expect_first_move_of_a_shortest_win(level_start(GetParam()));
}

TEST_P(shipped_hint, after_the_players_own_turns_the_hint_still_leads_the_shortest_way) {
  const sim_state start = level_start(GetParam());
  const sim_state board = scrambled_with_a_win(start);
  ASSERT_NE(board_key(board), board_key(start)) << "the scramble turned nothing";
  expect_first_move_of_a_shortest_win(board);
}

INSTANTIATE_TEST_SUITE_P(every_level, shipped_hint, testing::ValuesIn(shipped_levels()));

// The answers without a move: no win on the board, none left on the clock, and a board that
// wins by itself.
TEST(hint, a_board_that_cannot_be_won_or_needs_nothing_gets_no_move) {
  using game::tc_atile_4;
  using game::tc_emitter;
  using game::tc_mirror;
  using game::tc_receiver;
  using test::record;
  auto board = [](const std::string& level) {
    return start_state(read_board(level).records, standard_opening);
  };
  // The mirror must send the beam up to the receiver facing down onto it.
  const std::string one_mirror =
      record(1, 4, tc_emitter, 0) + record(7, 4, tc_mirror, 2) + record(7, 1, tc_receiver, 3);
  sim_state late = board(one_mirror);
  ASSERT_EQ(find_hint(late).outcome, hint_answer::kind::move);
  late.time = 0;
  late.clock_timer = 1;
  EXPECT_EQ(find_hint(late).outcome, hint_answer::kind::no_line);
  EXPECT_EQ(find_hint(board(one_mirror + record(7, 2, tc_atile_4))).outcome,
            hint_answer::kind::no_line);
  EXPECT_EQ(find_hint(board(record(1, 4, tc_emitter, 0) + record(12, 4, tc_receiver, 2))).outcome,
            hint_answer::kind::nothing_to_turn);
}

}  // namespace
}  // namespace vm::solver
