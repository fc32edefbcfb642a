// Pack files, levels.dat and the message table, read from a content folder of the test's own.
#include "content/content_files.h"

#include <gtest/gtest.h>

#include <limits>

#include "harness/test_game.h"
#include "platform/files.h"

namespace vm::game {
namespace {

// Every test starts with an empty content folder of its own, and places directs the readers there,
// so a file is missing until the test writes it.
class content_files_test : public ::testing::Test {
 protected:
  temp_folder data;
  file_places places;
  void SetUp() override { places.data_dir = data.path(); }
  // A failed assertion here returns only from this helper; the test is marked failed but its body
  // carries on.
  void write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(atomic_write(data.file(name), text));
  }
};

TEST_F(content_files_test, pack_files_are_named_by_hex_and_missing_values_read_minus_one) {
  write("pack_01.dat",
        "[HEADER]\nrobots=2\n[ROBOT_0]\nlevels=3\ndraw=5\nlevel_1=6\nlevel_2=7\nlevel_3=8\n"
        "[ROBOT_1]\nlevels=1\n");
  EXPECT_EQ(pack_file_path(places, 1), data.file("pack_01.dat"));
  EXPECT_EQ(pack_robot_count(places, 1), 2);
  EXPECT_EQ(robot_level_count(places, 1, 0), 3);
  EXPECT_EQ(robot_draw(places, 1, 0), 5);
  EXPECT_EQ(robot_level(places, 1, 0, 2), 7);
  // ROBOT_1 gives only its level count, so the absent draw and level_1 read -1, distinct from 0,
  // which is a valid number.
  EXPECT_EQ(robot_draw(places, 1, 1), -1);
  EXPECT_EQ(robot_level(places, 1, 1, 1), -1);
  EXPECT_EQ(pack_robot_count(places, 0), -1);  // no such file
}

// An edited file may say anything; each value is held to what its use can take.
TEST_F(content_files_test, values_beyond_reason_are_held_to_what_their_use_can_take) {
  // 1e300 fits no int, and converting it unclamped would be undefined behaviour, so the limits
  // must apply while the value is still a double.
  write("pack_01.dat",
        "[HEADER]\nrobots=1e300\n[ROBOT_0]\nlevels=-1e300\ndraw=1e300\nlevel_1=1e300\n"
        "level_2=-7\n[ROBOT_1]\nlevels=250.5\ndraw=-1e300\n");
  EXPECT_EQ(pack_robot_count(places, 1), 99);  // the cards print two digits
  EXPECT_EQ(robot_level_count(places, 1, 0), -1);
  EXPECT_EQ(robot_level_count(places, 1, 1), 99);
  EXPECT_EQ(robot_draw(places, 1, 0), std::numeric_limits<int>::max());
  EXPECT_EQ(robot_draw(places, 1, 1), -1);
  EXPECT_EQ(robot_level(places, 1, 0, 1), 9999);
  EXPECT_EQ(robot_level(places, 1, 0, 2), -1);
  write("levels.dat", "[HEADER]\nbytes=1e300\nlevels=1e300\n");
  EXPECT_EQ(levels_highest(places), 9999);
  EXPECT_EQ(levels_bytes(places), std::numeric_limits<int>::max());
}

TEST_F(content_files_test, levels_are_read_fresh_on_every_call) {
  EXPECT_EQ(level_string(places, 3), "");
  // Without levels.dat the header values fall back to 4 and 0, not to the -1 of the pack readers.
  EXPECT_EQ(levels_bytes(places), 4);
  EXPECT_EQ(levels_highest(places), 0);
  write("levels.dat", "[HEADER]\nbytes=4\nlevels=3\n[DATA]\n3=0102030000FF00\n");
  EXPECT_EQ(level_string(places, 3), "0102030000FF00");
  EXPECT_EQ(levels_highest(places), 3);
  // Same path, new text: a reader that kept its first parse would still return the string starting
  // 0102.
  write("levels.dat", "[HEADER]\nbytes=4\nlevels=3\n[DATA]\n3=0203040000FF00\n");
  EXPECT_EQ(level_string(places, 3), "0203040000FF00");
}

TEST_F(content_files_test, the_message_table_ends_at_the_first_missing_number_or_a_lone_z) {
  test::test_game game;  // captures the log
  // Key 3 is absent, so loading stops after 0, 1 and 2 and never reaches 4; "Z?" is kept because
  // only a bare Z ends the table.
  write("english.ini", "[messages]\n0=Tap to start\n1=Choose#a pack\n2=Z?\n4=After the gap\n");
  std::vector<std::string> mess = load_messages(places);
  ASSERT_EQ(mess.size(), 3u);
  EXPECT_EQ(mess[1], "Choose#a pack");
  EXPECT_EQ(mess[2], "Z?");
  EXPECT_TRUE(game.logged("3 messages loaded."));

  // The Z at 1 is an end mark and is not counted, leaving just "One".
  write("english.ini", "[messages]\n0=One\n1=Z\n2=Three\n");
  EXPECT_EQ(load_messages(places).size(), 1u);

  ASSERT_TRUE(std::remove(data.file("english.ini").c_str()) == 0);
  game.clear_log();
  EXPECT_TRUE(load_messages(places).empty());
  EXPECT_TRUE(game.logged("0 messages loaded."));
}

TEST(shipped_content, every_pack_names_levels_that_exist) {
  file_places places;
  places.data_dir = VM_TEST_DATA_DIR;
  const int highest = levels_highest(places);
  for (int p = 0; p < 3; ++p) {
    const int robots = pack_robot_count(places, p);
    // A missing pack reads -1, which would skip the robot loop and pass unnoticed, so the count is
    // asserted first.
    ASSERT_GT(robots, 0) << "pack " << p;
    for (int r = 0; r < robots; ++r) {
      const int levels = robot_level_count(places, p, r);
      ASSERT_GT(levels, 0);
      EXPECT_GE(robot_draw(places, p, r), 0);
      // Robots count from 0 but their levels from 1, so the last key is included.
      for (int k = 1; k <= levels; ++k) {
        const int n = robot_level(places, p, r, k);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, highest);
      }
    }
  }
  // Loading stops at a gap, so a number missing at 100 would give a size of 100 and fail here.
  EXPECT_GE(load_messages(places).size(), 185u);
}

}  // namespace
}  // namespace vm::game
