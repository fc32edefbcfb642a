// The search on the clock: boards the clock refuses, chance it cannot foresee, parts that turn by
// themselves, loops through teleports, and a search started in the middle of an attempt, its plan
// played through the game.
#include "solver/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/mirror.h"
#include "board/rotate_but.h"
#include "content/level_codec.h"
#include "harness/board_fixture.h"
#include "harness/level_records.h"
#include "harness/plan_in_game.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "solver/board_errors.h"
#include "solver/check.h"
#include "solver/live.h"

namespace vm::game::test_board {
namespace {

element_record piece(int column, int row, int code, int b0 = 0, int b1 = 0, int tie = no_tie,
                     int b3 = 0) {
  return {column, row, code, {b0, b1, tie, b3}};
}

// A snake of 32 switches of the given strength to a receiver behind a closed exit: it needs no
// move, only the beam's time.
std::string snake(int strength) {
  return write_level(test::snake_records(std::vector<int>(32, strength)));
}

TEST(clock, a_board_whose_switches_need_more_beam_than_the_clock_has_is_refused) {
  // 32 switches of 255 frames each: 136 seconds of beam for a 120-second clock.
  const solver::level_result refused = solver::check_level_string(snake(255), 0);
  EXPECT_EQ(refused.outcome, solver::verdict::unsolvable) << solver::result_line(refused);
  EXPECT_TRUE(solver::level_failed(refused));
  EXPECT_EQ(refused.why, "the shortest win needs 137 s, more than the clock's 120");
  // At 200 frames a switch the beam's wear alone fits in the clock, and the board wins as
  // it starts, the frame of the win counted.
  const solver::level_result won = solver::check_level_string(snake(200), 0);
  ASSERT_EQ(won.outcome, solver::verdict::solved) << solver::result_line(won);
  EXPECT_EQ(won.fewest, 0);
  EXPECT_EQ(won.full, 0);
  EXPECT_GE(won.full_win.won_at, 32 * 200);
  EXPECT_LT(won.full_win.won_at, solver::attempt_seconds * solver::clock_frames);
}

// Forty-nine switches of the given strength behind one mirror: turned from 180 to 135 degrees it
// sends the beam down the left-hand column, along the bottom row, up the right-hand column and
// back through the top row and the inner column and row to a closed exit.
std::string behind_one_mirror(int strength) {
  std::vector<element_record> r{piece(0, 0, tc_emitter, 0), piece(1, 0, tc_mirror, 16),
                                piece(2, 0, tc_atile_4)};
  const auto line = [&](int c, int w) {
    r.push_back(piece(c, w, tc_switch, 0, 0, no_tie, strength));
  };
  for (int w = 1; w <= 7; ++w) line(1, w);
  r.push_back(piece(1, 8, tc_mirror, 12));  // down to right
  for (int c = 2; c <= 13; ++c) line(c, 8);
  r.push_back(piece(14, 8, tc_mirror, 4));  // right to up
  for (int w = 7; w >= 1; --w) line(14, w);
  r.push_back(piece(14, 0, tc_mirror, 12));  // up to left
  for (int c = 13; c >= 4; --c) line(c, 0);
  r.push_back(piece(3, 0, tc_mirror, 4));  // left to down
  for (int w = 1; w <= 6; ++w) line(3, w);
  r.push_back(piece(3, 7, tc_mirror, 12));  // down to right
  for (int c = 4; c <= 10; ++c) line(c, 7);
  r.push_back(piece(11, 7, tc_atile_4, 0, 0, tie_of(12, 7)));
  r.push_back(piece(12, 7, tc_receiver, 2));
  return write_level(r);
}

TEST(clock, forty_nine_switches_behind_one_mirror_need_more_beam_than_the_clock_has) {
  // 49 x 255 frames is 208 seconds of beam: no play wins it, however few the turns.
  const solver::level_result refused = solver::check_level_string(behind_one_mirror(255), 0);
  EXPECT_EQ(refused.outcome, solver::verdict::unsolvable) << solver::result_line(refused);
  // At 120 frames a switch the same board is won by the one mirror's 4 turns and the wear.
  const solver::level_result won = solver::check_level_string(behind_one_mirror(120), 0);
  ASSERT_EQ(won.outcome, solver::verdict::solved) << solver::result_line(won);
  EXPECT_EQ(won.fewest, 4);
  EXPECT_GE(won.full_win.won_at, 49 * 120);
}

TEST(chance, a_random_mirror_is_proven_only_when_no_line_of_it_changes_the_outcome) {
  const element_record emitter = piece(1, 4, tc_emitter, 0),
                       receiver = piece(12, 4, tc_receiver, 2);
  // In the beam's way on the line to the receiver: some lines make contact, some do not.
  const solver::level_result met =
      solver::check_level_string(write_level({emitter, receiver, piece(6, 4, tc_random)}), 0);
  EXPECT_EQ(met.outcome, solver::verdict::not_proven);
  EXPECT_EQ(met.why, "random parts in the beam");
  // Where the first mirror sends the beam at the start, walled in, every line of it ends at a
  // wall: turning the first mirror on to the receiver is a proof whatever it does meanwhile.
  std::vector<element_record> walled{emitter, receiver, piece(6, 4, tc_mirror, 4),
                                     piece(6, 1, tc_random)};
  for (const auto& [c, r] : {std::pair{5, 0}, {6, 0}, {7, 0}, {5, 1}, {7, 1}, {5, 2}, {7, 2}})
    walled.push_back(piece(c, r, tc_atile_4));
  const solver::level_result aside = solver::check_level_string(write_level(walled), 0);
  EXPECT_EQ(aside.outcome, solver::verdict::solved) << solver::result_line(aside);
  EXPECT_EQ(aside.fewest, 4);  // the mirror from 45 degrees to 0
  EXPECT_EQ(aside.undecided, 0u);
}

TEST(teleports, a_loop_through_teleports_alone_is_an_error_only_where_a_beam_can_enter_it) {
  // Three of a colour: the emitter's beam runs into (2,2), whose partner (the last made) is
  // (4,6), whose beam runs into (7,6), which leads back to (4,6) for ever.
  const std::vector<element_record> loop{piece(0, 2, tc_emitter, 0), piece(2, 2, tc_teleport_0),
                                         piece(7, 6, tc_teleport_0), piece(4, 6, tc_teleport_0),
                                         piece(14, 0, tc_receiver, 3)};
  const solver::board_report entered = solver::read_board(write_level(loop));
  ASSERT_FALSE(entered.errors.empty());
  EXPECT_EQ(entered.errors.back(),
            "a beam entering the teleport at (2,2) at 0 degrees runs round through teleports for "
            "ever");
  // Shut off by absorbing walls around the emitter, the loop is there but no beam enters it.
  std::vector<element_record> shut = loop;
  for (const auto& [c, r] : {std::pair{1, 1}, {1, 2}, {1, 3}, {0, 1}, {0, 3}})
    shut.push_back(piece(c, r, tc_atile_4));
  const solver::board_report apart = solver::read_board(write_level(shut));
  for (const std::string& e : apart.errors) EXPECT_EQ(e.find("round"), std::string::npos) << e;
  EXPECT_FALSE(apart.errors.empty()) << "three of a colour stay an error of their own";

  // Ties name a cell as column + 16 × row, so a byte can name cells off the board: the walk
  // that looks for levers behind them treats those as tied to nothing (it read past the board).
  for (const int off_board : {0xF3, 0x9E, 0x0F, 0xFF - 1}) {
    std::vector<element_record> tied = loop;
    tied.push_back(piece(1, 2, tc_mirror, 0, 0, off_board));
    const solver::board_report read = solver::read_board(write_level(tied));
    EXPECT_FALSE(read.errors.empty()) << off_board;
  }
}

// A playground on the real game with the rotate buttons, for plans played by taps and holds.
class played_board : public board_test {
 protected:
  test::plan_in_game plan{game};

  void start(const std::vector<element_record>& level) {
    glob(game.w()).directional = 1;
    load(write_level(level));
    plan.reset();
  }
};

TEST_F(played_board, a_mirror_that_turns_by_itself_brings_the_win_in_its_own_time) {
  // Turning at half a position a frame, the mirror sends the beam up to the receiver only at
  // exactly 45 degrees, where contact freezes it.
  start({piece(0, 4, tc_emitter, 0), piece(4, 4, tc_mirror, 9, 1), piece(4, 0, tc_receiver, 3)});
  const solver::search_outcome found = solver::search(solver::live_state(game.w()));
  ASSERT_FALSE(found.shortest.empty());
  EXPECT_TRUE(found.met_turning);
  const solver::solution& s = found.shortest.front();
  EXPECT_EQ(s.moves.size(), 0u);
  plan.play_all(s, 3000);
  EXPECT_EQ(plan.won_at, s.won_at);
}

TEST_F(played_board, parts_turning_by_themselves_away_from_the_beam_or_on_its_way_are_solved) {
  // The beam starts up into nothing; turned four positions the mirror at (3,4) sends it along
  // row 4 to the receiver. A mirror spinning in a corner the beam never meets changes nothing;
  // a door spinning on the route lets the beam through once in every half turn.
  struct board_case {
    const char* name;
    element_record spinning;
  };
  for (const board_case& c : {board_case{"a spinning decoy", piece(8, 8, tc_mirror, 3, 1)},
                              board_case{"a spinning door", piece(8, 4, tc_adoor, 3, 1)},
                              board_case{"a door spinning back", piece(8, 4, tc_adoor, 5, 2)}}) {
    SCOPED_TRACE(c.name);
    start({piece(0, 4, tc_emitter, 0), piece(3, 4, tc_mirror, 4), piece(14, 4, tc_receiver, 2),
           c.spinning});
    const solver::search_outcome found = solver::search(solver::live_state(game.w()));
    ASSERT_FALSE(found.shortest.empty()) << "cut: " << found.cut;
    const solver::solution& s = found.shortest.front();
    EXPECT_EQ(s.turns, 4);
    plan.play_all(s, 3000);
    EXPECT_EQ(plan.won_at, s.won_at) << solver::describe_moves(s.moves);
  }
}

// Twenty-eight switches of 255 frames and one of 45 in a snake along the top row, down the
// right-hand column and back along the bottom row, the corner at (14,8) a mirror set the wrong way,
// then a closed exit before the receiver. The beam comes to the corner after twenty of the
// switches; turning the mirror then costs more frames than the clock has left over, so it must be
// turned while the beam is still wearing the switches before it.
std::vector<element_record> snake_with_a_corner_to_set(int corner) {
  std::vector<int> strengths(28, 255);
  strengths.push_back(45);  // the clock's last second or so
  return test::snake_records(strengths, corner);
}

TEST_F(played_board, a_mirror_the_beam_reaches_late_is_set_while_switches_wear_elsewhere) {
  // At 24 (down and left) the corner is right from the start; at 16 it sends the beam back up
  // the column, at 28 off the board.
  for (const int corner : {16, 28}) {
    SCOPED_TRACE("corner at " + std::to_string(corner));
    start(snake_with_a_corner_to_set(corner));
    const solver::search_outcome found = solver::search(solver::live_state(game.w()));
    ASSERT_FALSE(found.full.empty()) << "cut: " << found.cut;
    const solver::solution& s = found.full.front();
    ASSERT_EQ(s.moves.size(), 1u) << solver::describe_moves(s.moves);
    EXPECT_EQ(s.moves[0].column, 14);
    EXPECT_EQ(s.moves[0].row, 8);
    // Set before the beam arrives, after the twentieth switch.
    EXPECT_LT(s.moves[0].last_turn(), 20 * 255);
    plan.play_all(s, 3000);
    EXPECT_EQ(plan.won_at, s.won_at) << solver::describe_moves(s.moves);
    EXPECT_EQ(glob(game.w()).switchs, 0);
  }
}

TEST_F(played_board, a_search_from_the_middle_of_an_attempt_plans_the_rest_and_the_plan_wins) {
  // The mirror must send the beam up to the switch first (the exit opens when it breaks),
  // then on to the receiver; the player has already turned the wrong way for a while.
  start({piece(1, 4, tc_emitter, 0), piece(7, 4, tc_mirror, 2),
         piece(7, 1, tc_switch, 0, 0, no_tie, 20), piece(13, 4, tc_receiver, 2),
         piece(11, 4, tc_atile_4, 0, 0, tie_of(13, 4))});
  plan.play({7, 4, -3, 0});
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 30; ++i) plan.frame();
  ASSERT_LT(plan.won_at, 0);
  const solver::search_outcome found = solver::search(solver::live_state(game.w()));
  ASSERT_FALSE(found.full.empty());
  solver::solution rest = found.full.front();
  // The plan counts frames from the board it started on.
  const int offset = plan.live;
  for (solver::planned_move& m : rest.moves) m.decided_at += offset;
  // From 31: five turns to 4 (45 degrees) for the switch, then four back to 0 for the receiver.
  ASSERT_EQ(rest.moves.size(), 2u);
  EXPECT_EQ(rest.moves[0].steps, 5);
  EXPECT_EQ(rest.moves[1].steps, -4);
  plan.play_all(rest, 3000);
  EXPECT_EQ(plan.won_at, rest.won_at + offset);
  EXPECT_EQ(glob(game.w()).switchs, 0);
}

}  // namespace
}  // namespace vm::game::test_board
