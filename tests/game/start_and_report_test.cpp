// Starting straight in a level, and the report of where a run ended.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/controller.h"
#include "board/mirror.h"
#include "content/globals.h"
#include "game/report.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "startup/boot.h"

namespace vm::game {
namespace {

TEST(start_level, a_level_is_selected_from_the_first_pack_that_names_it) {
  test::test_game game;
  reset_globals(game.w());
  ASSERT_TRUE(select_global_level(game.w(), 7));
  EXPECT_EQ(glob(game.w()).pack_selected, 2);  // pack 1, counted from 1
  EXPECT_EQ(glob(game.w()).robot_selected, 1);
  EXPECT_EQ(glob(game.w()).level_selected_rel, 2);
  EXPECT_EQ(glob(game.w()).rs_levels, 8);
  EXPECT_EQ(glob(game.w()).level_selected, 7);
  // A number that no pack names makes the call return false, yet level_selected still takes it.
  EXPECT_FALSE(select_global_level(game.w(), 999));
  EXPECT_EQ(glob(game.w()).level_selected, 999);
}

TEST(start_level, the_run_goes_straight_into_play_and_reports_its_state) {
  test::test_game game;
  app_options opts;
  opts.level = 0;
  setup_game(game.w(), opts);
  game.run(1);
  EXPECT_EQ(game.w().scene_name(), "playground");
  game.run(3);
  const nlohmann::json j = nlohmann::json::parse(state_report(game.w()));
  EXPECT_EQ(j["scene"], "playground");
  // One frame ran before the scene check and three after it, so the count is 1 + 3 = 4.
  EXPECT_EQ(j["frame"], 4);
  // Level 0 is a real start level; -1 is the value that means none.
  EXPECT_EQ(j["level"], 0);
  EXPECT_TRUE(j.contains("connected"));
  EXPECT_TRUE(j.contains("load_level"));
  ASSERT_EQ(j["mirrors"].size(), std::size_t(game.w().count<mirror>(true)));
  start_options(game.w()).start_level = -1;
}

TEST(state_report, counts_the_finished_levels_of_every_robot_and_nothing_else) {
  test::test_game game;
  setup_game(game.w());
  game.run(1);
  kv_map& store = glob(game.w()).player_scope;
  // The stored number is a bit mask in which level n is bit n - 1: 5 is binary 101, bits 0 and 2,
  // and 64 is bit 6.
  store.set("pck_0_rbt_0_levelmap", 5.0);   // levels 1 and 3
  store.set("pck_2_rbt_a_levelmap", 64.0);  // level 7 of robot 11
  // Counting this mask by mistake would add eight to the total.
  store.set("pck_1_robotmap", 255.0);       // robots opened, not levels
  store.set("pck_1_rbt_0_levelmap", std::string("garbled"));
  const nlohmann::json j = nlohmann::json::parse(state_report(game.w()));
  // Two levels from the first mask and one from the second; the text that is no number adds
  // nothing and does not stop the report.
  EXPECT_EQ(j["levels_finished"], 3);
}

}  // namespace
}  // namespace vm::game
