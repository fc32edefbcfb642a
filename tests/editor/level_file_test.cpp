// The editor's writes of levels.dat: what SAVE and DEL leave in the file, the run's backup, and
// writes that fail without losing what the file held.
#include "editor/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/content_files.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace vm::editor {
namespace {

namespace fs = std::filesystem;

// Gives each test a data folder of its own holding one known levels.dat, so edits can be compared
// with a fixed starting text.
class level_file_test : public ::testing::Test {
 protected:
  test::test_game game;
  void SetUp() override {
    const std::string dir = game.save_file("content");
    fs::create_directory(dir);
    game.w().places.data_dir = dir;
    ASSERT_TRUE(atomic_write(path(), original));
  }
  // The faults are set through free functions, not members of the fixture, so one left behind
  // could reach the next test.
  void TearDown() override {
    clear_read_faults();
    set_atomic_write_fault({});
  }
  std::string path() { return edited_levels_path(game.w()); }
  // Asks the game's own level reader, so the checks see what play would load and not what the
  // editor reports.
  std::string stored(int level) { return game::level_string(game.w().places, level); }
  int highest() { return game::levels_highest(game.w().places); }

  // A comment and a section of its own, which every rewrite must keep.
  const std::string original =
      "; made by hand\n[HEADER]\nbytes=4\nlevels=3\n[DATA]\n0=A\n1=B\n2=C\n3=D\n[NOTES]\nx=1\n";
};

TEST_F(level_file_test, save_writes_the_header_and_the_level_and_keeps_everything_else) {
  // The last number is the level written and the one before it the highest level: storing level 4
  // raises the header from 3 to 4.
  ASSERT_TRUE(save_level(game.w(), 4, 4, 4, "0102030000FF00").ok);
  EXPECT_EQ(highest(), 4);
  EXPECT_EQ(stored(4), "0102030000FF00");
  EXPECT_EQ(stored(2), "C");
  const std::string text = *read_file(path());
  EXPECT_NE(text.find("; made by hand"), std::string::npos);
  EXPECT_EQ(ini_file::from_text(text).read_string("NOTES", "x", ""), "1");
}

TEST_F(level_file_test, delete_moves_every_later_level_down_and_empties_the_old_last) {
  // Deleting 1 of 3 moves C and D down to 1 and 2 and empties 3, giving "ACD.". In the last row
  // the caller's highest is 0, so B, C and D lie beyond it and stay put, and the highest stays 0
  // instead of going negative.
  struct {
    int level, highest;
    const char* left;  // levels 0 to 3 afterwards, "." for empty
    int new_highest;
  } cases[] = {{1, 3, "ACD.", 2}, {3, 3, "ABC.", 2}, {0, 3, "BCD.", 2}, {0, 0, ".BCD", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.highest));
    ASSERT_TRUE(atomic_write(path(), original));
    // No row expects -1, so a delete that forgot to set it would show.
    int new_highest = -1;
    ASSERT_TRUE(delete_level(game.w(), c.level, c.highest, new_highest).ok);
    EXPECT_EQ(new_highest, c.new_highest);
    EXPECT_EQ(highest(), c.new_highest);
    std::string left;
    for (int i = 0; i < 4; ++i) left += stored(i).empty() ? "." : stored(i);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(level_file_test, the_file_as_it_stood_before_the_runs_first_write_is_kept_once) {
  ASSERT_TRUE(save_level(game.w(), 4, 3, 0, "first").ok);
  ASSERT_TRUE(save_level(game.w(), 4, 3, 0, "second").ok);
  int new_highest = -1;
  ASSERT_TRUE(delete_level(game.w(), 1, 3, new_highest).ok);
  // Three writes have gone by; a backup renewed at each would hold "first" or "second" at level 0.
  EXPECT_EQ(read_file(path() + ".bak"), original);
  EXPECT_EQ(stored(0), "second");
}

TEST_F(level_file_test, a_write_that_fails_says_why_and_leaves_the_file_as_it_was) {
  // First the run's backup is made; the failure is the level file's own write.
  ASSERT_TRUE(save_level(game.w(), 4, 3, 0, "A").ok);
  set_atomic_write_fault([](const std::string&) { return false; });
  const file_outcome saved = save_level(game.w(), 4, 4, 4, "lost");
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(failure_line(saved), "no se pudo guardar: interrupted before the rename");
  set_atomic_write_fault([](const std::string&) { return false; });
  // A failed delete must leave the caller's count alone; 7 matches no real result here.
  int new_highest = 7;
  EXPECT_FALSE(delete_level(game.w(), 0, 3, new_highest).ok);
  EXPECT_EQ(new_highest, 7);
  // Comparing with the original works because the earlier save put back the A that level 0 already
  // held.
  EXPECT_EQ(read_file(path()), original);
}

TEST_F(level_file_test, a_file_that_is_there_but_cannot_be_read_is_never_written_over) {
  ASSERT_TRUE(set_read_fault(path()));
  const file_outcome saved = save_level(game.w(), 4, 0, 0, "0102030000FF00");
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.reason.find(path()), std::string::npos);
  int new_highest = -1;
  EXPECT_FALSE(delete_level(game.w(), 0, 3, new_highest).ok);
  // Lifted first, since the check below reads the same path.
  clear_read_faults();
  EXPECT_EQ(read_file(path()), original);
  EXPECT_FALSE(file_exists(path() + ".bak"));
}

}  // namespace
}  // namespace vm::editor
