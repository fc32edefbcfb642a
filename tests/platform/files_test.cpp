// Tests for the file helpers: atomic saves that survive an interruption, moving aside, folders.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_kit.h"
#include "platform/log.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

class files_test : public ::testing::Test {
 protected:
  void SetUp() override { log_to_stderr(false); }
  void TearDown() override {
    set_atomic_write_fault({});
    clear_read_faults();
    log_to_stderr(true);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  temp_folder folder_{"vm-files"};
  fs::path dir_{folder_.path()};
};

TEST_F(files_test, atomic_write_creates_and_replaces_byte_for_byte) {
  const std::string target = path("save.dat");
  const std::vector<std::string> contents = {"first", "", std::string("bin\0ary\xff\r\n", 10),
                                             std::string(1 << 20, 'x')};
  for (const std::string& c : contents) {
    ASSERT_TRUE(atomic_write(target, c));
    EXPECT_EQ(read_file(target), c);
  }
  EXPECT_EQ(names(), std::vector<std::string>{"save.dat"});  // no temporaries left behind
}

TEST_F(files_test, interrupted_write_keeps_the_old_file_and_leaves_no_temporary) {
  const std::string target = path("save.dat");
  ASSERT_TRUE(atomic_write(target, "old"));

  std::string seen_temp;
  std::optional<std::string> temp_contents;
  set_atomic_write_fault([&](const std::string& temp) {
    seen_temp = temp;
    temp_contents = read_file(temp);
    return false;
  });
  EXPECT_FALSE(atomic_write(target, "new"));

  // The hook ran at the moment of the crash: the new text was complete beside the old file.
  EXPECT_EQ(fs::path(seen_temp).parent_path(), dir_);
  EXPECT_EQ(temp_contents, "new");
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"save.dat"});

  // The fault is used once; the next write goes through.
  EXPECT_TRUE(atomic_write(target, "newer"));
  EXPECT_EQ(read_file(target), "newer");
}

TEST_F(files_test, writes_that_cannot_happen_fail_cleanly) {
  log_capture(true);
  log_clear_captured();
  EXPECT_FALSE(atomic_write(path("missing/save.dat"), "x"));
  EXPECT_FALSE(fs::exists(path("missing")));
  fs::create_directories(path("folder"));
  EXPECT_FALSE(atomic_write(path("folder"), "x"));  // a folder is in the way
  EXPECT_TRUE(fs::is_directory(path("folder")));
  EXPECT_EQ(names(), std::vector<std::string>{"folder"});
  EXPECT_EQ(log_captured().size(), 2u);
  log_capture(false);
}

TEST_F(files_test, read_file_and_file_exists_on_missing_things) {
  EXPECT_EQ(read_file(path("nothing")), std::nullopt);
  EXPECT_FALSE(file_exists(path("nothing")));
  EXPECT_EQ(read_file(dir_.string()), std::nullopt);  // a folder is no file to read
  ASSERT_TRUE(atomic_write(path("here"), ""));
  EXPECT_TRUE(file_exists(path("here")));
  EXPECT_EQ(read_file(path("here")), "");
}

TEST_F(files_test, an_unreadable_file_is_told_from_a_missing_one) {
  ASSERT_TRUE(atomic_write(path("good"), "fine"));
  ASSERT_TRUE(atomic_write(path("bad"), "spoiled"));
  fs::create_directories(path("folder"));
  ASSERT_TRUE(set_read_fault(path("bad")));
  EXPECT_FALSE(set_read_fault(path("nothing")));
  EXPECT_FALSE(file_unreadable(path("nothing")));
  EXPECT_FALSE(file_unreadable(path("good")));
  EXPECT_TRUE(file_unreadable(path("folder")));
  EXPECT_TRUE(file_unreadable(path("bad")));
  EXPECT_EQ(read_file(path("bad")), std::nullopt);

  // The fault goes with the file: moved aside it still fails, a new file in its place reads.
  ASSERT_TRUE(move_aside(path("bad")));
  EXPECT_EQ(read_file(path("bad.damaged")), std::nullopt);
  ASSERT_TRUE(atomic_write(path("bad"), "new"));
  EXPECT_EQ(read_file(path("bad")), "new");
  // Nor does a file saved over a spoiled one take on its fault.
  ASSERT_TRUE(set_read_fault(path("good")));
  ASSERT_TRUE(atomic_write(path("good"), "saved over"));
  EXPECT_EQ(read_file(path("good")), "saved over");
  clear_read_faults();
  EXPECT_EQ(read_file(path("bad.damaged")), "spoiled");
}

TEST_F(files_test, move_aside_replaces_an_older_damaged_copy) {
  ASSERT_TRUE(atomic_write(path("inv.json"), "first bad"));
  ASSERT_TRUE(move_aside(path("inv.json")));
  ASSERT_TRUE(atomic_write(path("inv.json"), "second bad"));
  ASSERT_TRUE(move_aside(path("inv.json")));
  EXPECT_FALSE(file_exists(path("inv.json")));
  EXPECT_EQ(read_file(path("inv.json.damaged")), "second bad");
  EXPECT_FALSE(move_aside(path("inv.json")));  // nothing left to move
  EXPECT_EQ(read_file(path("inv.json.damaged")), "second bad");
}

TEST_F(files_test, make_dirs_builds_nested_folders_and_refuses_a_file_in_the_way) {
  EXPECT_TRUE(make_dirs(path("a/b/c")));
  EXPECT_TRUE(fs::is_directory(path("a/b/c")));
  EXPECT_TRUE(make_dirs(path("a/b/c")));  // already there
  ASSERT_TRUE(atomic_write(path("plain"), "x"));
  EXPECT_FALSE(make_dirs(path("plain")));
  EXPECT_FALSE(make_dirs(path("plain/sub")));
}

TEST(join_path, puts_exactly_one_separator_between_the_parts) {
  struct join_case {
    std::string dir, name, want;
  };
  const join_case cases[] = {
      {"saves", "voltmender.dat", "saves/voltmender.dat"},
      {"saves/", "voltmender.dat", "saves/voltmender.dat"},
      {"saves/", "/voltmender.dat", "saves/voltmender.dat"},
      {"saves", "/voltmender.dat", "saves/voltmender.dat"},
      {"", "voltmender.dat", "voltmender.dat"},
      {"saves", "", "saves"},
      {"/", "x", "/x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(join_path(c.dir, c.name), c.want) << c.dir << " + " << c.name;
}

}  // namespace
}  // namespace vm
