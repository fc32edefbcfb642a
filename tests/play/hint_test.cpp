// The pause panel's hint over a live attempt: the move it shows, what it costs, and the answers
// that show no move and cost nothing.
#include "play/hint.h"

#include "board/mirror.h"
#include "harness/board_fixture.h"
#include "platform/input.h"
#include "play/game_pause.h"
#include "play/help_messages.h"
#include "progress/inventory.h"

namespace vm::game::test_board {
namespace {

class hint_test : public board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    for (int i = 0; i < 200; ++i) glob(game.w()).mess.push_back("message " + std::to_string(i));
    dg_new_inventory(game.w(), 2);
  }
  void start(const std::string& level) {
    load(level);
    game.run(1);
  }
  game_gui& gui() { return *the_game_gui(game.w()); }
  game_pause* panel() { return game.w().first<game_pause>(true); }
  gp_hint* button() { return game.w().first<gp_hint>(true); }
  void open_panel() {
    game.key(key_back);
    game.run(15);
    ASSERT_NE(panel(), nullptr);
  }
  // Taps the hint and waits for its answer.
  void ask() {
    ASSERT_NE(button(), nullptr);
    game.tap(button()->x, button()->y);
    for (int i = 0; i < 10 && button() && button()->now == gp_hint::state::thinking; ++i) {
      game.run(1);
    }
  }
  void until_panel_gone() {
    for (int i = 0; i < 60 && panel(); ++i) game.run(1);
  }
  double& coins() { return glob(game.w()).coins; }

  // The mirror at (7,4) must send the beam up to the receiver above it: 2 turns to position 4.
  const std::string one_mirror =
      record(1, 4, tc_emitter, 0) + record(7, 4, tc_mirror, 2) + record(7, 1, tc_receiver, 3);
};

TEST_F(hint_test, the_first_hint_is_free_shows_the_mirror_where_it_wins_and_lets_play_go_on) {
  start(one_mirror);
  coins() = 25;
  open_panel();
  EXPECT_EQ(button()->price(), 0);
  ask();
  ASSERT_EQ(button()->answer.outcome, solver::hint_answer::kind::move);
  EXPECT_EQ(button()->answer.move.column, 7);
  EXPECT_EQ(button()->answer.move.row, 4);
  EXPECT_EQ(button()->answer.position, 4);
  EXPECT_EQ(coins(), 25);
  EXPECT_EQ(gui().hints_given, 1);
  const hint_ghost* ghost = game.w().first<hint_ghost>(true);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->position, 4);
  // The panel leaves so the ghost can be seen; its three seconds run only once it has gone.
  EXPECT_EQ(panel()->y_obj, -1000);
  until_panel_gone();
  EXPECT_EQ(gui().active, 1);
  // The frame in which the panel went was the first of the board in view.
  game.run(3 * frame_rate - 2);
  EXPECT_TRUE(game.w().exists<hint_ghost>(true));
  game.run(1);
  EXPECT_FALSE(game.w().exists<hint_ghost>(true));
}

TEST_F(hint_test, later_hints_cost_the_price_and_follow_the_players_own_turns) {
  start(one_mirror);
  const int price = build().hint_price;
  coins() = price + 3;
  gui().hints_given = 1;
  // The player has turned the mirror the wrong way: the hint is for the board as it stands.
  at<mirror>(7, 4)->turn(-3);
  open_panel();
  EXPECT_EQ(button()->price(), price);
  ask();
  ASSERT_EQ(button()->answer.outcome, solver::hint_answer::kind::move);
  EXPECT_EQ(button()->answer.move.steps, 5);
  EXPECT_EQ(coins(), 3);
  EXPECT_EQ(gui().hints_given, 2);
  until_panel_gone();
  // Short of the price, the button cannot be pressed.
  open_panel();
  game.run(1);
  EXPECT_EQ(button()->clickable, 0);
  ask();
  EXPECT_EQ(button()->now, gp_hint::state::ready);
  EXPECT_EQ(coins(), 3);
}

TEST_F(hint_test, no_winning_line_is_said_on_the_button_and_costs_nothing) {
  // A wall between the mirror and the receiver: no line wins.
  start(one_mirror + record(7, 2, tc_atile_4));
  coins() = 50;
  gui().hints_given = 1;
  open_panel();
  ask();
  EXPECT_EQ(button()->answer.outcome, solver::hint_answer::kind::no_line);
  EXPECT_EQ(coins(), 50);
  EXPECT_EQ(gui().hints_given, 1);
  EXPECT_FALSE(game.w().exists<hint_ghost>(true));
  EXPECT_EQ(panel()->y_obj, panel()->y);  // the panel stays, the answer written on it
  EXPECT_EQ(button()->clickable, 0);
  game.recording()->clear();
  game.run(1);
  bool said = false;
  const std::string no_line = message(game.w(), help_messages.no_line);
  for (const draw_record* r : game.recording()->of("text"))
    said = said || r->text.find(no_line) != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace vm::game::test_board
