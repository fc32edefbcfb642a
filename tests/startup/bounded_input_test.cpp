// Start-up on save and content files that are hostile or broken: what it reads, keeps and says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/content_files.h"
#include "content/globals.h"
#include "content/save_warning.h"
#include "content/settings.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/kv_map.h"
#include "progress/inventory.h"
#include "progress/store.h"

namespace vm::game {
namespace {

namespace fs = std::filesystem;

// The files a start reads and writes in the save folder. The first test spoils each of them in
// each of three ways, with a new game for each of the nine cases.
const char* const save_files[] = {"voltmender.dat", "scope.ini", "inventory.json"};

TEST(bounded_save_files, what_is_not_a_regular_file_or_too_large_never_stalls_the_start) {
  enum class kind { fifo, endless_device, oversize };
  for (const kind k : {kind::fifo, kind::endless_device, kind::oversize}) {
    for (const char* name : save_files) {
      SCOPED_TRACE(std::string(name) + " as kind " + std::to_string(int(k)));
      test::test_game game;
      const std::string path = game.save_file(name);
      if (k == kind::fifo) {
        // Opening a FIFO for reading waits until somebody opens it for writing, which nobody does
        // here. A start that opened it plainly would hang, not fail.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      } else if (k == kind::endless_device) {
        // Reading /dev/zero never reaches an end. It stands behind a link, so the kind of file has
        // to be judged by the link's target.
        fs::create_symlink("/dev/zero", path);
      } else {
        // One byte over the cap is the smallest size that counts as too large.
        ASSERT_TRUE(atomic_write(path, std::string(save_file_cap + 1, '[')));
      }
      setup_game(game.w());
      // Reaching the splash with exit code 0 shows that an unusable save file doesn't end the
      // game, unlike unusable content further down.
      game.run(2);
      EXPECT_EQ(game.w().scene_name(), "splash");
      EXPECT_EQ(game.w().exit_code, 0);
      // A file too large is damaged: kept aside whole, and a fresh one begins.
      if (k == kind::oversize) {
        // The copy has all cap + 1 bytes, so what is set aside is not cut off at the cap.
        EXPECT_EQ(fs::file_size(path + ".damaged"), save_file_cap + 1);
        EXPECT_LT(fs::file_size(path), save_file_cap);
      }
    }
  }
}

TEST(bounded_save_files, leftover_temporaries_of_an_interrupted_save_go_at_the_next_start) {
  test::test_game game;
  // One leftover for each save file, with different numbers after the tmp mark, so the cleaning
  // has to go by the shape of the name.
  const std::vector<std::string> leftovers = {"scope.ini.tmp-99999999-4",
                                              "voltmender.dat.tmp-99999999-0",
                                              "inventory.json.tmp-99999998-17"};
  for (const auto& n : leftovers) ASSERT_TRUE(atomic_write(game.save_file(n), "half"));
  setup_game(game.w());
  for (const auto& n : leftovers) EXPECT_FALSE(file_exists(game.save_file(n))) << n;
  // The real file shares its beginning with a leftover and must be there after the cleaning.
  EXPECT_TRUE(file_exists(game.save_file("scope.ini")));
}

TEST(bounded_save_files, a_store_with_one_bad_entry_keeps_every_entry_it_can_read) {
  test::test_game game;
  reset_globals(game.w());
  define_levels(game.w());
  glob(game.w()).player_scope.set("pck_01_rbt_00_lvl_02_perc", 100);
  glob(game.w()).player_scope.set("stats_games", 41);
  save_player_scope(game.w());
  // One byte of one key is damaged: a control character is not valid in a JSON text.
  std::string text = *read_file(scope_path(game.w()));
  // The search is for the key's name, so the offset of 2 below falls inside the name: its third
  // letter is overwritten, the length stays the same and the entries around it are untouched.
  const std::size_t at = text.find("stats_glitches");
  ASSERT_NE(at, std::string::npos);
  text[at + 2] = '\x01';
  ASSERT_TRUE(atomic_write(scope_path(game.w()), text));

  test::test_game again;
  again.w().places.save_dir = game.save_dir();
  // These two calls are enough to load the store and fill in what it lacks, without a whole start.
  reset_globals(again.w());
  define_levels(again.w());
  const kv_map& s = glob(again.w()).player_scope;
  EXPECT_EQ(s.number("pck_01_rbt_00_lvl_02_perc"), 100);
  EXPECT_EQ(s.number("stats_games"), 41);
  // With -1 as the fallback, 0 proves that the entry exists again and isn't merely absent.
  EXPECT_EQ(s.number("stats_glitches", -1), 0);  // the damaged entry starts again
  // The file is set aside byte for byte, with the control character still in it.
  EXPECT_EQ(read_file(scope_path(again.w()) + ".damaged"), text);
  // The log counts the entries that could be read, while the size taken here is from after the
  // lost entry was made again. That makes the kept count size - 1; the plain size is accepted as
  // well.
  EXPECT_TRUE(again.logged("Of the progress store's entries " + std::to_string(s.size() - 1) +
                           " are kept and 1 could not be read") ||
              again.logged("Of the progress store's entries " + std::to_string(s.size()) +
                           " are kept and 1 could not be read"));
}

TEST(bounded_content, a_pack_may_not_ask_for_more_robots_or_levels_than_the_selectors_show) {
  test::test_game game;
  temp_folder data("vm-content");
  // Content is read from this folder from here on, so only the pack file written below is found in
  // it.
  game.w().places.data_dir = data.path();
  ASSERT_TRUE(
      atomic_write(data.file("pack_00.dat"), "[HEADER]\nrobots=1e9\n[ROBOT_0]\nlevels=100000\n"));
  EXPECT_EQ(pack_robot_count(game.w().places, 0), 99);
  EXPECT_EQ(robot_level_count(game.w().places, 0, 0), 99);
  EXPECT_TRUE(game.logged("The content file " + data.file("pack_00.dat") +
                          " gives HEADER robots = 1000000000; the game uses 99"));
  // Said once, however often it is read.
  game.clear_log();
  // The limit still holds on a second reading; only the message is left out.
  EXPECT_EQ(pack_robot_count(game.w().places, 0), 99);
  EXPECT_TRUE(game.log().empty());
  reset_globals(game.w());
  define_levels(game.w());
  // The bound comes to 19602 + 9 + 100 = 19711, so the store's size follows from the limit of 99
  // and not from the numbers in the pack file.
  EXPECT_LE(glob(game.w()).player_scope.size(), std::size_t(99 * 99 * 2 + 3 * 3 + 100));
}

TEST(bounded_content, content_that_cannot_be_played_ends_the_start_with_one_line) {
  const struct {
    const char* what;
    std::function<void(const temp_folder&)> make;
    // Only the start of the line is compared, because the rest depends on the temporary folder's
    // path.
    std::string line_start;
  } cases[] = {
      {"no content files", [](const temp_folder&) {}, "The content folder "},
      {"levels.dat a FIFO",
       [](const temp_folder& d) { ASSERT_EQ(::mkfifo(d.file("levels.dat").c_str(), 0600), 0); },
       "The content file "},
      {"levels.dat too large",
       [](const temp_folder& d) {
         ASSERT_TRUE(atomic_write(d.file("levels.dat"), std::string(content_file_cap + 1, ';')));
       },
       "The content file "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::test_game game;
    temp_folder data("vm-content");
    ASSERT_TRUE(data.made());
    c.make(data);
    // Has to come before setup_game, which looks for the content at once.
    game.w().places.data_dir = data.path();
    setup_game(game.w());
    game.run(1);
    EXPECT_NE(game.w().exit_code, 0);
    EXPECT_TRUE(game.sys().end_requested());
    // Must hold before the next check takes the first entry. It also rules out a string of
    // follow-up messages after the one that tells the cause.
    ASSERT_EQ(game.log().size(), 1u);
    // rfind with position 0 can match only at the very beginning, so a result of 0 means that the
    // line starts with the text.
    EXPECT_EQ(game.log()[0].rfind(c.line_start, 0), 0u) << game.log()[0];
    // Nothing is written for a run that never began.
    EXPECT_FALSE(file_exists(game.save_file("voltmender.dat")));
  }
}

TEST(settings_in_memory, the_file_is_read_once_and_each_change_is_one_write) {
  test::test_game game;
  // The count runs on across the games of this process, so only differences from a noted value
  // mean anything.
  const unsigned long at_start = atomic_writes_begun();
  EXPECT_EQ(load_setting(game.w(), "SETTINGS", "music", 0.7), 0.7);  // a default written back
  EXPECT_EQ(atomic_writes_begun() - at_start, 1u);
  // Asks with another default, 0.5, so that the answer 0.7 can only be the remembered value.
  EXPECT_EQ(load_setting(game.w(), "SETTINGS", "music", 0.5), 0.7);  // read from memory
  EXPECT_EQ(atomic_writes_begun() - at_start, 1u);
  // The game's memory is the authority: an edit behind its back is neither read nor kept.
  ASSERT_TRUE(atomic_write(settings_path(game.w()), "[SETTINGS]\nmusic=0\n"));
  // Noted after the edit, because the test's own atomic_write is counted as well.
  const unsigned long edited = atomic_writes_begun();
  EXPECT_EQ(load_setting(game.w(), "SETTINGS", "music", 0.7), 0.7);
  // Saving one setting writes out everything in memory: sfx arrives as 0, and music is back at 0.7
  // over the edited 0.
  save_setting(game.w(), "SETTINGS", "sfx", 0.0);
  EXPECT_EQ(atomic_writes_begun() - edited, 1u);
  const ini_file on_disk(settings_path(game.w()));
  EXPECT_EQ(on_disk.read_real("SETTINGS", "music", -1), 0.7);
  EXPECT_EQ(on_disk.read_real("SETTINGS", "sfx", -1), 0);
  {
    // While the batch lives, changes stay in memory. Its end at the closing brace writes them
    // together, so 20 changes raise the count from 1 to 2.
    const settings_batch batch(game.w());
    for (int i = 0; i < 20; ++i) save_setting(game.w(), "STATS", "n" + std::to_string(i), i);
    EXPECT_EQ(atomic_writes_begun() - edited, 1u);
  }
  EXPECT_EQ(atomic_writes_begun() - edited, 2u);
  EXPECT_EQ(ini_file(settings_path(game.w())).read_real("STATS", "n19", -1), 19);
}

TEST(settings_in_memory, a_first_start_writes_each_of_its_three_files_once) {
  test::test_game game;
  const unsigned long before = atomic_writes_begun();
  setup_game(game.w());
  // The settings' defaults, the fresh inventory and the fresh store: one write each.
  EXPECT_EQ(atomic_writes_begun() - before, 3u);
  // The launch count and the screenshot counter are both in the file, though the settings took
  // only one of the three writes.
  EXPECT_EQ(ini_file(game.save_file("voltmender.dat")).read_real("STATS", "loads", -1), 1);
  EXPECT_EQ(ini_file(game.save_file("voltmender.dat")).read_real("DEV", "sshot", -1), 0);
}

TEST(failed_saves, the_player_is_told_once_a_run_and_the_next_save_lands) {
  test::test_game game;
  setup_game(game.w());
  game.run(1);
  // A folder where the file should be makes every save of it fail, as a full disk would.
  const std::string path = inventory_path(game.w());
  fs::remove(path);
  // The inner folder keeps the outer one from being empty, so neither a rename onto the path nor a
  // plain remove can clear it.
  fs::create_directories(path + "/blocked");
  // set_coins saves at once, so the failure and its prompt come within this call, with no frame in
  // between.
  set_coins(game.w(), 40);
  ASSERT_NE(game.w().prompt(), nullptr);
  EXPECT_EQ(game.w().prompt()->text.rfind("Progress could not be saved: ", 0), 0u);
  EXPECT_TRUE(save_failure_told(game.w()));
  // The prompt has to be closed first, or the later check for no prompt would find this one. The
  // key takes effect in the frame that follows.
  game.key(key_enter);
  game.run(1);
  ASSERT_EQ(game.w().prompt(), nullptr);
  // The folder is still in the way, so this save fails too, but the player has already been told
  // in this run.
  set_coins(game.w(), 50);
  save_player_scope(game.w());
  EXPECT_EQ(game.w().prompt(), nullptr);  // told once
  fs::remove_all(path);
  // The saves of 40 and 50 failed. Once the path is free, the next one lands with its own value,
  // 60, and needs no restart.
  set_coins(game.w(), 60);
  const auto saved = secure_load(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->number("vm_coins"), 60);
}

}  // namespace
}  // namespace vm::game
