// Whole attempts through the controller and the result message: wins, failures, rewards.
#include <set>
#include <string>

#include "board/doors.h"
#include "board/mirror.h"
#include "harness/board_fixture.h"
#include "play/countdown.h"
#include "play/courtain.h"
#include "play/game_gui.h"
#include "play/game_mess.h"
#include "play/game_pause.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "progress/new_achievement.h"
#include "progress/store.h"

namespace vm::game::test_board {
namespace {

// Level 2 of robot 1 of pack 1 (indexes 1, 0, 1), whose robot has three levels.
class result_test : public board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    for (int i = 0; i < 200; ++i) glob(game.w()).mess.push_back("message " + std::to_string(i));
    glob(game.w()).pack_selected = 2;
    glob(game.w()).robot_selected = 1;
    glob(game.w()).level_selected_rel = 2;
    glob(game.w()).rs_levels = 3;
    dg_new_inventory(game.w(), 2);
  }
  game_gui& gui() { return *the_game_gui(game.w()); }
  game_mess* panel() { return game.w().first<game_mess>(true); }
  // Runs until the result panel has its OK button (or the frames run out).
  gb_ok* wait_for_ok(int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (gb_ok* ok = game.w().first<gb_ok>()) return ok;
      game.run(1);
    }
    return nullptr;
  }
  void press_ok() {
    gb_ok* ok = game.w().first<gb_ok>();
    ASSERT_NE(ok, nullptr);
    game.tap(ok->x, ok->y);
  }
  // Frames until the panel is gone and the controller has acted on it.
  void until_panel_gone(int frames = 100) {
    for (int i = 0; i < frames && panel(); ++i) game.run(1);
    game.run(1);
  }
  const std::string win_level = record(0, 4, tc_emitter, 0) + record(10, 4, tc_receiver, 2);
  const std::string lost_level = record(0, 4, tc_emitter, 0) + record(10, 0, tc_receiver, 2);
  const std::string mine_level =
      record(0, 4, tc_emitter, 0) + record(3, 4, tc_mine) + record(10, 0, tc_receiver, 2);
};

TEST_F(result_test, a_first_win_tallies_the_time_pays_on_the_whole_score_and_records_the_level) {
  load(win_level);
  gui().time = 57;
  game.run(1);  // the ray makes contact after the controller's step...
  EXPECT_EQ(panel(), nullptr);
  game.run(1);  // ...which sees it in the next frame
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->title, "message 11");
  EXPECT_EQ(panel()->title_col, c_yellow);
  EXPECT_EQ(gui().active, 0);
  // The tally counts one second a frame once the panel is in and grown.
  gb_ok* ok = wait_for_ok();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(gui().time, 0);
  EXPECT_EQ(glob(game.w()).score, 57);
  EXPECT_EQ(panel()->coin_inc, 5);
  EXPECT_EQ(glob(game.w()).coins, 5);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_coins"), 5);
  EXPECT_EQ(gui().high_score, 57);
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(11)), 0);  // no earlier high score
  press_ok();
  EXPECT_EQ(glob(game.w()).player_scope.number("pck_01_rbt_00_lvl_01_perc"), 100);
  EXPECT_EQ(glob(game.w()).player_scope.number("pck_01_rbt_00_lvl_01_high"), 57);
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
  until_panel_gone();
  EXPECT_TRUE(game.w().exists<courtain>());  // closing, then the menu
  game.run(40);
  EXPECT_EQ(game.w().scene_name(), "menu");
}

TEST_F(result_test,
       the_tally_saves_the_level_before_its_coins_so_quitting_at_the_panel_never_pays_twice) {
  load(win_level);
  gui().time = 57;
  game.run(2);
  ASSERT_NE(wait_for_ok(), nullptr);
  ASSERT_EQ(glob(game.w()).coins, 5);
  // The game stops on the panel, before OK: the next run starts from what the files hold.
  glob(game.w()).player_scope = kv_map{};
  define_levels(game.w());
  load_inventory(game.w());
  const kv_map& store = glob(game.w()).player_scope;
  EXPECT_EQ(store.number("pck_01_rbt_00_lvl_01_perc"), 100);
  EXPECT_EQ(store.number("pck_01_rbt_00_lvl_01_high"), 57);
  EXPECT_EQ(store.number("pck_01_rbt_00_levelmap"), 2);
  EXPECT_EQ(glob(game.w()).coins, 5);
  // The same win again beats nothing and pays nothing.
  load(win_level);
  gui().time = 57;
  game.run(2);
  ASSERT_NE(wait_for_ok(), nullptr);
  EXPECT_EQ(glob(game.w()).coins, 5);
}

TEST_F(result_test, nanobots_after_the_tally_raise_the_percentage_ok_records_but_not_the_screen) {
  // This level is the last of its robot still to be won: its first win sends the player back
  // to the robot selector of a pack of two robots.
  ASSERT_TRUE(atomic_write(data.file("pack_01.dat"),
                           "[HEADER]\nrobots=2\n[ROBOT_0]\nlevels=3\n[ROBOT_1]\nlevels=3\n"));
  glob(game.w()).player_scope.set("pck_01_rbt_00_levelmap", 5);
  glob(game.w()).inventory.set("vm_nanobots", 1);
  load(win_level + record(5, 7, tc_switch, 0, 0, no_tie, 9));
  gui().time = 30;
  game.run(2);
  ASSERT_NE(wait_for_ok(), nullptr);
  kv_map& store = glob(game.w()).player_scope;
  EXPECT_EQ(store.number("pck_01_rbt_00_lvl_01_perc"), 0);  // its one switch still stands
  EXPECT_EQ(store.number("pck_01_rbt_00_lvl_01_high"), 30);
  EXPECT_EQ(glob(game.w()).initial_menu, 2);
  const gp_powerup* bots = game.w().first<gp_powerup>(true);
  ASSERT_NE(bots, nullptr);
  game.run(1);
  game.tap(bots->x, bots->y);
  ASSERT_EQ(glob(game.w()).switchs, 0);
  game.run(25);  // the nanobots strike and score their switch
  EXPECT_EQ(glob(game.w()).score, 60);
  press_ok();
  EXPECT_EQ(store.number("pck_01_rbt_00_lvl_01_perc"), 100);
  EXPECT_EQ(store.number("pck_01_rbt_00_lvl_01_high"), 30);  // the tally's score stands
  EXPECT_EQ(glob(game.w()).initial_menu, 2);
}

TEST_F(result_test, beating_a_high_score_pays_the_difference_and_a_lower_score_pays_nothing) {
  glob(game.w()).player_scope.set("pck_01_rbt_00_lvl_01_high", 40);
  load(win_level);
  gui().time = 100;
  game.run(2);
  ASSERT_NE(wait_for_ok(), nullptr);
  EXPECT_EQ(glob(game.w()).coins, 6);  // (100 - 40) div 10
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(11)), 1);

  glob(game.w()).coins = 0;
  glob(game.w()).player_scope.set("pck_01_rbt_00_lvl_01_high", 500);
  load(win_level);
  gui().time = 100;
  game.run(2);
  ASSERT_NE(wait_for_ok(), nullptr);
  EXPECT_EQ(glob(game.w()).coins, 0);
  EXPECT_EQ(gui().high_score, 500);
}

TEST_F(result_test, the_switch_row_rounds_its_share_up_and_a_board_without_switches_says_so) {
  const struct {
    int on_board, standing;
    const char* row;
  } cases[] = {{0, 0, "message 185"},
               {3, 2, "01 / 03 (34%)"},
               {3, 1, "02 / 03 (67%)"},
               {8, 7, "01 / 08 (13%)"},
               {2, 0, "02 / 02 (100%)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::string level = win_level;
    for (int i = 0; i < c.on_board; ++i) level += record(1 + i, 7, tc_switch, 0, 0, no_tie, 9);
    load(level);
    ctrl()->set_switches(c.standing);
    gui().time = 1;
    game.run(2);
    ASSERT_NE(wait_for_ok(), nullptr);
    game.recording()->clear();
    game.run(1);
    std::set<std::string> drawn;
    for (const draw_record* r : game.recording()->of("text")) drawn.insert(r->text);
    EXPECT_EQ(drawn.count(c.row), 1u);
    EXPECT_EQ(drawn.count("00 / 00 (100%)"), 0u);
  }
}

TEST_F(result_test, a_win_with_no_time_left_tallies_nothing_and_pays_nothing) {
  load(win_level);
  trace();  // contact made
  gui().time = 0;
  game.run(1);
  ASSERT_NE(panel(), nullptr);
  ASSERT_EQ(panel()->title, "message 11");  // the win beats the time-out
  ASSERT_NE(wait_for_ok(), nullptr);
  EXPECT_EQ(glob(game.w()).score, 0);
  EXPECT_EQ(glob(game.w()).coins, 0);
}

TEST_F(result_test, a_time_out_offers_time_and_an_overload_with_time_left_offers_nitro) {
  load(lost_level);
  gui().time = 1;
  game.run(61);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->title, "message 13");
  EXPECT_EQ(panel()->title_col, c_red);
  EXPECT_EQ(panel()->q_text, "message 14");
  ASSERT_NE(wait_for_ok(), nullptr);
  gb_pwup_ext* offer = game.w().first<gb_pwup_ext>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->row, 0);

  load(mine_level);
  game.run(86);  // full in the 85th trace, seen by the controller in the next frame
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->title, "message 15");
  ASSERT_NE(wait_for_ok(), nullptr);
  ASSERT_NE(game.w().first<gb_pwup_ext>(), nullptr);
  EXPECT_EQ(game.w().first<gb_pwup_ext>()->row, 1);
}

TEST_F(result_test, the_same_frame_keeps_win_then_time_out_then_overload) {
  load(mine_level);
  beam()->load_level = 255;
  gui().time = 0;
  game.run(1);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->title, "message 13");
  EXPECT_EQ(game.w().count<game_mess>(), 1);
}

TEST_F(result_test, leaving_a_failure_goes_back_to_the_level_selector) {
  load(lost_level);
  gui().time = 0;
  game.run(1);
  ASSERT_NE(wait_for_ok(), nullptr);
  glob(game.w()).initial_menu = 0;
  press_ok();
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
  until_panel_gone();
  EXPECT_TRUE(game.w().exists<courtain>());
}

TEST_F(result_test, a_power_up_used_on_the_failure_message_resumes_play_without_a_countdown) {
  glob(game.w()).inventory.set("vm_time", 1);
  load(lost_level);
  gui().time = 0;
  game.run(1);
  ASSERT_NE(wait_for_ok(), nullptr);
  gb_pwup_ext* offer = game.w().first<gb_pwup_ext>();
  ASSERT_NE(offer, nullptr);
  game.run(1);
  ASSERT_EQ(offer->clickable, 1);
  game.tap(offer->x, offer->y);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_time"), 0);
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(12)), 1);
  EXPECT_GT(gui().power_up_time, 100);
  game.run(10);
  EXPECT_GT(gui().time, 0);
  EXPECT_EQ(offer->clickable, 0);  // a time power-up is running
  glob(game.w()).initial_menu = 0;
  press_ok();
  EXPECT_EQ(glob(game.w()).initial_menu, 0);  // the failure no longer stands
  until_panel_gone();
  EXPECT_EQ(gui().active, 1);
  EXPECT_EQ(gui().mess_shown, 0);
  EXPECT_FALSE(game.w().exists<courtain>());
  const double t = gui().time;
  game.run(60);
  EXPECT_LT(gui().time, t + 120);  // the clock runs on from where it stands
}

TEST_F(result_test, win_achievements_follow_their_rules_and_grant_once) {
  glob(game.w()).player_scope.set("stats_underdog", 2);
  glob(game.w()).player_scope.set("stats_perfectrobot", 2);  // only this level's bit left
  glob(game.w()).player_scope.set("stats_strike", 9);
  load(win_level + record(5, 7, tc_switch, 0, 0, no_tie, 9));  // a switch still standing
  gui().time = 2;
  game.run(2);
  ASSERT_NE(panel(), nullptr);
  for (int n : {1, 2, 3, 9, 10, 16}) {
    EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(n)), 1) << n;
  }
  EXPECT_EQ(glob(game.w()).unseen_achievements, 6);
  EXPECT_EQ(game.w().count<new_achievement>(true), 1);  // one popup for all of them
  // Again: the single-level ones are complete and grant nothing more.
  glob(game.w()).player_scope.set("stats_perfectrobot", 2);
  load(win_level + record(5, 7, tc_switch, 0, 0, no_tie, 9));
  gui().time = 2;
  game.run(2);
  for (int n : {1, 2, 3, 9, 10})
    EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(n)), 1) << n;
  EXPECT_EQ(glob(game.w()).player_scope.number("stats_strike"), 11);
  EXPECT_EQ(glob(game.w()).unseen_achievements, 6);  // 16's next level waits for 25 wins
}

TEST_F(result_test, the_lightning_win_allowance_is_spent_only_in_live_play) {
  // A door across the beam is opened after some frames; the win follows at once.
  const struct {
    bool countdown_first;  // the countdown's frames are not live
    int live_frames;       // live frames before the door opens
    bool granted;
  } cases[] = {{true, 0, true}, {false, 170, true}, {false, 185, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.live_frames) + (c.countdown_first ? " after a countdown" : ""));
    glob(game.w()).player_scope.set(achievement_key(1), 0);
    load(win_level + record(5, 4, tc_adoor, 4));
    door* d = at<door>(5, 4);
    if (c.countdown_first) {
      game.w().create<countdown>(533, 284);
      for (int i = 0; i < 600 && game.w().exists<countdown>(); ++i) game.run(1);
      ASSERT_FALSE(game.w().exists<countdown>());
      ASSERT_EQ(gui().active, 1);
    }
    game.run(c.live_frames);
    ASSERT_EQ(panel(), nullptr);
    d->position = 0;  // along the beam
    game.run(3);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(1)), c.granted ? 1 : 0);
  }
}

TEST_F(result_test, losing_the_first_tutorial_level_grants_achievement_15) {
  glob(game.w()).level_selected = 0;
  load(lost_level);
  gui().time = 0;
  game.run(1);
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(15)), 1);
  EXPECT_EQ(glob(game.w()).player_scope.number("stats_underdog"), 1);
  EXPECT_EQ(glob(game.w()).player_scope.number("stats_perfectrobot"), 7);
}

TEST_F(result_test, the_popup_opens_waits_two_seconds_and_closes_across_a_scene_change) {
  load(win_level);
  achievement_do(game.w(), 5);
  achievement_do(game.w(), 6);
  EXPECT_EQ(game.w().count<new_achievement>(true), 1);
  EXPECT_EQ(glob(game.w()).unseen_achievements, 2);
  new_achievement* pop = game.w().first<new_achievement>(true);
  game.run(16);  // 30 + 16 x 20 reaches 340
  EXPECT_EQ(pop->width, 340);
  game.w().goto_scene("menu");
  game.run(2 * 60);
  ASSERT_EQ(game.w().first<new_achievement>(true), pop);
  game.run(16);
  EXPECT_EQ(game.w().count<new_achievement>(true), 0);
}

TEST_F(result_test, a_board_the_checker_finds_wrong_loads_and_the_log_says_what_is_wrong) {
  const struct {
    std::string level;
    std::vector<std::string> lines;
  } cases[] = {
      {win_level, {}},
      {win_level + record(0, 6, tc_emitter, 0), {"Level 0: 2 emitters (one needed)"}},
      {record(10, 4, tc_receiver, 2), {"Level 0: 0 emitters (one needed)"}},
  };
  for (const auto& c : cases) {
    game.clear_log();
    load(c.level);
    std::vector<std::string> said;
    for (const std::string& line : game.log())
      if (line.rfind("Level 0: ", 0) == 0) said.push_back(line);
    EXPECT_EQ(said, c.lines) << c.level;
    EXPECT_NE(ctrl(), nullptr) << c.level;  // played as it stands
  }
}

}  // namespace
}  // namespace vm::game::test_board
