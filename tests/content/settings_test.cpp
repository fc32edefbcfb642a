// The settings file when it is there and cannot be read: kept, and the run goes on in memory.
#include "content/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace vm::game {
namespace {

namespace fs = std::filesystem;

// Ways the file can be there and still not read: a failing disk under it (it can be moved
// aside), or a folder in its place (it cannot).
enum class unreadable { failing_disk, folder_in_place };
std::ostream& operator<<(std::ostream& os, unreadable u) {
  return os << (u == unreadable::failing_disk ? "failing_disk" : "folder_in_place");
}

class unreadable_settings_test : public ::testing::TestWithParam<unreadable> {
 protected:
  test::test_game game;
  std::string path() const { return game.save_file("voltmender.dat"); }
  void TearDown() override { clear_read_faults(); }
  int log_lines_naming_the_file() const {
    const auto lines = game.log();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(path()) != std::string::npos;
    }));
  }
};

TEST_P(unreadable_settings_test, is_kept_and_the_run_goes_on_with_the_defaults) {
  const std::string stored = "[SETTINGS]\nmusic=0\nsfx=0\n[DEV]\nsshot=41\n";
  ASSERT_TRUE(atomic_write(path(), stored));
  if (GetParam() == unreadable::failing_disk) {
    ASSERT_TRUE(set_read_fault(path()));
  } else {
    fs::remove(path());
    fs::create_directory(path());
  }
  game.clear_log();

  // What the file held cannot be known, so the defaults hold; what the run changes stays.
  EXPECT_DOUBLE_EQ(load_setting(game.w(), "SETTINGS", "music", 0.7), 0.7);
  EXPECT_DOUBLE_EQ(load_setting(game.w(), "DEV", "sshot", 0.0), 0.0);
  save_setting(game.w(), "DEV", "sshot", 1.0);
  save_setting(game.w(), "SETTINGS", "sfx", 0.0);
  save_setting(game.w(), "FACEBOOK", "name", "Ada");
  EXPECT_DOUBLE_EQ(load_setting(game.w(), "DEV", "sshot", 0.0), 1);
  EXPECT_DOUBLE_EQ(load_setting(game.w(), "SETTINGS", "sfx", 0.7), 0);
  EXPECT_EQ(load_setting(game.w(), "FACEBOOK", "name", "nobody"), "Ada");
  EXPECT_EQ(log_lines_naming_the_file(), 1);

  if (GetParam() == unreadable::failing_disk) {
    // Moved aside whole; a fresh file holds this run's settings.
    const ini_file fresh(path());
    EXPECT_DOUBLE_EQ(fresh.read_real("SETTINGS", "music", -1), 0.7);
    EXPECT_DOUBLE_EQ(fresh.read_real("DEV", "sshot", -1), 1);
    clear_read_faults();
    EXPECT_EQ(read_file(path() + ".damaged"), stored);
  } else {
    // What cannot be moved is left as it was and not written over for the rest of the run.
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_TRUE(fs::is_empty(path()));
    EXPECT_FALSE(file_exists(path() + ".damaged"));
  }
}

INSTANTIATE_TEST_SUITE_P(faults, unreadable_settings_test,
                         ::testing::Values(unreadable::failing_disk, unreadable::folder_in_place),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace vm::game
