// The start-up run as a player meets it: boot, splash, menu, and what it leaves in files.
#include "startup/boot.h"

#include <gtest/gtest.h>

#include "content/globals.h"
#include "content/settings.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/kv_map.h"
#include "progress/store.h"

namespace vm::game {
namespace {

class boot_test : public ::testing::Test {
 protected:
  test::test_game game;
  // Opens the file anew at each call, so a check sees what is on disk by then and not the copy the
  // running game keeps in memory.
  ini_file settings() const { return ini_file(game.save_file("voltmender.dat")); }
};

TEST_F(boot_test, the_game_goes_through_splash_into_the_menu) {
  setup_game(game.w());
  EXPECT_EQ(game.w().scene_name(), "boot");
  game.run(1);
  EXPECT_EQ(game.w().scene_name(), "splash");
  // The splash's three seconds are its first 180 frames.
  game.run(3 * 60 - 1);
  EXPECT_EQ(game.w().scene_name(), "splash");
  // With 179 splash frames run, this is the 180th, and the change of scene has taken effect by the
  // time run returns.
  game.run(1);
  EXPECT_EQ(game.w().scene_name(), "menu");
  EXPECT_EQ(game.stats().started_with, build().analytics_account);
  EXPECT_EQ(game.stats().views.size(), 1u);
  EXPECT_TRUE(game.social_net().initialised);
}

TEST_F(boot_test, a_first_launch_writes_every_default_and_a_second_counts_the_launch) {
  setup_game(game.w());
  const struct {
    const char* section;
    const char* key;
    double value;
  } defaults[] = {{"SETTINGS", "music", 0.7},
                  {"SETTINGS", "sfx", 0.7},
                  {"SETTINGS", "notifications", 1},
                  {"SETTINGS", "directional", 1},
                  {"SETTINGS", "unseen_achievements", 0},
                  {"FACEBOOK", "authorised", 0},
                  {"STATS", "loads", 1},
                  {"LEVELS", "packs", 3},
                  {"DEV", "sshot", 0}};
  // The existence check tells a missing key from a wrong value. No default in the table is -1, so
  // the fallback can't pass for a stored one.
  for (const auto& d : defaults) {
    EXPECT_TRUE(settings().key_exists(d.section, d.key)) << d.key;
    EXPECT_DOUBLE_EQ(settings().read_real(d.section, d.key, -1), d.value) << d.key;
  }
  EXPECT_EQ(glob(game.w()).times_loaded, 1);
  EXPECT_TRUE(file_exists(game.save_file("inventory.json")));
  EXPECT_TRUE(file_exists(game.save_file("scope.ini")));
  EXPECT_TRUE(game.logged("This is not a mobile device!"));
  EXPECT_TRUE(game.logged("Inventory saving result: 1"));

  // Music moves off its default while sfx keeps it: the second launch must respect the stored 0
  // and still find 0.7 for sfx.
  save_setting(game.w(), "SETTINGS", "music", 0.0);
  test::test_game again;
  // A new game on the same folder stands for a second launch. The folder has to be set before
  // setup_game, which reads the settings and the inventory from it.
  again.w().places.save_dir = game.save_dir();
  setup_game(again.w());
  EXPECT_EQ(glob(again.w()).times_loaded, 2);
  EXPECT_EQ(glob(again.w()).vol_mus, 0);
  // settings() looks in the first game's folder, which the second now shares, so it sees the
  // second launch's count.
  EXPECT_DOUBLE_EQ(settings().read_real("STATS", "loads", -1), 2);
  EXPECT_DOUBLE_EQ(settings().read_real("SETTINGS", "sfx", -1), 0.7);
  EXPECT_TRUE(again.logged("Inventory found. Loading it!"));
}

TEST_F(boot_test, two_games_in_one_process_keep_their_own_settings_store_and_start) {
  save_setting(game.w(), "SETTINGS", "music", 0.0);
  test::test_game other;
  app_options straight_to_play;
  // With a level given, the first frame leads from boot to the playground, where the other game
  // goes to the splash.
  straight_to_play.level = 0;
  setup_game(game.w());
  setup_game(other.w(), straight_to_play);
  EXPECT_EQ(glob(game.w()).vol_mus, 0);
  EXPECT_EQ(glob(other.w()).vol_mus, 0.7);
  EXPECT_EQ(boot_state(game.w()).heartbeat_shift, 171);
  EXPECT_EQ(boot_state(other.w()).heartbeat_shift, 171);

  // A win recorded in one store is saved in its own folder only.
  glob(other.w()).player_scope.set("stats_games", 5);
  save_player_scope(other.w());
  // The store is one text under key 0 of section Saved. A text that can't be parsed becomes an
  // empty map and so yields -1, which keeps a lost store apart from a stored 0.
  const auto stored = [](const test::test_game& g) {
    return kv_map::read(ini_file(g.save_file("scope.ini")).read_string("Saved", "0", ""))
        .value_or(kv_map{})
        .number("stats_games", -1);
  };
  EXPECT_EQ(stored(other), 5);
  // Setup wrote this game's own store with a 0 in it, so 0 here means the file exists and the
  // other game's 5 did not reach it.
  EXPECT_EQ(stored(game), 0);
  EXPECT_EQ(get_scope(game.w(), "stats_games"), 0);
  game.run(1);
  other.run(1);
  EXPECT_EQ(game.w().scene_name(), "splash");
  EXPECT_EQ(other.w().scene_name(), "playground");
}

TEST_F(boot_test, load_setting_treats_the_marker_as_missing_and_texts_by_their_default) {
  reset_globals(game.w());
  // For numbers -99 marks a setting as missing: loading it gives the caller's default, -1, and
  // writes that back. The next check reads with fallback 0, so its -1 can only come from the file.
  save_setting(game.w(), "HALVO", "last_mess", -99.0);
  EXPECT_EQ(load_setting(game.w(), "HALVO", "last_mess", -1.0), -1);
  EXPECT_DOUBLE_EQ(settings().read_real("HALVO", "last_mess", 0), -1);
  EXPECT_EQ(load_setting(game.w(), "FACEBOOK", "name", "nobody"), "nobody");
  // For texts the marker is INV, so the default is returned in its place, while an ordinary text
  // such as Ada wins over the default.
  save_setting(game.w(), "FACEBOOK", "name", "INV");
  EXPECT_EQ(load_setting(game.w(), "FACEBOOK", "name", "again"), "again");
  save_setting(game.w(), "FACEBOOK", "name", "Ada");
  EXPECT_EQ(load_setting(game.w(), "FACEBOOK", "name", "again"), "Ada");
  // Any decimal form reads back (at the next start: a running game keeps its settings in memory).
  ASSERT_TRUE(atomic_write(game.save_file("voltmender.dat"), "[SETTINGS]\nmusic = 7e-1\n"));
  // Needs a new game, since the first has its settings in memory. The default passed is 0.0, so
  // 0.7 can only be the file's 7e-1.
  test::test_game again;
  again.w().places.save_dir = game.save_dir();
  EXPECT_DOUBLE_EQ(load_setting(again.w(), "SETTINGS", "music", 0.0), 0.7);
}

TEST_F(boot_test, service_addresses_are_the_builds_unless_the_settings_file_names_others) {
  setup_game(game.w());
  const service_addresses& built = glob(game.w()).services;
  EXPECT_EQ(built.maker_base_url, build().maker_base_url);
  EXPECT_EQ(built.social.graph_url, build().social_graph_url);
  EXPECT_EQ(game.social_net().config().app_id, build().facebook_app_id);
  // Peeking writes nothing back: the build's addresses stay in force for later builds.
  EXPECT_FALSE(settings().key_exists("SERVICES", "maker_base_url"));

  // These land in the file and take effect at the next setup. Each address is overridden on its
  // own: the device address isn't named here, so the last check still finds the build's.
  save_setting(game.w(), "SERVICES", "maker_base_url", "http://127.0.0.1:8080/");
  save_setting(game.w(), "SERVICES", "social_app_id", "42");
  save_setting(game.w(), "SERVICES", "social_token_url", "http://127.0.0.1:8081/token");
  test::test_game again;
  again.w().places.save_dir = game.save_dir();
  setup_game(again.w());
  const service_addresses& named = glob(again.w()).services;
  EXPECT_EQ(named.maker_base_url, "http://127.0.0.1:8080/");
  EXPECT_EQ(again.social_net().config().app_id, "42");
  EXPECT_EQ(again.social_net().config().token_url, "http://127.0.0.1:8081/token");
  EXPECT_EQ(again.social_net().config().device_url, build().social_device_url);
}

// Only the ratio counts: 1280x800 and 1920x1200 are both 1.6 and both give 103. 1366x768 gives
// (1366 - 1024) / 2 = 171, the upper limit, which the wider 2560x1080 keeps. 4:3 gives 0, and so
// do narrower shapes such as 1280x1024.
TEST(display_margin, follows_the_display_shape_and_is_clamped) {
  const struct {
    double w, h, margin;
  } cases[] = {{1024, 768, 0},    {2048, 1536, 0},   {1280, 800, 103},  {1920, 1200, 103},
               {1366, 768, 171},  {1920, 1080, 171}, {2560, 1080, 171}, {768, 768, 0},
               {2436, 1125, 171}, {1280, 1024, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(display_margin(c.w, c.h), c.margin) << c.w << "x" << c.h;
  }
}

TEST_F(boot_test, a_tablet_gets_narrow_scenes_and_a_centred_playground_view) {
  game.sys().set_os(os_kind::android);
  // 2048x1536 is 4:3, which gives margin 0. Both the system and the display must be set before
  // setup_game, which sizes the scenes by them.
  game.sys().set_display(2048, 1536);
  setup_game(game.w());
  EXPECT_EQ(glob(game.w()).x_margin, 0);
  for (const scene& s : game.w().scenes()) {
    EXPECT_EQ(s.width, 1024) << s.name;
    EXPECT_EQ(s.view0.w, 1024);
    // The playground's view is 1024 wide like the others but starts (1366 - 1024) / 2 = 171 in,
    // which centres it on a layout 1366 wide.
    EXPECT_EQ(s.view0.x, s.name == "playground" ? 171 : 0) << s.name;
  }
  EXPECT_EQ(game.sound().channels(), 32);
  EXPECT_EQ(game.sys().window_w, 0);  // a device's window is never resized
}

TEST_F(boot_test, a_desktop_window_is_1366_wide_with_the_full_margin) {
  game.sys().set_display(1024, 768);  // ignored off a device
  setup_game(game.w());
  // The 4:3 display set above would have given margin 0, so 171 shows that the desktop doesn't use
  // it.
  EXPECT_EQ(glob(game.w()).x_margin, 171);
  EXPECT_EQ(game.sys().window_w, 1366);
  EXPECT_EQ(game.sys().window_h, 768);
  // The margin and the playground view's x add up to 171 in both layouts: 171 + 0 here, 0 + 171 on
  // the tablet.
  EXPECT_EQ(game.w().find_scene("playground")->view0.x, 0);
  EXPECT_EQ(game.w().find_scene("menu")->width, 1366);
  EXPECT_EQ(game.sound().channels(), 200);
  EXPECT_DOUBLE_EQ(game.sound().master_gain(), 0.7);
}

TEST_F(boot_test, every_launch_opens_every_pack_and_robot) {
  // The store has to be filled before the launch: two entries are set back and saved, and
  // setup_game must then raise them again from the file.
  reset_globals(game.w());
  define_levels(game.w());
  glob(game.w()).player_scope.set("Last_opened_pack", 0);
  glob(game.w()).player_scope.set("pck_01_robotmap", 1);
  save_player_scope(game.w());
  setup_game(game.w());
  // Packs count from 0, so 2 is the last of the three.
  EXPECT_EQ(glob(game.w()).player_scope.number("Last_opened_pack"), 2);
  EXPECT_EQ(glob(game.w()).player_scope.number("pck_00_robotmap"), 3);  // the tutorial's one robot
  // 511 is 2^9 - 1, nine low bits set. The save held 1 for this pack, so the launch replaces a
  // lower stored value and doesn't just fill in missing ones.
  EXPECT_EQ(glob(game.w()).player_scope.number("pck_01_robotmap"), 511);
  EXPECT_EQ(glob(game.w()).player_scope.number("pck_02_robotmap"), 511);
}

TEST_F(boot_test, the_splash_plays_the_jingle_only_when_some_sound_is_on) {
  setup_game(game.w());
  game.run(1);
  const sound_id jingle = art_registry::get().sound("jingle");
  ASSERT_FALSE(game.sound().log.empty());
  EXPECT_EQ(game.sound().log.back().snd, jingle);

  // Both volumes go to 0, because either one above 0 is enough for the jingle to play.
  save_setting(game.w(), "SETTINGS", "music", 0.0);
  save_setting(game.w(), "SETTINGS", "sfx", 0.0);
  test::test_game quiet;
  quiet.w().places.save_dir = game.save_dir();
  setup_game(quiet.w());
  // One frame more than the run that played the jingle, so a late start of the sound would show
  // too.
  quiet.run(2);
  EXPECT_TRUE(quiet.sound().log.empty());
}

TEST_F(boot_test, the_splash_shows_the_logo_and_the_address_in_black) {
  setup_game(game.w());
  // The first frame leads out of boot, and the second is spent wholly in the splash, so its
  // drawing is in the record.
  game.run(2);
  const recording_gfx& rec = *game.recording();
  const draw_record* logo = rec.last("sprite");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->pic, art_registry::get().picture("maker_logo"));
  // 683 and 384 are half of 1366 and 768, the middle of the window.
  EXPECT_DOUBLE_EQ(logo->args[1], 683);
  EXPECT_DOUBLE_EQ(logo->args[2], 384);
  const draw_record* address = rec.last("text");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->text, build().maker_web_address);
  EXPECT_EQ(address->state.col, c_black);
  EXPECT_EQ(address->state.font, font_role::web_address);
  EXPECT_EQ(address->state.h, halign::center);
  // A text record has its y at index 1, where a sprite record has its x. The address stands 200
  // below the logo's centre.
  EXPECT_DOUBLE_EQ(address->args[1], 384 + 200);
}

TEST_F(boot_test, f12_saves_numbered_screenshots_in_a_screens_folder) {
  // The default test game records its draw calls; this one draws real pixels, so that there is a
  // picture to save.
  test::test_game real(test::pixels::real);
  setup_game(real.w());
  real.key(key_f12);
  real.run(1);
  real.key(key_f12);
  real.run(1);
  EXPECT_TRUE(file_exists(real.save_file("Screens/Screen_0.png")));
  EXPECT_TRUE(file_exists(real.save_file("Screens/Screen_1.png")));
  // The setting holds the next free number: after Screen_0 and Screen_1 it is 2.
  EXPECT_DOUBLE_EQ(ini_file(real.save_file("voltmender.dat")).read_real("DEV", "sshot", -1), 2);
  // The counter lives across scenes.
  real.run(3 * 60 + 2);
  // Two frames were run before these 182, which makes 184 in all: one for boot, 180 for the splash
  // and three in the menu.
  EXPECT_EQ(real.w().scene_name(), "menu");
  real.key(key_f12);
  real.run(1);
  EXPECT_TRUE(file_exists(real.save_file("Screens/Screen_2.png")));
}

}  // namespace
}  // namespace vm::game
