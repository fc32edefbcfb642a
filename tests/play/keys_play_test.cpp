// Live play and the play scene's panels from the keyboard: the selection walked from mirror to
// mirror, turns by key and wheel, and the focus ring over the pause panel and its dialog.
#include "board/mirror.h"
#include "harness/board_fixture.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "play/game_pause.h"
#include "progress/inventory.h"
#include "ui/confirm.h"
#include "ui/focus.h"

namespace vm::game::test_board {
namespace {

class keys_play_test : public board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    for (int i = 0; i < 200; ++i) glob(game.w()).mess.push_back("message " + std::to_string(i));
    dg_new_inventory(game.w(), 2);
    // Three mirrors, made out of reading order; the beam misses the receiver.
    load(record(0, 4, tc_emitter, 0) + record(14, 0, tc_receiver, 3) + record(8, 2, tc_mirror, 10) +
         record(1, 5, tc_mirror, 10) + record(3, 2, tc_mirror, 10));
    game.w().create<focus_ring>(0, 0);
    game.run(1);
  }
  entity_id selected() { return glob(game.w()).selected; }
  entity_id mirror_at(int c, int r) { return at<mirror>(c, r)->id(); }
  void press_key(int code, int mods = 0) {
    game.key(code, mods);
    game.run(1);
  }
  game_pause* panel() { return game.w().first<game_pause>(true); }
};

TEST_F(keys_play_test, tab_and_the_arrows_walk_the_mirrors_in_reading_order) {
  const entity_id a = mirror_at(3, 2), b = mirror_at(8, 2), c = mirror_at(1, 5);
  struct step {
    int code, mods;
    entity_id want;
  };
  const step steps[] = {{key_tab, 0, a},  {key_tab, 0, b},         {key_tab, 0, c},
                        {key_tab, 0, a},  {key_tab, mod_shift, c}, {key_right, 0, a},
                        {key_down, 0, b}, {key_left, 0, a},        {key_up, 0, c}};
  for (const step& s : steps) {
    press_key(s.code, s.mods);
    EXPECT_EQ(selected(), s.want) << "key " << s.code << " mods " << s.mods;
  }
}

TEST_F(keys_play_test, letters_and_the_wheel_turn_the_selected_mirror_one_position_each) {
  press_key(key_tab);
  mirror* m = at<mirror>(3, 2);
  ASSERT_EQ(selected(), m->id());
  struct turn_case {
    int code;  // 0: the wheel
    double notches;
    double want;
  };
  const turn_case cases[] = {{key_letter('Q'), 0, 11},
                             {key_letter('A'), 0, 12},
                             {key_letter('E'), 0, 11},
                             {key_letter('D'), 0, 10},
                             {0, 1, 11},
                             {0, -3, 8}};
  for (const turn_case& c : cases) {
    if (c.code)
      game.key(c.code);
    else
      game.wheel(c.notches);
    game.run(1);
    EXPECT_EQ(m->position, c.want) << c.code << " / " << c.notches;
  }
  // Other mirrors stay as they were.
  EXPECT_EQ(at<mirror>(8, 2)->position, 10);
}

TEST_F(keys_play_test, p_pauses_and_the_keys_then_work_the_panel_not_the_board) {
  press_key(key_tab);
  mirror* m = at<mirror>(3, 2);
  press_key(key_letter('P'));
  ASSERT_NE(panel(), nullptr);
  game.run(15);
  EXPECT_EQ(selected(), no_entity);
  // Under the panel the letters and the wheel turn nothing.
  press_key(key_letter('Q'));
  game.wheel(2);
  game.run(1);
  EXPECT_EQ(m->position, 10);

  // Tab reaches the exit button first (top left), Enter opens its dialog on the safe answer.
  focus_ring* ring = the_focus_ring(game.w());
  press_key(key_tab);
  ASSERT_EQ(ring->owner, game.w().first<gp_exit>()->id());
  press_key(key_enter);
  game.run(2);
  ASSERT_TRUE(game.w().exists<confirm>());
  game.run(1);
  EXPECT_EQ(ring->owner, game.w().first<confirm_no>()->id());
  EXPECT_TRUE(ring->shown);
  press_key(key_space);
  game.run(3);
  EXPECT_FALSE(game.w().exists<confirm>());
  EXPECT_EQ(game.w().scene_name(), "playground");

  // Forward past the exit button: the close button, whose press sends the panel up.
  press_key(key_tab);
  press_key(key_tab);
  ASSERT_EQ(ring->owner, game.w().first<gp_x>()->id());
  press_key(key_enter);
  for (int i = 0; i < 40 && panel(); ++i) game.run(1);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_TRUE(truthy(ctrl()->active));
  // Live again: Tab is the board's, and the ring has nothing to stand on.
  press_key(key_tab);
  EXPECT_EQ(selected(), m->id());
  EXPECT_EQ(ring->owner, no_entity);
}

}  // namespace
}  // namespace vm::game::test_board
