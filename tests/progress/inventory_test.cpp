// The inventory file, its damaged and missing cases, and the coin total's twin.
#include "progress/inventory.h"

#include <gtest/gtest.h>

#include "content/globals.h"
#include "harness/test_game.h"
#include "platform/files.h"

namespace vm::game {
namespace {

// Takes the inventory through saving, loading, damage and a failed write, comparing memory with
// the file in the test game's save folder. Calling reset_globals again plays the part of a
// restart: memory is cleared while the folder stays, so whatever load_inventory brings back came
// from the disk. The coin total lives both in the globals and under "vm_coins", and set_coins must
// keep the two equal and save them.
class inventory_test : public ::testing::Test {
 protected:
  test::test_game game;
  void SetUp() override { reset_globals(game.w()); }
};

TEST_F(inventory_test, a_first_start_makes_a_fresh_inventory_and_saves_it) {
  load_inventory(game.w());
  const kv_map& inv = glob(game.w()).inventory;
  const char* keys[] = {"version",  "vm_time",      "vm_nitro", "vm_nanobots",
                        "vm_lives", "vm_max_lives", "vm_coins", "next_life_countdown"};
  ASSERT_EQ(inv.size(), std::size(keys));
  // Walks both lists in step, so the order of the entries is checked as well as their names.
  for (std::size_t i = 0; i < inv.size(); ++i) EXPECT_EQ(inv.values()[i].first, keys[i]);
  EXPECT_EQ(inv.number("version"), 2);
  EXPECT_EQ(inv.number("vm_lives"), 3);
  EXPECT_EQ(inv.number("next_life_countdown"), -1);
  EXPECT_EQ(glob(game.w()).coins, 0);
  EXPECT_FALSE(game.logged("Inventory found. Loading it!"));
  EXPECT_TRUE(game.logged("Inventory saving result: 1"));
  EXPECT_EQ(secure_load(inventory_path(game.w())), inv);
}

TEST_F(inventory_test, coins_and_counts_survive_a_restart) {
  load_inventory(game.w());
  // Set before the coins so that the save made by set_coins carries the nitro count to the disk
  // too.
  glob(game.w()).inventory.set("vm_nitro", 2);
  set_coins(game.w(), 340);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_coins"), 340);
  reset_globals(game.w());
  // Makes sure the message checked below comes from the second load.
  game.clear_log();
  load_inventory(game.w());
  EXPECT_TRUE(game.logged("Inventory found. Loading it!"));
  EXPECT_EQ(glob(game.w()).coins, 340);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_nitro"), 2);
}

TEST_F(inventory_test, a_damaged_file_is_kept_aside_and_the_player_starts_afresh) {
  load_inventory(game.w());
  set_coins(game.w(), 90);
  std::string text = *read_file(inventory_path(game.w()));
  const std::size_t at = text.find("\"vm_coins\":90");
  ASSERT_NE(at, std::string::npos);
  // The quoted key and its colon take 11 characters, so offset 12 is the second digit and 90
  // becomes 99.
  text[at + 12] = '9';  // 99 coins, and the checksum no longer matches
  ASSERT_TRUE(atomic_write(inventory_path(game.w()), text));
  reset_globals(game.w());
  game.clear_log();
  load_inventory(game.w());
  EXPECT_TRUE(game.logged("R Tape loading error, 0:1"));
  EXPECT_EQ(glob(game.w()).coins, 0);
  EXPECT_EQ(read_file(inventory_path(game.w()) + ".damaged"), text);
  // A fresh inventory has already been saved in place of the damaged one.
  EXPECT_EQ(secure_load(inventory_path(game.w()))->number("vm_coins"), 0);
}

TEST_F(inventory_test, a_failed_save_is_logged_and_the_goods_stay_in_memory) {
  load_inventory(game.w());
  // Redirected after loading, so only the save meets the missing folder.
  game.w().places.save_dir = game.save_file("no/such/folder");
  game.clear_log();
  set_coins(game.w(), 20);
  EXPECT_TRUE(game.logged("Inventory saving result: 0"));
  EXPECT_EQ(glob(game.w()).coins, 20);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_coins"), 20);
}

TEST(goods, the_catalogue_rows_are_the_power_up_numbers) {
  ASSERT_EQ(goods().size(), 3u);
  const char* items[] = {"vm_time", "vm_nitro", "vm_nanobots"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(goods()[i].item, items[i]);
    // The rows' title messages are 28, 31 and 34.
    EXPECT_EQ(goods()[i].title_message, 28 + 3 * int(i));
    EXPECT_EQ(goods()[i].price, 150);
    EXPECT_TRUE(goods()[i].active);
  }
}

}  // namespace
}  // namespace vm::game
