// A designer's trial: nothing it wins, spends or earns reaches a file, and memory is put back.
#include "progress/trial.h"

#include <gtest/gtest.h>

#include "content/globals.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "progress/new_achievement.h"
#include "progress/store.h"

namespace vm::game {
namespace {

TEST(trial_test, a_trial_writes_no_file_grants_nothing_and_leaves_memory_as_it_found_it) {
  test::test_game game;
  world& w = game.w();
  scene play;
  play.name = "playground";
  w.add_scene(play);
  w.start_scene("playground");
  reset_globals(w);
  define_levels(w);
  load_inventory(w);
  set_coins(w, 40);
  save_player_scope(w);
  globals& g = glob(w);
  const kv_map store = g.player_scope;
  const kv_map inventory = g.inventory;
  const auto store_file = read_file(scope_path(w));
  const auto inventory_file = read_file(inventory_path(w));
  ASSERT_TRUE(store_file && inventory_file);

  begin_trial(w);
  EXPECT_TRUE(in_trial(w));
  // What a won level does: its result, statistics, coins and an achievement.
  g.pack_selected = 1;
  g.robot_selected = 1;
  g.level_selected_rel = 1;
  g.rs_levels = 6;
  level_finished(w, 3, "", 500);
  g.player_scope.set("stats_strike", 4);
  set_coins(w, 51);
  EXPECT_TRUE(save_inventory(w));
  achievement_do(w, 15);
  save_player_scope(w);
  EXPECT_FALSE(w.exists<new_achievement>(true));
  EXPECT_EQ(g.player_scope.number(achievement_key(15), 0), 0);
  EXPECT_EQ(read_file(scope_path(w)), store_file);
  EXPECT_EQ(read_file(inventory_path(w)), inventory_file);

  end_trial(w);
  EXPECT_FALSE(in_trial(w));
  EXPECT_EQ(g.player_scope, store);
  EXPECT_EQ(g.inventory, inventory);
  EXPECT_EQ(g.coins, 40);
  // After the trial, saving and granting work as before.
  achievement_do(w, 15);
  EXPECT_EQ(g.player_scope.number(achievement_key(15), 0), 1);
  EXPECT_NE(read_file(scope_path(w)), store_file);
}

}  // namespace
}  // namespace vm::game
