// The progress store: the fresh store, its file, and what a won attempt records.
#include "progress/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "content/globals.h"
#include "content/helpers.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace vm::game {
namespace {

// Packs of the test's own: pack 0 has two robots of three levels, pack 1 three robots of
// three levels, and pack 2 has no file at all.
class store_test : public ::testing::Test {
 protected:
  test::test_game game;
  temp_folder data;
  void SetUp() override {
    const std::string robot = "levels=3\nlevel_1=0\nlevel_2=1\nlevel_3=2\n";
    ASSERT_TRUE(atomic_write(data.file("pack_00.dat"),
                             "[HEADER]\nrobots=2\n[ROBOT_0]\n" + robot + "[ROBOT_1]\n" + robot));
    ASSERT_TRUE(atomic_write(
        data.file("pack_01.dat"),
        "[HEADER]\nrobots=3\n[ROBOT_0]\n" + robot + "[ROBOT_1]\n" + robot + "[ROBOT_2]\n" + robot));
    game.w().places.data_dir = data.path();
    reset_globals(game.w());
    define_levels(game.w());
  }
  kv_map& store() { return glob(game.w()).player_scope; }
  kv_map stored() {
    const ini_file f(scope_path(game.w()));
    return kv_map::read(f.read_string("Saved", "0", "")).value_or(kv_map{});
  }
  // Selects level `level` (from 0) of robot `robot` of pack `pack`, as the selectors do.
  void select(int pack, int robot, int level, int levels = 3) {
    glob(game.w()).pack_selected = pack + 1;
    glob(game.w()).robot_selected = robot + 1;
    glob(game.w()).level_selected_rel = level + 1;
    glob(game.w()).rs_levels = levels;
  }
  void win(double switches_left, double switches_at_start, double score = 0) {
    glob(game.w()).switchs = switches_left;
    const int p = int(glob(game.w()).pack_selected) - 1, r = int(glob(game.w()).robot_selected) - 1,
              l = int(glob(game.w()).level_selected_rel) - 1;
    level_finished(game.w(), switches_at_start, level_key(p, r, l, "high"), score);
  }
};

TEST_F(store_test, a_fresh_store_is_built_from_the_pack_files_in_order_and_saved) {
  const auto& v = store().values();
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(v[0].first, "version");
  EXPECT_EQ(v[1].first, "Last_opened_pack");
  EXPECT_EQ(v[2].first, "pck_00_robotmap");
  EXPECT_EQ(v[3].first, "pck_00_solvedrobotmap");
  EXPECT_EQ(v[4].first, "pck_00_percentage");
  EXPECT_EQ(v[5].first, "pck_00_rbt_00_levelmap");
  EXPECT_EQ(v[6].first, "pck_00_rbt_00_percentage");
  EXPECT_EQ(v[7].first, "pck_00_rbt_00_lvl_00_perc");
  EXPECT_EQ(v[8].first, "pck_00_rbt_00_lvl_00_high");
  EXPECT_EQ(v.back().first, "stats_underdog");
  EXPECT_EQ(store().number("version"), 8);
  EXPECT_EQ(store().number("Last_opened_pack"), 1);
  EXPECT_TRUE(store().has("pck_01_rbt_02_lvl_02_high"));
  EXPECT_FALSE(store().has("pck_01_rbt_03_levelmap"));
  // A pack without a file gets its three pack keys and nothing else.
  EXPECT_EQ(store().number("pck_02_robotmap"), 1);
  EXPECT_TRUE(store().has("pck_02_percentage"));
  EXPECT_FALSE(store().has("pck_02_rbt_00_levelmap"));
  EXPECT_TRUE(store().has("achievement_10"));
  EXPECT_EQ(store().number("stats_lastlevel"), -1);
  EXPECT_EQ(store().number("stats_lastrobot"), -1);
  // The file holds the very same store, and a store of real size makes a long line.
  EXPECT_EQ(stored(), store());
  EXPECT_GT(store().write().size(), 1024u);
}

TEST_F(store_test, a_stored_store_is_loaded_as_it_is) {
  store().set("pck_01_rbt_00_lvl_02_perc", 75);
  store().erase("stats_underdog");
  save_player_scope(game.w());
  store().clear();
  define_levels(game.w());
  EXPECT_EQ(store().number("pck_01_rbt_00_lvl_02_perc"), 75);
  EXPECT_FALSE(store().has("stats_underdog"));  // no defaults are added to a loaded store
}

TEST_F(store_test, an_unreadable_store_is_kept_aside_and_a_fresh_one_begins) {
  ini_file f(scope_path(game.w()));
  f.write_string("Saved", "0", "{\"version\":8,");
  ASSERT_TRUE(f.close());
  define_levels(game.w());
  EXPECT_TRUE(file_exists(scope_path(game.w()) + ".damaged"));
  EXPECT_EQ(store().number("version"), 8);
  EXPECT_TRUE(store().has("stats_games"));
  EXPECT_EQ(stored(), store());
}

// Ways a store file can be there and still not read: a failing disk under it (it can be moved
// aside), or a folder in its place (it cannot).
enum class unreadable { failing_disk, folder_in_place };
std::ostream& operator<<(std::ostream& os, unreadable u) {
  return os << (u == unreadable::failing_disk ? "failing_disk" : "folder_in_place");
}

class unreadable_store_test : public store_test, public ::testing::WithParamInterface<unreadable> {
 protected:
  void TearDown() override { clear_read_faults(); }
  int log_lines_naming_the_store() {
    const auto lines = game.log();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(scope_path(game.w())) != std::string::npos;
    }));
  }
};

TEST_P(unreadable_store_test, is_kept_and_play_goes_on_with_a_fresh_store) {
  namespace fs = std::filesystem;
  const std::string path = scope_path(game.w());
  store().set("pck_01_rbt_00_lvl_00_perc", 88);
  save_player_scope(game.w());
  const std::optional<std::string> progress = read_file(path);
  ASSERT_TRUE(progress);
  if (GetParam() == unreadable::failing_disk) {
    ASSERT_TRUE(set_read_fault(path));
  } else {
    fs::remove(path);
    fs::create_directory(path);
  }
  game.clear_log();
  reset_globals(game.w());
  define_levels(game.w());
  EXPECT_EQ(store().number("version"), 8);
  EXPECT_EQ(store().number("pck_01_rbt_00_lvl_00_perc"), 0);
  select(1, 0, 1);
  win(0, 4, 120);
  EXPECT_EQ(store().number("pck_01_rbt_00_lvl_01_perc"), 100);
  EXPECT_EQ(log_lines_naming_the_store(), 1);

  if (GetParam() == unreadable::failing_disk) {
    // Moved aside whole; the fresh store and its win are saved in its place.
    EXPECT_EQ(stored().write(), store().write());
    clear_read_faults();
    EXPECT_EQ(read_file(path + ".damaged"), progress);
  } else {
    // What cannot be moved is left as it was and not written over for the rest of the run.
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::is_empty(path));
    EXPECT_FALSE(file_exists(path + ".damaged"));
  }
}

INSTANTIATE_TEST_SUITE_P(faults, unreadable_store_test,
                         ::testing::Values(unreadable::failing_disk, unreadable::folder_in_place),
                         ::testing::PrintToStringParamName());

TEST_F(store_test, get_scope_adds_a_missing_key_with_zero_and_saves) {
  EXPECT_EQ(get_scope(game.w(), "pck_02_rbt_07_lvl_00_perc"), 0);
  EXPECT_TRUE(stored().has("pck_02_rbt_07_lvl_00_perc"));
  store().set("stats_games", 4);
  EXPECT_EQ(get_scope(game.w(), "stats_games"), 4);
}

TEST(shipped_store, a_fresh_store_holds_every_level_of_the_shipped_packs) {
  test::test_game game;
  reset_globals(game.w());
  define_levels(game.w());
  const kv_map& s = glob(game.w()).player_scope;
  int levels = 0;
  for (const auto& [key, value] : s.values()) {
    if (key.size() > 5 && key.compare(key.size() - 5, 5, "_perc") == 0) ++levels;
  }
  EXPECT_EQ(levels, 124);
  EXPECT_TRUE(s.has("pck_00_rbt_00_lvl_05_high"));
  EXPECT_TRUE(s.has("pck_02_rbt_02_lvl_02_perc"));
}

TEST(attempt_percentage, switches_left_against_the_start_halves_to_even) {
  const struct {
    double left, start, perc;
  } cases[] = {{0, 8, 100}, {1, 8, 88}, {2, 8, 75}, {3, 8, 62}, {5, 8, 38}, {0, 0, 100}, {8, 8, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(attempt_percentage(c.left, c.start), c.perc) << c.left << " of " << c.start;
  }
}

TEST_F(store_test, a_win_records_the_best_percentage_and_recomputes_robot_and_pack) {
  select(1, 0, 0);
  win(2, 8, 500);  // 75
  EXPECT_EQ(store().number("pck_01_rbt_00_lvl_00_perc"), 75);
  EXPECT_EQ(store().number("pck_01_rbt_00_lvl_00_high"), 500);
  EXPECT_EQ(store().number("pck_01_rbt_00_percentage"), 25);  // 75 / 3
  EXPECT_EQ(store().number("pck_01_percentage"), 9);          // 25 / 3 rounded up
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
  // A worse second win keeps the best, still recomputes, and still saves.
  store().set("pck_01_rbt_00_lvl_01_perc", 100);
  select(1, 0, 0);
  win(4, 8, 300);
  EXPECT_EQ(store().number("pck_01_rbt_00_lvl_00_perc"), 75);
  EXPECT_EQ(store().number("pck_01_rbt_00_percentage"), 59);  // 175 / 3 rounded up
  EXPECT_EQ(stored().number("pck_01_rbt_00_percentage"), 59);
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
}

TEST_F(store_test, pack_percentage_rounds_each_robot_then_rounds_up) {
  store().set("pck_00_rbt_01_percentage", 59);
  store().set("pck_00_rbt_00_lvl_00_perc", 100);
  store().set("pck_00_rbt_00_lvl_01_perc", 100);
  select(0, 0, 2);
  win(0, 4);
  EXPECT_EQ(store().number("pck_00_rbt_00_percentage"), 100);
  EXPECT_EQ(store().number("pck_00_percentage"), 80);  // (100 + 59) / 2 = 79.5, up
}

TEST_F(store_test, finishing_robots_and_packs_chooses_the_screen_to_return_to) {
  // Pack 0 has two robots of three levels.
  select(0, 0, 0);
  win(1, 2);  // switches left: the level still counts as finished
  EXPECT_EQ(bit_get(store().number("pck_00_rbt_00_levelmap"), 0), 1);
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
  select(0, 0, 1);
  win(0, 2);
  select(0, 0, 2);
  win(0, 2);
  EXPECT_EQ(glob(game.w()).initial_menu, 2);
  EXPECT_EQ(store().number("pck_00_solvedrobotmap"), 1);
  EXPECT_EQ(glob(game.w()).robots_in_pack, 2);
  // Replaying a finished level changes no map and goes back to the level selector.
  select(0, 0, 2);
  win(0, 2);
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
  EXPECT_EQ(store().number("pck_00_solvedrobotmap"), 1);

  store().set("Last_opened_pack", 0);
  for (int l = 0; l < 3; ++l) {
    select(0, 1, l);
    win(0, 2);
  }
  EXPECT_EQ(glob(game.w()).initial_menu, 1);
  EXPECT_EQ(store().number("pck_00_solvedrobotmap"), 3);
  EXPECT_EQ(store().number("Last_opened_pack"), 1);
}

TEST_F(store_test, solving_a_pack_below_the_highest_open_one_opens_nothing) {
  store().set("Last_opened_pack", 2);
  store().set("pck_00_solvedrobotmap", 2);
  store().set("pck_00_rbt_00_levelmap", 3);
  select(0, 0, 2);
  win(0, 1);
  EXPECT_EQ(glob(game.w()).initial_menu, 1);
  EXPECT_EQ(store().number("Last_opened_pack"), 2);
}

TEST_F(store_test, every_pack_and_robot_opens_at_start_up_without_a_save) {
  open_every_pack(game.w());
  EXPECT_EQ(store().number("Last_opened_pack"), 2);
  EXPECT_EQ(store().number("pck_00_robotmap"), 7);   // two robots: bits 0 to 2
  EXPECT_EQ(store().number("pck_01_robotmap"), 15);  // three robots
  EXPECT_EQ(store().number("pck_02_robotmap"), 0);   // no file: no robots
  EXPECT_EQ(stored().number("Last_opened_pack"), 1);
}

}  // namespace
}  // namespace vm::game
