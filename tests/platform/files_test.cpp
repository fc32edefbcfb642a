// Tests for the file helpers: atomic saves that survive an interruption, moving aside, folders.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Gives each test an empty folder of its own and undoes the process-wide faults afterwards.
class files_test : public ::testing::Test {
 protected:
  void SetUp() override { log_to_stderr(false); }
  // The faults, the kill point and the log setting outlive a test. Clearing them here also covers
  // a test that an ASSERT ended early, whose unused fault would otherwise strike the next one.
  void TearDown() override {
    set_atomic_write_fault({});
    set_write_kill_point(std::nullopt);
    clear_read_faults();
    log_to_stderr(true);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Lists whatever is in the folder, temporaries included, so a comparison with the expected names
  // also proves that nothing was left over. Directory order is unspecified, hence the sort.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Must stand before dir_, which is built from its path.
  temp_folder folder_{"vm-files"};
  fs::path dir_{folder_.path()};
};

TEST_F(files_test, atomic_write_creates_and_replaces_byte_for_byte) {
  const std::string target = path("save.dat");
  // The binary text gives its length, 10 bytes, because a plain literal would end at the zero byte
  // inside it. The others cover an empty file and one of a whole mebibyte.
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
  // Returning false makes the write fail at this point, with the temporary finished and the target
  // not yet replaced. The hook reads the temporary itself, since it is gone by the time
  // atomic_write returns.
  set_atomic_write_fault([&](const std::string& temp) {
    seen_temp = temp;
    temp_contents = read_file(temp);
    return false;
  });
  EXPECT_FALSE(atomic_write(target, "new"));

  // The hook ran at the moment of the crash: the new text was complete beside the old file.
  EXPECT_EQ(fs::path(seen_temp).parent_path(), dir_);
  // A temporary that could not be read would be nullopt here, which equals no text, so this also
  // proves that the file was there.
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
  // The missing parent folder is not made on the way: creating folders is left to make_dirs.
  EXPECT_FALSE(atomic_write(path("missing/save.dat"), "x"));
  EXPECT_FALSE(fs::exists(path("missing")));
  fs::create_directories(path("folder"));
  EXPECT_FALSE(atomic_write(path("folder"), "x"));  // a folder is in the way
  EXPECT_TRUE(fs::is_directory(path("folder")));
  EXPECT_EQ(names(), std::vector<std::string>{"folder"});
  // One log line for each of the two refused writes.
  EXPECT_EQ(log_captured().size(), 2u);
  log_capture(false);
}

TEST_F(files_test, read_file_and_file_exists_on_missing_things) {
  EXPECT_EQ(read_file(path("nothing")), std::nullopt);
  EXPECT_FALSE(file_exists(path("nothing")));
  EXPECT_EQ(read_file(dir_.string()), std::nullopt);  // a folder is no file to read
  ASSERT_TRUE(atomic_write(path("here"), ""));
  EXPECT_TRUE(file_exists(path("here")));
  // An empty file gives an empty string, not nullopt, so callers can tell it from a missing one.
  EXPECT_EQ(read_file(path("here")), "");
}

TEST_F(files_test, an_unreadable_file_is_told_from_a_missing_one) {
  ASSERT_TRUE(atomic_write(path("good"), "fine"));
  ASSERT_TRUE(atomic_write(path("bad"), "spoiled"));
  fs::create_directories(path("folder"));
  ASSERT_TRUE(set_read_fault(path("bad")));
  // A fault can be set only on a file that exists, and the return value says whether it was.
  EXPECT_FALSE(set_read_fault(path("nothing")));
  // Missing is not unreadable: file_unreadable is true only when something is there that read_file
  // cannot give back.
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
  // The fault stopped the reading but left the bytes alone, so with it cleared the old text is
  // back.
  EXPECT_EQ(read_file(path("bad.damaged")), "spoiled");
}

TEST_F(files_test, move_aside_replaces_an_older_damaged_copy) {
  ASSERT_TRUE(atomic_write(path("inv.json"), "first bad"));
  ASSERT_TRUE(move_aside(path("inv.json")));
  ASSERT_TRUE(atomic_write(path("inv.json"), "second bad"));
  // The second move lands on the name the first one took and replaces that copy, so one damaged
  // copy is kept, the latest.
  ASSERT_TRUE(move_aside(path("inv.json")));
  EXPECT_FALSE(file_exists(path("inv.json")));
  EXPECT_EQ(read_file(path("inv.json.damaged")), "second bad");
  // A failed move must leave the earlier damaged copy as it was, which the next check confirms.
  EXPECT_FALSE(move_aside(path("inv.json")));  // nothing left to move
  EXPECT_EQ(read_file(path("inv.json.damaged")), "second bad");
}

TEST_F(files_test, make_dirs_builds_nested_folders_and_refuses_a_file_in_the_way) {
  EXPECT_TRUE(make_dirs(path("a/b/c")));
  EXPECT_TRUE(fs::is_directory(path("a/b/c")));
  EXPECT_TRUE(make_dirs(path("a/b/c")));  // already there
  ASSERT_TRUE(atomic_write(path("plain"), "x"));
  EXPECT_FALSE(make_dirs(path("plain")));
  // A plain file as a parent is refused just like a plain file as the target.
  EXPECT_FALSE(make_dirs(path("plain/sub")));
}

TEST(join_path, puts_exactly_one_separator_between_the_parts) {
  struct join_case {
    std::string dir, name, want;
  };
  // A slash on both sides shrinks to one, and an empty part adds no separator, so an empty folder
  // does not turn a relative name into an absolute one.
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

TEST_F(files_test, only_regular_files_within_the_cap_are_read) {
  ASSERT_TRUE(atomic_write(path("small"), "abc"));
  // One byte above the cap of 4096 used below. The cap is inclusive: the last check reads the same
  // file with a cap of 4097.
  ASSERT_TRUE(atomic_write(path("big"), std::string(4097, 'x')));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("zeros"));
  fs::create_symlink(path("small"), path("link"));
  fs::create_directory(path("folder"));
  const struct {
    const char* name;
    bool read;
    const char* refusal;
  } cases[] = {
      {"small", true, ""},
      {"link", true, ""},  // a link to a regular file is that file
      {"missing", false, ""},
      {"big", false, "is larger than"},
      {"fifo", false, "is not a regular file"},   // would block start-up if opened
      {"zeros", false, "is not a regular file"},  // would never end
      {"folder", false, "is a folder"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_file(path(c.name), 4096).has_value(), c.read) << c.name;
    const std::string refusal = read_refusal(path(c.name), 4096);
    // The refusal is matched by its opening words, so the rest of the message may vary. An empty
    // entry matches any text.
    EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.name << ": " << refusal;
    // A missing file gives no text either, yet it does not count as unreadable.
    EXPECT_EQ(file_unreadable(path(c.name), 4096), !c.read && std::string(c.name) != "missing")
        << c.name;
  }
  EXPECT_EQ(read_file(path("big"), 4097), std::string(4097, 'x'));
}

TEST_F(files_test, a_failing_kill_point_keeps_the_old_file_or_leaves_the_new_one_whole) {
  // The rename is the turning point: a failure before it leaves the old text, a failure after it
  // the new.
  const struct {
    write_stage stage;
    const char* left;  // what the file holds after the failed write
  } cases[] = {{write_stage::after_temp_write, "old"},
               {write_stage::after_fsync, "old"},
               {write_stage::after_rename, "new"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(atomic_write(path("save.dat"), "old"));
    // The second write from now is the one that fails.
    set_write_kill_point(write_kill_point{c.stage, write_fault_action::fail, 2});
    ASSERT_TRUE(atomic_write(path("other.dat"), "x"));
    // The write reports failure even when the rename has already happened, so false does not
    // promise that the old text is still there.
    EXPECT_FALSE(atomic_write(path("save.dat"), "new"));
    EXPECT_EQ(read_file(path("save.dat")), c.left);
    EXPECT_EQ(names(), (std::vector<std::string>{"other.dat", "save.dat"}));
    // Used once: the next write goes through.
    EXPECT_TRUE(atomic_write(path("save.dat"), "next"));
  }
}

TEST_F(files_test, a_killed_write_leaves_a_whole_file_and_at_most_a_temporary_for_the_next_start) {
  const struct {
    write_stage stage;
    const char* left;
    bool temporary;
  } cases[] = {{write_stage::after_temp_write, "old", true},
               {write_stage::after_fsync, "old", true},
               {write_stage::after_rename, "new", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(atomic_write(path("save.dat"), "old"));
    // The abort action kills the whole process with SIGKILL, so the write runs in a forked child.
    // The kill point is set after the fork and exists in the child alone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      set_write_kill_point(write_kill_point{c.stage, write_fault_action::abort, 1});
      atomic_write(path("save.dat"), "new");
      ::_exit(0);  // not reached when the point kills
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the child died at the kill point and did not reach its _exit, where the checks
    // below would mean nothing.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(read_file(path("save.dat")), c.left);
    EXPECT_EQ(names().size(), c.temporary ? 2u : 1u);
    // A killed process cannot tidy up, so the temporary waits for this call, which returns how
    // many it removed. The child has been reaped by now, so the pid in the temporary's name no
    // longer runs.
    EXPECT_EQ(remove_leftover_temporaries(folder_.path()), c.temporary ? 1 : 0);
    EXPECT_EQ(names(), std::vector<std::string>{"save.dat"});
  }
}

TEST_F(files_test, leftover_temporaries_go_but_a_running_saves_and_lookalikes_stay) {
  // A temporary is named after its target, then ".tmp-", the writer's pid and a number. This one
  // carries the test's own pid, so it passes for a save still in progress and must stay.
  const std::string own = "save.dat.tmp-" + std::to_string(::getpid()) + "-999999";
  // Process 1 runs for as long as the machine does; a pid past the kernel's limit never runs.
  const std::vector<std::string> kept = {own,        "save.dat.tmp-1-0", "notes.tmp-x-1",
                                         "save.dat", ".tmp-99999999-1",  "save.tmp-99999999-"};
  // Both have the full form and a pid that cannot be running. The kept names each miss one of
  // these: a pid that runs, a pid that is no number, no target name in front, or no number at the
  // end.
  const std::vector<std::string> gone = {"save.dat.tmp-99999999-0", "scope.ini.tmp-99999998-12"};
  for (const auto& n : kept) ASSERT_TRUE(atomic_write(path(n), "k"));
  for (const auto& n : gone) ASSERT_TRUE(atomic_write(path(n), "g"));
  EXPECT_EQ(remove_leftover_temporaries(folder_.path()), int(gone.size()));
  std::vector<std::string> want = kept;
  // names() returns its list sorted, so the expected one has to be sorted too.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names(), want);
}

TEST(write_kill_point_text, parses_the_environments_form_and_refuses_the_rest) {
  // The form is stage, action and count with colons between: here the third write from now is
  // killed after its fsync.
  const auto p = parse_write_kill_point("fsync:abort:3");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->stage, write_stage::after_fsync);
  EXPECT_EQ(p->action, write_fault_action::abort);
  EXPECT_EQ(p->nth, 3);
  // The three parts are all required, the words must be known ones, and the count must be a whole
  // number from 1 up with nothing after it.
  for (const char* bad : {"", "fsync", "fsync:abort", "disk:fail:1", "temp:crash:1", "temp:fail:0",
                          "temp:fail:-1", "temp:fail:1x", "rename:fail:"})
    EXPECT_FALSE(parse_write_kill_point(bad)) << bad;
}

}  // namespace
}  // namespace vm
