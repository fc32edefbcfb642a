// The pause panel over a live attempt: opening and closing it, the power-ups chosen from it
// and leaving the level through it.
#include "harness/board_fixture.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "play/courtain.h"
#include "play/game_pause.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "ui/confirm.h"
#include "ui/frame.h"
#include "ui/overlays.h"
#include "ui/sound_switches.h"

namespace vm::game::test_board {
namespace {

// Every test starts one frame into a live attempt and works the panel through taps, keys and
// counted frames, then reads the outcome from the controller, the entities and the global
// inventory. The level's beam misses the receiver, so no win cuts an attempt short while the panel
// is being tried.
class pause_test : public board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    for (int i = 0; i < 200; ++i) glob(game.w()).mess.push_back("message " + std::to_string(i));
    dg_new_inventory(game.w(), 2);
    load(level);
    game.run(1);
  }

  game_gui& gui() { return *the_game_gui(game.w()); }
  game_pause* panel() { return game.w().first<game_pause>(true); }
  // The null check is an EXPECT because googletest's ASSERT macros return without a value and so
  // cannot stand in a function that returns one.
  template <class T>
  T& the() {
    T* e = game.w().first<T>(true);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  void tap_on(const entity& e) { game.tap(e.x, e.y); }
  // Pauses with the HUD button and lets the panel rise to rest.
  void open_panel() {
    tap_on(the<gb_pause>());
    // Fifteen frames must bring the panel to rest, since later taps aim at its controls where they
    // then stand. A failed ASSERT here ends only this helper, not the test that called it.
    game.run(15);
    ASSERT_NE(panel(), nullptr);
    ASSERT_EQ(panel()->y, panel()->y_obj);
  }
  // ADD_FAILURE marks the test failed but does not leave the function, so a row still has to be
  // returned after it.
  gp_powerup& row(int n) {
    for (gp_powerup* b : game.w().each<gp_powerup>(true))
      if (b->my_number == n) return *b;
    ADD_FAILURE() << "no power-up row " << n;
    return *game.w().first<gp_powerup>(true);
  }
  // Loads a row into the bar and taps the bar.
  void deploy(int n) {
    tap_on(row(n));
    tap_on(the<gp_deployer>());
  }
  double owned(const std::string& item) { return glob(game.w()).inventory.number(item, 0); }
  void give(const std::string& item, double n) { glob(game.w()).inventory.set(item, n); }
  // The frame limit keeps a panel that never leaves from hanging the run; the caller's own check
  // on the panel then fails instead.
  void until_panel_gone(int frames = 60) {
    for (int i = 0; i < frames && panel(); ++i) game.run(1);
  }

  // The beam misses the receiver; one switch stands off the beam.
  const std::string level =
      record(0, 4, tc_emitter, 0) + record(10, 0, tc_receiver, 2) + record(5, 0, tc_switch);
};

TEST_F(pause_test, the_button_the_back_key_and_leaving_the_game_each_pause_live_play) {
  enum class way { button, back_key, escape, app_paused };
  // All four ways run on one board without reloading, so each pass has to end with the panel gone
  // and play live. The two asserts at the top stop the test if the pass before did not.
  for (const way how : {way::button, way::back_key, way::escape, way::app_paused}) {
    SCOPED_TRACE(int(how));
    ASSERT_EQ(panel(), nullptr);
    ASSERT_EQ(gui().active, 1);
    if (how == way::button) {
      tap_on(the<gb_pause>());
    } else if (how == way::back_key) {
      game.key(key_back);
    } else if (how == way::escape) {
      game.key(key_escape);
    } else {
      input_event ev;
      ev.kind = input_kind::app_paused;
      game.w().queue_input(ev);
    }
    game.run(1);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(gui().active, 0);
    // The rows and the bar must exist as soon as the panel does. The counts of 0 at the end of the
    // pass show that its controls leave with it, so a second pause does not find a double set.
    EXPECT_EQ(game.w().count<gp_powerup>(true), 3u);
    EXPECT_EQ(game.w().count<gp_deployer>(true), 1u);
    game.run(15);
    EXPECT_DOUBLE_EQ(panel()->y, panel()->y_obj);
    if (how == way::app_paused) {
      input_event back;
      back.kind = input_kind::app_resumed;  // the player comes back
      game.w().queue_input(back);
    }
    // The back key closes the panel rather than opening a second one.
    game.key(key_back);
    until_panel_gone();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(gui().active, 1);
    EXPECT_EQ(game.w().count<gp_powerup>(true), 0u);
    EXPECT_EQ(game.w().count<gp_x>(true), 0u);
    EXPECT_EQ(game.w().count<msw_mus>(true), 0u);
  }
}

// In the editor's runs Escape leaves for the editor, live or paused, and pauses nothing.
TEST_F(pause_test, escape_in_the_editors_runs_leaves_for_the_editor_instead) {
  glob(game.w()).editor_mode = true;
  for (const bool paused_first : {false, true}) {
    SCOPED_TRACE(paused_first ? "from the pause panel" : "from live play");
    if (paused_first) open_panel();
    game.key(key_escape);
    game.run(1);
    EXPECT_EQ(game.w().scene_name(), "editor");
    // Only the run from live play can show that Escape opened no panel; the other run opened one
    // itself.
    if (!paused_first) {
      EXPECT_EQ(panel(), nullptr);
    }
    // Escape has left the playground, so the scene and its level are set up again for the next
    // pass.
    game.w().goto_scene("playground");
    game.run(1);
    load(level);
  }
}

TEST_F(pause_test, pausing_is_refused_while_the_attempt_is_not_live) {
  // Holding the controller ends live play without any panel, so both the button and the back key
  // have to be refused on the attempt's state alone.
  gui().hold();
  tap_on(the<gb_pause>());
  game.key(key_back);
  game.run(2);
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(pause_test, the_close_button_sends_the_panel_up_and_play_resumes_once_it_has_gone) {
  open_panel();
  tap_on(the<gp_x>());
  // The press only gives the panel a new height to travel to. It is still on its way three frames
  // later, and play stays held until it has gone.
  EXPECT_EQ(panel()->y_obj, -1000);
  game.run(3);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(gui().active, 0);  // still leaving
  until_panel_gone();
  EXPECT_EQ(gui().active, 1);
}

TEST_F(pause_test, time_is_allowed_at_exactly_120_seconds_and_runs_under_the_panel) {
  give("vm_time", 2);
  gui().time = 121;
  open_panel();
  game.run(1);
  EXPECT_EQ(row(0).clickable, 0);
  // Tapping a refused row must leave the bar empty, not merely fail when the bar is used.
  tap_on(row(0));
  EXPECT_EQ(the<gp_deployer>().power_up, "");
  gui().time = 120;
  game.run(1);
  EXPECT_EQ(row(0).clickable, 1);
  deploy(0);
  EXPECT_EQ(owned("vm_time"), 1);
  // The power-up adds 120 seconds over these frames although play is held: 120 + 120 = 240.
  game.run(120);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(gui().time, 240);
  // A running time power-up cannot be chosen again; once done, more than 120 s left refuses it.
  EXPECT_EQ(row(0).clickable, 0);
}

TEST_F(pause_test, nitro_drains_the_meter_while_the_panel_is_still_up) {
  give("vm_nitro", 1);
  open_panel();
  beam()->load_level = 5;
  game.run(1);
  EXPECT_EQ(row(1).clickable, 0);  // a meter below 8 is not worth it
  beam()->load_level = 100;
  // The row follows the meter from frame to frame, so a frame has to pass before its new state can
  // be read.
  game.run(1);
  EXPECT_EQ(row(1).clickable, 1);
  deploy(1);
  // The item is taken when the bar is used, before the meter has finished draining.
  EXPECT_EQ(owned("vm_nitro"), 0);
  game.run(11);  // 10 a frame, and the frame that finds it spent
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(beam()->load_level, 0);
  EXPECT_EQ(gui().power_up_nitro, 0);
}

TEST_F(pause_test,
       nanobots_read_zero_switches_at_once_and_strike_20_frames_after_the_panel_has_gone) {
  give("vm_nanobots", 1);
  // These two checks make the later zeros mean something: a switch is counted, and its cell at
  // column 5, row 0 is filled. The count and the cell are watched apart because they are cleared
  // at different times.
  ASSERT_GT(glob(game.w()).switchs, 0);
  ASSERT_NE(glob(game.w()).grid[5][0], 0);
  open_panel();
  deploy(2);
  EXPECT_EQ(glob(game.w()).switchs, 0);
  EXPECT_EQ(owned("vm_nanobots"), 0);
  game.run(40);
  EXPECT_EQ(gui().power_up_nanobots, 20);  // waiting for the panel
  EXPECT_NE(glob(game.w()).grid[5][0], 0);
  tap_on(the<gp_x>());
  until_panel_gone();
  ASSERT_EQ(panel(), nullptr);
  // The count starts at 20 only now that the panel has gone. After 19 frames the cell still
  // stands, and the 20th empties it.
  game.run(19);
  EXPECT_NE(glob(game.w()).grid[5][0], 0);
  game.run(1);
  EXPECT_EQ(glob(game.w()).grid[5][0], 0);
}

TEST_F(pause_test, a_press_on_the_bar_uses_its_power_up_when_it_ends_lifted_or_slid_off) {
  give("vm_time", 3);
  gui().time = 30;
  open_panel();
  // One reference serves the whole test because the panel, and the bar with it, stays up
  // throughout.
  gp_deployer& bar = the<gp_deployer>();
  // Lifted inside.
  tap_on(row(0));
  EXPECT_EQ(bar.power_up, "vm_time");
  EXPECT_EQ(bar.desc_mess, 28);
  game.press(bar.x, bar.y);
  game.run(1);
  EXPECT_EQ(owned("vm_time"), 3);  // held: nothing yet
  game.release(bar.x, bar.y);
  game.run(1);
  EXPECT_EQ(owned("vm_time"), 2);
  EXPECT_EQ(bar.power_up, "");
  EXPECT_EQ(bar.desc_mess, 67);
  EXPECT_EQ(glob(game.w()).player_scope.number(achievement_key(12)), 1);
  // Slid off while held.
  game.run(130);
  gui().time = 30;
  game.run(1);
  tap_on(row(0));
  ASSERT_EQ(bar.power_up, "vm_time");
  game.press(bar.x, bar.y);
  game.run(1);
  // Leaving the bar counts as the end of the press: the item goes here, from 2 to 1, and the
  // release that follows must not take another.
  game.move(bar.x, bar.y + 200);
  game.run(1);
  EXPECT_EQ(owned("vm_time"), 1);
  EXPECT_EQ(bar.power_up, "");
  game.release(bar.x, bar.y + 200);
  game.run(1);
  EXPECT_EQ(owned("vm_time"), 1);
  // An empty bar uses nothing.
  game.run(130);
  gui().time = 30;
  tap_on(bar);
  EXPECT_EQ(owned("vm_time"), 1);
}

TEST_F(pause_test, a_loaded_bar_and_a_closed_panel_use_nothing_and_the_bar_comes_back_empty) {
  give("vm_time", 1);
  gui().time = 30;
  open_panel();
  // Loading the bar takes nothing from the inventory, so closing the panel has nothing to give
  // back. The choice is simply dropped, and the next panel starts with the empty bar's text.
  tap_on(row(0));
  ASSERT_EQ(the<gp_deployer>().power_up, "vm_time");
  tap_on(the<gp_x>());
  until_panel_gone();
  EXPECT_EQ(owned("vm_time"), 1);
  EXPECT_EQ(gui().power_up_time, 0);
  open_panel();
  EXPECT_EQ(the<gp_deployer>().power_up, "");
  EXPECT_EQ(the<gp_deployer>().desc_mess, 67);
}

TEST_F(pause_test, counts_never_fall_below_none) {
  give("vm_time", 0);
  gui().time = 30;
  open_panel();
  game.run(1);
  EXPECT_EQ(row(0).clickable, 0);
  EXPECT_EQ(row(0).qty_str, "X0");
  tap_on(row(0));
  tap_on(the<gp_deployer>());
  EXPECT_EQ(owned("vm_time"), 0);
  // Loaded, then the last one goes elsewhere before the bar is tapped.
  give("vm_time", 1);
  // The row needs a frame to see the new count before it accepts a tap.
  game.run(1);
  tap_on(row(0));
  ASSERT_EQ(the<gp_deployer>().power_up, "vm_time");
  // The bar is already loaded when the count drops to 0, so the count has to be checked again at
  // the moment of use, or it would fall to -1.
  give("vm_time", 0);
  tap_on(the<gp_deployer>());
  EXPECT_EQ(owned("vm_time"), 0);
  EXPECT_EQ(gui().power_up_time, 0);
}

TEST_F(pause_test, with_the_shop_open_the_panel_controls_do_not_react) {
  give("vm_time", 1);
  gui().time = 30;
  open_panel();
  tap_on(row(0));
  ASSERT_EQ(the<gp_deployer>().power_up, "vm_time");
  // A bare blocking panel stands in for the shop. The bar is loaded beforehand so that a tap on it
  // would use the item if it were not held back.
  blocking_panel* shop = game.w().create<blocking_panel>(0, 0);
  tap_on(the<gp_deployer>());
  tap_on(the<gp_x>());
  tap_on(the<gp_exit>());
  game.key(key_back);
  game.run(2);
  EXPECT_EQ(owned("vm_time"), 1);
  // A target equal to the present height means that neither the close button nor the back key sent
  // the panel away.
  EXPECT_EQ(panel()->y_obj, panel()->y);
  EXPECT_FALSE(confirm_open(game.w()));
  // The music and sound switches still work.
  const double music = glob(game.w()).vol_mus, sound = glob(game.w()).vol_sfx;
  tap_on(the<msw_mus>());
  tap_on(the<msw_sfx>());
  EXPECT_NE(glob(game.w()).vol_mus, music);
  EXPECT_NE(glob(game.w()).vol_sfx, sound);
  EXPECT_EQ(the<msw_mus>().status, truthy(glob(game.w()).vol_mus) ? 1 : 0);
  shop->destroy();
  game.run(1);
  // The same tap works once the blocker is gone, which shows that it was the blocker that stopped
  // it before.
  tap_on(the<gp_deployer>());
  EXPECT_EQ(owned("vm_time"), 0);
}

TEST_F(pause_test, leaving_asks_first_and_yes_returns_to_the_menu_with_a_life_less) {
  const std::string high = gui().hs_string;
  // The stored high score is read before leaving, so the end of the test can show that quitting
  // wrote no new one.
  const double high_before = glob(game.w()).player_scope.number(high, -1);
  open_panel();
  tap_on(the<gp_exit>());
  ASSERT_TRUE(confirm_open(game.w()));
  // The back key answers no, and must not close the panel beneath.
  game.key(key_back);
  game.run(2);
  EXPECT_FALSE(confirm_open(game.w()));
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->y_obj, panel()->y);
  EXPECT_FALSE(game.w().exists<courtain>(true));

  // Set to 0 so that the 3 found afterwards must come from this exit.
  glob(game.w()).initial_menu = 0;
  tap_on(the<gp_exit>());
  confirm& d = the<confirm>();
  game.run(1);  // the dialog places its buttons
  // The answer is written straight into the dialog, and the next frame acts on it.
  d.answer = 1;
  game.run(1);
  EXPECT_FALSE(confirm_open(game.w()));
  EXPECT_TRUE(game.w().exists<courtain>(true));
  EXPECT_EQ(glob(game.w()).initial_menu, 3);
  EXPECT_NE(panel(), nullptr);  // up while the curtain closes
  EXPECT_EQ(glob(game.w()).player_scope.number(high, -1), high_before);  // no result recorded
}

TEST_F(pause_test, the_win_message_offers_nanobots_as_a_row_2_button_used_at_once) {
  give("vm_nanobots", 1);
  const entity_id id = create_nanobots_button(game.w(), 300, 300);
  gp_powerup* b = game.w().get<gp_powerup>(id);
  ASSERT_NE(b, nullptr);
  game.run(1);
  EXPECT_EQ(b->my_number, 2);
  EXPECT_EQ(b->pw_up, "vm_nanobots");
  ASSERT_EQ(b->clickable, 1);
  // One tap is enough, as this button stands outside the panel and has no bar to load first.
  game.tap(300, 300);
  EXPECT_EQ(owned("vm_nanobots"), 0);
  EXPECT_EQ(glob(game.w()).switchs, 0);
  // The count starts at 20 and has already dropped by one during the tap.
  EXPECT_EQ(gui().power_up_nanobots, 19);  // no panel: counting at once
}

}  // namespace
}  // namespace vm::game::test_board
