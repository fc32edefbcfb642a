// A winning attempt and a shop purchase killed or failed at every stage of every save they make,
// then the game started again: no file is damaged or lost and nothing is paid twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "platform/ini.h"
#include "platform/kv_map.h"
#include "play/game_mess.h"
#include "progress/inventory.h"
#include "progress/shop.h"
#include "progress/store.h"

namespace vm::game::test_board {
namespace {

namespace fs = std::filesystem;

const std::string win_level = record(0, 4, tc_emitter, 0) + record(10, 4, tc_receiver, 2);
constexpr double starting_coins = 300;
const char* const perc_key = "pck_01_rbt_00_lvl_01_perc";

// The game as start-up leaves it, in a save folder of its own, about to win level 2 of robot 1
// of pack 1.
class killed_save_test : public board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    for (int i = 0; i < 200; ++i) glob(game.w()).mess.push_back("message " + std::to_string(i));
    glob(game.w()).pack_selected = 2;
    glob(game.w()).robot_selected = 1;
    glob(game.w()).level_selected_rel = 2;
    glob(game.w()).rs_levels = 3;
    load_inventory(game.w());
    set_coins(game.w(), starting_coins);
    define_levels(game.w());
    ASSERT_TRUE(atomic_write(data.file("levels.dat"),
                             "[HEADER]\nbytes=4\nlevels=0\n[DATA]\n0=" + win_level + "\n"));
  }
  void TearDown() override { set_write_kill_point(std::nullopt); }

  // The attempt from its first frame until the menu is back, the result's OK pressed.
  void win() {
    glob(game.w()).level_selected = 0;
    game.w().start_scene("playground");
    if (board_controller* c = ctrl()) c->go_live();
    the_game_gui(game.w())->time = 57;
    for (int i = 0; i < 500 && !game.w().first<gb_ok>(); ++i) game.run(1);
    gb_ok* ok = game.w().first<gb_ok>();
    ASSERT_NE(ok, nullptr);
    game.tap(ok->x, ok->y);
    for (int i = 0; i < 200 && game.w().scene_name() != "menu"; ++i) game.run(1);
  }
  void buy() { EXPECT_TRUE(buy_good(game.w(), "vm_time", 150)); }

  // Runs `act` in a child process with the point armed, as a player's run that dies (or whose
  // disk fails) there; the parent's files are then what that run left.
  void run_with(const std::function<void()>& act, const write_kill_point& point) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      set_write_kill_point(point);
      act();
      ::_exit(::testing::Test::HasFailure() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (point.action == write_fault_action::abort)
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // What the next start finds: every file whole, nothing set aside, no temporary left.
  struct restart {
    double coins = 0;
    double time_goods = 0;
    double perc = 0;
  };
  restart start_again() {
    test::test_game again;
    again.w().places.save_dir = game.save_dir();
    again.w().places.data_dir = data.path();
    remove_leftover_temporaries(game.save_dir());
    reset_globals(again.w());
    load_inventory(again.w());
    define_levels(again.w());
    EXPECT_FALSE(again.logged("R Tape loading error, 0:1"));
    for (const auto& e : fs::directory_iterator(game.save_dir())) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
      EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
    }
    EXPECT_TRUE(secure_load(inventory_path(again.w())));
    EXPECT_TRUE(kv_map::read(ini_file(scope_path(again.w())).read_string("Saved", "0", "")));
    const kv_map& inv = glob(again.w()).inventory;
    return {glob(again.w()).coins, inv.number("vm_time", 0),
            glob(again.w()).player_scope.number(perc_key, 0)};
  }
};

const write_stage stages[] = {write_stage::after_temp_write, write_stage::after_fsync,
                              write_stage::after_rename};
const write_fault_action actions[] = {write_fault_action::fail, write_fault_action::abort};

TEST_F(killed_save_test, a_win_killed_at_any_save_keeps_every_file_and_pays_at_most_once) {
  // The same win undisturbed, in a child, says how many saves it makes and what it pays; the
  // parent stays as it was before the attempt, for the children that follow.
  const std::string save_dir = game.save_dir();
  const fs::path pristine = fs::path(data.path()) / "pristine";
  fs::copy(save_dir, pristine);
  const unsigned long before = atomic_writes_begun();
  const pid_t probe = ::fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) {
    win();
    // The count of saves leaves through the exit code.
    ::_exit(int(atomic_writes_begun() - before));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(probe, &status, 0), probe);
  ASSERT_TRUE(WIFEXITED(status));
  const int saves = WEXITSTATUS(status);
  ASSERT_GE(saves, 2);  // at least the level's record and its coins
  const restart clean = start_again();
  const double reward = clean.coins - starting_coins;
  ASSERT_GT(reward, 0);
  ASSERT_EQ(clean.perc, 100);

  for (int k = 1; k <= saves; ++k)
    for (const write_stage stage : stages)
      for (const write_fault_action action : actions) {
        SCOPED_TRACE("save " + std::to_string(k) + ", stage " + std::to_string(int(stage)) +
                     ", action " + std::to_string(int(action)));
        fs::remove_all(save_dir);
        fs::copy(pristine, save_dir);
        run_with([this] { win(); }, write_kill_point{stage, action, k});
        const restart after = start_again();
        // The coins come with the record or not at all; a record without its coins is the
        // one loss a kill between the two saves may cause.
        EXPECT_TRUE(after.coins == starting_coins || after.coins == clean.coins) << after.coins;
        if (after.coins == clean.coins) {
          EXPECT_EQ(after.perc, 100);
        }
      }
}

TEST_F(killed_save_test, a_purchase_killed_at_any_stage_is_made_once_or_not_at_all) {
  const std::string save_dir = game.save_dir();
  const fs::path pristine = fs::path(data.path()) / "pristine";
  fs::copy(save_dir, pristine);
  for (const write_stage stage : stages)
    for (const write_fault_action action : actions) {
      SCOPED_TRACE("stage " + std::to_string(int(stage)) + ", action " +
                   std::to_string(int(action)));
      fs::remove_all(save_dir);
      fs::copy(pristine, save_dir);
      run_with([this] { buy(); }, write_kill_point{stage, action, 1});
      const restart after = start_again();
      EXPECT_EQ(after.coins + 150 * after.time_goods, starting_coins);
      EXPECT_LE(after.time_goods, 1);
      // A write that failed before its rename left the purchase unsaved; one killed after it
      // kept it.
      EXPECT_EQ(after.time_goods, stage == write_stage::after_rename ? 1 : 0);
    }
}

}  // namespace
}  // namespace vm::game::test_board
