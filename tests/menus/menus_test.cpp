// The menu scene: camera glides, openings, the way back, the selectors' taps and the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/settings.h"
#include "game/setup.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "harness/title_fixture.h"
#include "menus/credits.h"
#include "menus/draw_robot.h"
#include "menus/lvl_selector.h"
#include "menus/menu_controller.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_settings.h"
#include "menus/pck_selector.h"
#include "menus/rbt_selector.h"
#include "menus/title_screen.h"
#include "platform/files.h"
#include "platform/input.h"
#include "progress/achievements.h"
#include "progress/store.h"
#include "ui/confirm.h"
#include "ui/draw_kit.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// The whole game booted to its title screen on a 1366-wide display.
class menu_test : public test::title_screen_test {
 protected:
  menu_controller& c() { return *the_menu(w()); }
  int which() { return menu_which(w()); }
  const view& v() { return w().current_view(); }

  // Frames run until the camera rests.
  int frames_to_rest(int limit = 200) {
    int n = 0;
    while (which() == -1 && n < limit) {
      game.run();
      ++n;
    }
    return n;
  }
  // Builds the menu scene anew, opening as it does on the way back from play.
  void reopen(double initial_menu) {
    glob(game.w()).initial_menu = initial_menu;
    w().goto_scene("menu");
    game.run();
  }
  // The first robot of pack 1 chosen, as play leaves the selection behind.
  void select_pack1_robot1() {
    globals& g = glob(game.w());
    g.pack_selected = 2;
    g.robots_in_pack = 8;
    g.robot_selected = 1;
    g.rs_draw = 1;
    g.rs_levels = 8;
  }
  void press_release(double x, double y, double rx, double ry) {
    game.press(x, y);
    game.run();
    game.move(rx, ry);
    game.release(rx, ry);
    game.run();
  }
};

// -- the camera ------------------------------------------------------------------------------

TEST_F(menu_test, GlidesTakeNineteenFramesARowAndTwentySixAcrossAWideColumn) {
  ASSERT_EQ(which(), 0);
  game.press(683, 500);
  game.run();
  game.release(683, 500);
  game.run();
  EXPECT_EQ(which(), -1);
  EXPECT_EQ(v().y, 5);  // the first step already includes the first speed-up
  EXPECT_EQ(1 + frames_to_rest(), 19);
  EXPECT_EQ(which(), 10);
  EXPECT_EQ(v().y, 768);
  EXPECT_TRUE(w().exists<pck_selector>());

  game.key(key_back);
  game.run();
  EXPECT_EQ(1 + frames_to_rest(), 19);
  EXPECT_EQ(which(), 0);
  EXPECT_FALSE(w().exists<pck_selector>(true));  // removed on the upward arrival

  game.tap(70, 698);  // the settings button
  EXPECT_EQ(1 + frames_to_rest(), 26);
  EXPECT_EQ(which(), 1);
  EXPECT_EQ(v().x, 1366);
  EXPECT_TRUE(w().exists<menu_settings>());
}

// A second tap while the camera glides must not start another glide: the camera would stop
// between screens, with the screen it left behind still standing and nothing to tap.
TEST_F(menu_test, ASecondTapWhileTheCameraGlidesLeavesItOnTheGridWithAWayBack) {
  const double tap_x = 683, tap_y = 500;  // "tap to start"
  const struct {
    const char* first;
    double x, y;      // the first control, on the title screen
    bool back_first;  // a glide up from the pack screen instead of a first control
    int delay;        // frames between the first glide's start and the second tap
    int screen;       // where the camera comes to rest
  } cases[] = {
      {"shop", 210, 698, false, 1, 1},
      {"shop", 210, 698, false, 4, 1},
      {"settings", 70, 698, false, 2, 1},
      {"achievements", 350, 698, false, 2, 1},
      {"maker logo", 1366 - 164, 690, false, 2, 1},
      {"back from the pack screen", 0, 0, true, 14, 0},
      // Its own glide down starts over from slow; the pack selector is made once.
      {"tap to start", tap_x, tap_y, false, 4, 10},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.first) + ", then a tap after " + std::to_string(k.delay));
    reopen(0);
    if (k.back_first) {
      game.tap(tap_x, tap_y);
      frames_to_rest();
      ASSERT_EQ(which(), 10);
      game.key(key_back);
      game.run();
    } else {
      game.tap(k.x, k.y);
    }
    ASSERT_EQ(which(), -1);
    game.run(k.delay);
    // Pressed and let go on the title text wherever the moving view shows it.
    const tap_to_start* title = w().first<tap_to_start>();
    ASSERT_NE(title, nullptr);
    game.press(title->x - v().x, title->y - v().y);
    game.run();
    game.release(title->x - v().x, title->y - v().y);
    game.run();
    if (k.screen == 10) {
      EXPECT_EQ(c().y_speed, 5);  // started over at 1, then the frame's first speed-up
    }
    frames_to_rest();
    EXPECT_EQ(which(), k.screen);
    EXPECT_EQ(std::fmod(v().x, 1366), 0) << "view x " << v().x;
    EXPECT_EQ(std::fmod(v().y, 768), 0) << "view y " << v().y;
    EXPECT_LE(w().count<pck_selector>(true), 1);
    // The way back leads home from wherever the camera came to rest.
    for (int step = 0; step < 2 && which() != 0; ++step) {
      game.key(key_back);
      game.run();
      frames_to_rest();
    }
    EXPECT_EQ(which(), 0);
    EXPECT_EQ(v().x, 0);
  }
}

TEST_F(menu_test, EachOpeningBuildsItsSelectorsAndGlidesUpFromTheCurtain) {
  struct opening_case {
    double initial;
    int screen;
    bool pack, robot, level;
  };
  const opening_case cases[] = {{1, 10, true, false, false},
                                {2, 20, true, true, false},
                                {3, 30, true, true, true},
                                {0, 0, false, false, false}};
  select_pack1_robot1();
  for (const opening_case& k : cases) {
    SCOPED_TRACE(k.initial);
    reopen(k.initial);
    EXPECT_EQ(glob(game.w()).initial_menu, 0);
    EXPECT_EQ(w().exists<pck_selector>(true), k.pack);
    EXPECT_EQ(w().exists<rbt_selector>(true), k.robot);
    EXPECT_EQ(w().exists<lvl_selector>(true), k.level);
    if (k.initial == 0) {
      EXPECT_EQ(which(), 0);
      EXPECT_EQ(v().y, 0);
      continue;
    }
    EXPECT_EQ(v().y, 3072);
    EXPECT_EQ(c().y_speed, -100);
    const int frames = frames_to_rest();
    if (k.initial == 3) {
      EXPECT_EQ(frames, 7);
    }
    EXPECT_EQ(which(), k.screen);
  }
}

TEST_F(menu_test, WhileGlidingTheExitButtonAndTheBackKeyDoNothing) {
  game.tap(683, 500);
  ASSERT_EQ(which(), -1);
  game.tap(70, 70);  // the exit button, still on the screen being left
  game.key(key_back);
  game.run();
  EXPECT_FALSE(w().exists<confirm>());
  EXPECT_GT(c().y_speed, 0);
  frames_to_rest();
  EXPECT_EQ(which(), 10);
}

TEST_F(menu_test, TheBackKeyWalksUpFromTheLevelScreenToTheExitDialogAndNoCloses) {
  select_pack1_robot1();
  reopen(3);
  frames_to_rest();
  ASSERT_EQ(which(), 30);
  const struct {
    int screen;
    bool robot, level;
  } steps[] = {{20, true, false}, {10, false, false}, {0, false, false}};
  for (const auto& s : steps) {
    game.key(key_back);
    game.run();
    frames_to_rest();
    EXPECT_EQ(which(), s.screen);
    EXPECT_EQ(w().exists<rbt_selector>(true), s.robot);
    EXPECT_EQ(w().exists<lvl_selector>(true), s.level);
  }
  EXPECT_FALSE(w().exists<pck_selector>(true));

  game.key(key_back);
  game.run();
  const confirm* d = w().first<confirm>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->title, message(game.w(), 2));
  EXPECT_EQ(d->x, std::trunc((1366 - 824) / 2.0));
  EXPECT_EQ(d->y, 400);
  game.key(key_back);  // answers no
  game.run(2);
  EXPECT_FALSE(w().exists<confirm>());
  EXPECT_FALSE(game.sys().end_requested());

  game.key(key_escape);
  game.run();
  EXPECT_TRUE(w().exists<confirm>());
}

TEST_F(menu_test, ConfirmingTheExitEndsTheGameAndAgainOnTheFourthUnpausedFrame) {
  game.key(key_escape);
  game.run(2);
  confirm* d = w().first<confirm>();
  ASSERT_NE(d, nullptr);
  d->answer = 1;
  game.run();
  EXPECT_TRUE(game.sys().end_requested());
  EXPECT_EQ(c().exit_game, 1);
  const double wait = c().exit_wait;
  game.run(3);
  EXPECT_EQ(c().exit_wait, wait - 3);
}

// -- the selectors ---------------------------------------------------------------------------

TEST_F(menu_test, GoingBackAndChoosingAnotherPackBuildsAFreshRobotSelector) {
  game.tap(683, 500);
  frames_to_rest();
  game.tap(618, 400);  // pack 1's card
  EXPECT_EQ(glob(game.w()).pack_selected, 2);
  frames_to_rest();
  ASSERT_EQ(which(), 20);
  const rbt_selector* first = w().first<rbt_selector>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->robots, 8);
  const entity_id first_id = first->id();

  game.key(key_back);
  game.run();
  frames_to_rest();
  ASSERT_EQ(which(), 10);
  EXPECT_FALSE(w().exists(first_id));

  game.tap(368, 400);  // the tutorial pack's card
  frames_to_rest();
  EXPECT_EQ(glob(game.w()).pack_selected, 1);
  ASSERT_EQ(w().count<rbt_selector>(true), 1);
  EXPECT_EQ(w().first<rbt_selector>()->robots, 1);
}

TEST_F(menu_test, APackCardTakesATapThatEndsLessThanTenPixelsFromItsStart) {
  const struct {
    double dx;
    bool chosen;
  } cases[] = {{0, true}, {9, true}, {-9, true}, {10, false}, {-10, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.dx);
    reopen(1);
    frames_to_rest();
    ASSERT_EQ(which(), 10);
    glob(game.w()).pack_selected = -1;
    press_release(618, 400, 618 + k.dx, 400);
    EXPECT_EQ(glob(game.w()).pack_selected == 2, k.chosen);
    EXPECT_EQ(w().exists<rbt_selector>(), k.chosen);
  }
}

TEST_F(menu_test, ARobotCardTakesTapsOnItButNotInTheGapOrAfterAVerticalSlide) {
  // The scroll view's corner on screen, with the camera on row 2.
  const double sx = 263, sy = 250;
  const struct {
    double px, py, rx, ry;
    double robot;  // -1: none
  } cases[] = {{sx + 270, sy + 10, sx + 270, sy + 10, 1},
               {sx + 272, sy + 10, sx + 272, sy + 10, -1},
               {sx + 290, sy + 10, sx + 290, sy + 10, 2},
               {sx + 100, sy + 100, sx + 100, sy + 109, 1},
               {sx + 100, sy + 100, sx + 100, sy + 110, -1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.px - sx);
    select_pack1_robot1();
    reopen(2);
    frames_to_rest();
    ASSERT_EQ(which(), 20);
    glob(game.w()).robot_selected = -1;
    press_release(k.px, k.py, k.rx, k.ry);
    EXPECT_EQ(glob(game.w()).robot_selected, k.robot);
    EXPECT_EQ(w().exists<lvl_selector>(), k.robot > 0);
  }
}

// A pack of seven robots scrolls its list by dragging alone: no bar is made beside it.
TEST_F(menu_test, ALongRobotListScrollsWithoutAScrollBar) {
  temp_folder data;
  for (const char* f : {"english.ini", "levels.dat", "pack_00.dat", "pack_02.dat"}) {
    const auto text = read_file(std::string(VM_TEST_DATA_DIR) + "/" + f);
    ASSERT_TRUE(text && atomic_write(data.file(f), *text)) << f;
  }
  std::string pack = "[HEADER]\nrobots=7\n";
  for (int r = 0; r < 7; ++r)
    pack += "[ROBOT_" + std::to_string(r) + "]\nlevels=1\ndraw=1\nlevel_1=6\n";
  ASSERT_TRUE(atomic_write(data.file("pack_01.dat"), pack));
  w().places.data_dir = data.path();
  select_pack1_robot1();
  glob(game.w()).robots_in_pack = 7;
  reopen(2);
  frames_to_rest();
  ASSERT_EQ(which(), 20);
  const rbt_selector* robots = w().first<rbt_selector>();
  ASSERT_NE(robots, nullptr);
  ASSERT_EQ(robots->robots, 7);
  const scroll* s = w().get<scroll>(robots->my_scroll);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->max_y_scroll, 390);
  EXPECT_FALSE(w().exists<scroll_ctrl>());
  // The list still follows a drag.
  game.press(263 + 100, 250 + 250);
  game.run();
  for (int i = 1; i <= 5; ++i) {
    game.move(263 + 100, 250 + 250 - 20 * i);
    game.run();
  }
  game.release(263 + 100, 150);
  game.run();
  EXPECT_GT(s->y_offset, 0);
  EXPECT_FALSE(w().exists<scroll_ctrl>());
}

TEST(robot_list, OpensOnTheRowOfTheFirstRobotWithUnfinishedLevels) {
  test::test_game game;
  temp_folder data;
  std::string pack = "[HEADER]\nrobots=7\n";
  for (int r = 0; r < 7; ++r)
    pack += "[ROBOT_" + std::to_string(r) + "]\nlevels=2\nlevel_1=0\nlevel_2=1\n";
  ASSERT_TRUE(atomic_write(data.file("pack_00.dat"), pack));
  game.w().places.data_dir = data.path();
  reset_globals(game.w());
  const struct {
    int finished;  // robots 0 .. finished-1 have both levels done
    double max_scroll, offset;
  } cases[] = {{0, 390, 0}, {3, 390, 160}, {4, 390, 160}, {7, 390, 390}, {7, 300, 300}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.finished);
    for (int r = 0; r < 7; ++r)
      glob(game.w()).player_scope.set(robot_key(0, r, "levelmap"), r < k.finished ? 3 : 1);
    EXPECT_EQ(robot_start_offset(game.w(), 0, 7, k.max_scroll), k.offset);
  }
  EXPECT_EQ(robot_start_offset(game.w(), 0, 3, 390), 0);  // three robots or fewer open at the top
}

TEST_F(menu_test, LevelButtonsTakePressesInTheirCellsAndReleasesWithinTwenty) {
  // The press area's corner on screen (selector at x 233, its top 200 below the row's).
  const double ax = 233 + 305, ay = 200 + 50;
  const struct {
    double px, py, rx, ry;
    double level;  // counted from 1; -1 none
  } cases[] = {
      {0, 0, 0, 0, 1},        {129, 10, 129, 10, 1}, {131, 10, 131, 10, -1}, {535, 10, 535, 10, 4},
      {536, 10, 536, 10, -1}, {10, 250, 10, 250, 5}, {10, 251, 10, 251, -1}, {10, 140, 10, 140, -1},
      {10, 10, 25, 10, 1},    {10, 10, 20, 20, -1},  {128, 10, 146, 10, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.px) + "," + std::to_string(k.py));
    select_pack1_robot1();
    glob(game.w()).rs_levels = 8;  // two full rows of buttons
    reopen(3);
    frames_to_rest();
    ASSERT_EQ(which(), 30);
    glob(game.w()).level_selected_rel = -1;
    press_release(ax + k.px, ay + k.py, ax + k.rx, ay + k.ry);
    EXPECT_EQ(glob(game.w()).level_selected_rel, k.level);
    EXPECT_EQ(c().y_speed > 0, k.level > 0);
  }
}

TEST_F(menu_test, ALevelStartSelectsTheLevelAndPlayStartsASixthOfASecondAfterArrival) {
  select_pack1_robot1();
  reopen(3);
  frames_to_rest();
  start_selected_level(w(), 1);
  EXPECT_EQ(glob(game.w()).level_selected_rel, 2);
  EXPECT_EQ(glob(game.w()).level_selected, 7);  // pack 1, robot 0, "level_2"
  EXPECT_EQ(frames_to_rest(), 19);
  EXPECT_EQ(which(), 40);
  game.run(9);
  EXPECT_EQ(w().scene_name(), "menu");
  game.run(2);
  EXPECT_EQ(w().scene_name(), "playground");
}

TEST(level_start, RecordsTheStatisticsOfAStart) {
  test::test_game game;
  reset_globals(game.w());
  scene sc;
  sc.name = "playground";
  game.w().add_scene(sc);
  game.w().start_scene("playground");
  kv_map& s = glob(game.w()).player_scope;
  const struct {
    double games_before, lastlevel, lastrobot;
    int level;
    double robot;
    double underdog_after, perfect_after;
    bool achievement;
  } cases[] = {
      {0, 0, 1, 0, 1, 5, 9, false},  // the same level of the same robot changes neither
      {5, 0, 1, 1, 1, 0, 9, true},   // the sixth game grants achievement 4
      {25, 1, 1, 1, 2, 5, 7, true},  // another robot: all its levels to perfect again
      {6, 2, 2, 0, 2, 0, 9, false}, {50, 0, 1, 0, 1, 5, 9, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.games_before);
    s.set("stats_games", k.games_before);
    s.set("stats_lastlevel", k.lastlevel);
    s.set("stats_lastrobot", k.lastrobot);
    s.set("stats_underdog", 5);
    s.set("stats_perfectrobot", 9);
    s.set(achievement_key(4), 0);
    glob(game.w()).pack_selected = 2;
    glob(game.w()).robot_selected = k.robot;
    glob(game.w()).rs_levels = 3;
    start_selected_level(game.w(), k.level);
    EXPECT_EQ(s.number("stats_games"), k.games_before + 1);
    EXPECT_EQ(s.number("stats_lastlevel"), k.level);
    EXPECT_EQ(s.number("stats_lastrobot"), k.robot);
    EXPECT_EQ(s.number("stats_underdog"), k.underdog_after);
    EXPECT_EQ(s.number("stats_perfectrobot"), k.perfect_after);
    EXPECT_EQ(s.number(achievement_key(4)), k.achievement ? 1 : 0);
  }
}

// -- what the selectors and the lower panel show -------------------------------------------

std::string rgb_text(colour c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ")";
}

// The progress and the purse as the pack, robot and level selectors and the lower panel draw
// them into their canvases: counts, colours of finished and unfinished, and the cards' tints.
TEST_F(menu_test, TheSelectorsAndTheLowerPanelDrawTheStoreAndTheInventoryAsTheyStand) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const colour orange = colour::hex(0xFFA040);
  struct given {
    double pack0_solved, pack1_solved;  // solved-robot maps; pack 0 has 1 robot, pack 1 has 8
    double levelmap;                    // robot 0 of pack 1, with eight levels
    double perc[3];                     // its levels' best percentages
    double time, nitro, nanobots, coins;
  };
  struct cards {
    colour pack0_tint, pack1_tint;
    const char* robot_counts;  // robot 0's finished levels of its eight
    colour robot_tint;
  };
  struct label {
    const char* text;
    colour col;
  };
  const struct {
    const char* name;
    given in;
    cards out;
    label level[3];
    const char* panel[4];  // coins, time, nitro, nanobots
  } cases[] = {
      {"a fresh start",
       {0, 0, 0, {0, 0, 0}, 0, 0, 0, 0},
       {c_red, c_red, "0/8", c_red},
       {{"0%", c_red}, {"0%", c_red}, {"0%", c_red}},
       {"0", "00", "00", "00"}},
      {"pack 1 solved, two levels of its first robot",
       {0, 255, 5, {100, 40, 75}, 3, 7, 12, 320},
       {c_red, c_green, "2/8", c_red},
       {{"100%", c_green}, {"40%", c_red}, {"75%", c_green}},
       {"320", "03", "07", "12"}},
      {"the tutorial solved, one level of three",
       {1, 3, 2, {0, 100, 0}, 0, 5, 0, 7},
       {c_green, c_red, "1/8", c_red},
       {{"0%", c_red}, {"100%", c_green}, {"0%", c_red}},
       {"7", "00", "05", "00"}},
      // An edited store and inventory print the largest figure their places hold.
      {"edited beyond reason",
       {0, 1e300, 7, {1e300, -5, nan}, 1e300, -3, 250, 1e300},
       {c_red, c_green, "3/8", c_red},
       {{"100%", c_green}, {"0%", c_green}, {"0%", c_green}},
       {"999999999", "99", "00", "99"}},
  };
  // The coloured copy of the text drawn at (x, y) into canvas c, beneath its black outline.
  auto text_at = [&](canvas_id c, double x, double y) -> const draw_record* {
    const draw_record* found = nullptr;
    for (const draw_record* r : game.recording()->of("text"))
      if (r->target == c && r->args[0] == x && r->args[1] == y && !(r->col == c_black)) found = r;
    return found;
  };
  auto tint_at = [&](canvas_id c, const char* pic, double x, double y) -> const draw_record* {
    const picture_id id = art_registry::get().picture(pic);
    for (const draw_record* r : game.recording()->of("sprite"))
      if (r->target == c && r->pic == id && r->args[1] == x && r->args[2] == y) return r;
    return nullptr;
  };
  auto expect_text = [&](canvas_id c, double x, double y, const char* text, colour col) {
    const draw_record* r = text_at(c, x, y);
    ASSERT_NE(r, nullptr) << "no text at " << x << ", " << y;
    EXPECT_EQ(r->text, text) << "at " << x << ", " << y;
    EXPECT_TRUE(r->col == col) << r->text << " in " << rgb_text(r->col) << ", not "
                               << rgb_text(col);
  };
  auto expect_tint = [&](canvas_id c, const char* pic, double x, double y, colour col) {
    const draw_record* r = tint_at(c, pic, x, y);
    ASSERT_NE(r, nullptr) << pic << " not at " << x << ", " << y;
    EXPECT_TRUE(r->col == col) << pic << " at " << x << " in " << rgb_text(r->col) << ", not "
                               << rgb_text(col);
  };
  // Opens the menu on a screen and redraws every canvas in one recorded frame.
  auto show = [&](double screen) {
    reopen(screen);
    frames_to_rest();
    regenerate_menu_surfaces(w());
    for (menu_lowerpannel* p : w().each<menu_lowerpannel>(true)) p->empty_surf = 1;
    game.recording()->clear();
    game.run();
  };

  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    kv_map& store = glob(game.w()).player_scope;
    store.set(pack_key(0, "solvedrobotmap"), k.in.pack0_solved);
    store.set(pack_key(1, "solvedrobotmap"), k.in.pack1_solved);
    store.set(robot_key(1, 0, "levelmap"), k.in.levelmap);
    for (int i = 0; i < 3; ++i) store.set(level_key(1, 0, i, "perc"), k.in.perc[i]);
    kv_map& inventory = glob(game.w()).inventory;
    inventory.set("vm_time", k.in.time);
    inventory.set("vm_nitro", k.in.nitro);
    inventory.set("vm_nanobots", k.in.nanobots);
    glob(game.w()).coins = k.in.coins;
    select_pack1_robot1();

    show(1);
    const pck_selector* packs = w().first<pck_selector>();
    ASSERT_NE(packs, nullptr);
    expect_tint(packs->surf, art::icon_thumb, 50, 185, k.out.pack0_tint);
    expect_tint(packs->surf, art::icon_thumb, 250 + 50, 185, k.out.pack1_tint);
    expect_tint(packs->surf, "icon_robot", 250 + 50, 115, k.out.pack1_tint);

    show(2);
    const rbt_selector* robots = w().first<rbt_selector>();
    ASSERT_NE(robots, nullptr);
    expect_text(robots->surf, 200, 50, k.out.robot_counts, c_cyan);
    expect_tint(robots->surf, art::icon_thumb, 200, 170, k.out.robot_tint);

    show(3);
    const lvl_selector* levels = w().first<lvl_selector>();
    ASSERT_NE(levels, nullptr);
    expect_text(levels->surf, 200, 50, k.out.robot_counts, c_cyan);
    expect_tint(levels->surf, art::icon_thumb, 200, 180, k.out.robot_tint);
    for (int i = 0; i < 3; ++i) {
      // Each button's number over its percentage.
      expect_text(levels->surf, 340 + 145 * i, 66 - 13, std::to_string(i + 1).c_str(), c_white);
      expect_text(levels->surf, 340 + 145 * i, 66 + 18, k.level[i].text, k.level[i].col);
    }
    const menu_lowerpannel* panel = w().first<menu_lowerpannel>();
    ASSERT_NE(panel, nullptr);
    expect_text(panel->surf, 80, 55, k.panel[0], c_yellow);
    expect_text(panel->surf, 402, 29, k.panel[1], c_green);
    expect_text(panel->surf, 402, 87, k.panel[2], c_cyan);
    expect_text(panel->surf, 542, 29, k.panel[3], orange);
    // The coins stay clear of the divider at 300.
    gfx& g = game.graphics();
    g.set_font(font_role::menu);
    EXPECT_LT(80 + g.text_width(k.panel[0]), 300) << k.panel[0];
  }
}

// -- settings and credits --------------------------------------------------------------------

TEST_F(menu_test, TheSoundSettingChangesOnThePressAndTheSwitchOnTheRelease) {
  game.tap(70, 698);
  frames_to_rest();
  msw_sfx* sfx = w().first<msw_sfx>();
  ASSERT_NE(sfx, nullptr);
  EXPECT_EQ(sfx->status, 0.7);  // the default shows as on
  const double sx = sfx->x - v().x, sy = sfx->y - v().y;

  game.press(sx, sy);
  game.run();
  EXPECT_EQ(glob(game.w()).vol_sfx, 0);
  EXPECT_EQ(load_setting(game.w(), "SETTINGS", "sfx", -1.0), 0);
  EXPECT_EQ(sfx->status, 0.7);
  game.release(sx, sy);
  game.run();
  EXPECT_EQ(sfx->status, 0);

  // Released elsewhere: the setting changes, the switch does not.
  game.press(sx, sy);
  game.run();
  game.move(sx + 300, sy);
  game.release(sx + 300, sy);
  game.run();
  EXPECT_EQ(glob(game.w()).vol_sfx, 1);
  EXPECT_EQ(sfx->status, 0);

  // Reopened, the screen reads the setting again.
  game.key(key_back);
  game.run();
  frames_to_rest();
  EXPECT_FALSE(w().exists<menu_settings>(true));
  game.tap(70, 698);
  frames_to_rest();
  ASSERT_NE(w().first<msw_sfx>(), nullptr);
  EXPECT_EQ(w().first<msw_sfx>()->status, 1);
}

TEST_F(menu_test, TurningMusicOffStopsEverySoundAndIsRebuiltOff) {
  game.tap(70, 698);
  frames_to_rest();
  msw_mus* mus = w().first<msw_mus>();
  ASSERT_NE(mus, nullptr);
  game.tap(mus->x - v().x, mus->y - v().y);
  EXPECT_EQ(glob(game.w()).vol_mus, 0);
  EXPECT_EQ(load_setting(game.w(), "SETTINGS", "music", -1.0), 0);
  EXPECT_EQ(game.sound().voices_playing(), 0);
  game.key(key_back);
  game.run();
  frames_to_rest();
  game.tap(70, 698);
  frames_to_rest();
  ASSERT_NE(w().first<msw_mus>(), nullptr);
  EXPECT_EQ(w().first<msw_mus>()->status, 0);
}

TEST_F(menu_test, TheMakerLogoOpensTheCreditsWhoseLinksComeFromTheBuild) {
  game.tap(1366 - 164, 690);
  EXPECT_EQ(1 + frames_to_rest(), 26);
  ASSERT_TRUE(w().exists<credits>());
  const auto buttons = w().each<contact_button>();
  ASSERT_EQ(buttons.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[std::size_t(i)]->frame, i);
  game.tap(buttons[3]->x - v().x, buttons[3]->y - v().y);
  ASSERT_EQ(game.sys().opened_urls.size(), 1u);
  EXPECT_EQ(game.sys().opened_urls[0], "mailto:" + build().contact_email);

  // The rate button opens the store on a release inside, not after sliding out.
  const mb_rate* rate = w().first<mb_rate>();
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->x + rate->width, 2 * 1366 - 25);
  const double rx = rate->x - v().x + 20, ry = rate->y - v().y + 20;
  game.press(rx, ry);
  game.run();
  game.move(rx - 40, ry);
  game.run();
  game.release(rx - 40, ry);
  game.run();
  EXPECT_EQ(game.sys().opened_urls.size(), 1u);
  press_release(rx, ry, rx + 5, ry);
  game.run();
  ASSERT_EQ(game.sys().opened_urls.size(), 2u);
  EXPECT_EQ(game.sys().opened_urls[1], store_link(w()));

  game.key(key_back);
  game.run();
  frames_to_rest();
  EXPECT_FALSE(w().exists<credits>(true));
  EXPECT_EQ(w().count<contact_button>(true), 0);
  EXPECT_EQ(w().count<mb_rate>(true), 0);
}

// In real pixels: the four contact buttons stand clear of the yellow thanks line above them
// and of the frame's bottom edge below them.
TEST(credits_look, TheContactButtonsStandClearOfTheThanksLineAndTheFrame) {
  test::test_game game(test::pixels::real);
  setup_game(game.w());
  ASSERT_TRUE(game.run_until([&] { return game.w().scene_name() == "menu"; }, 400));
  game.run();
  const maker_logo* logo = game.w().first<maker_logo>();
  ASSERT_NE(logo, nullptr);
  ASSERT_TRUE(game.tap_entity(logo->id()));
  ASSERT_TRUE(game.run_until([&] { return menu_which(game.w()) == 1; }, 200));
  game.run(5);
  const credits* cr = game.w().first<credits>();
  ASSERT_NE(cr, nullptr);
  const temp_folder out;
  const std::string path = out.file("credits.png");
  ASSERT_TRUE(game.screenshot(path));
  test::screen_pixels shot;
  ASSERT_TRUE(shot.load(path));
  const int cx = int(cr->x - game.w().current_view().x),
            cy = int(cr->y - game.w().current_view().y);
  auto yellow = [](test::rgb p) { return p.r > 200 && p.g > 200 && p.b < 120; };
  auto cyan = [](test::rgb p) { return p.g > 150 && p.b > 150 && p.r < 200; };
  // Rows of the band [y1, y2) under the buttons' columns holding a pixel of the kind.
  auto rows_with = [&](auto kind, int y1, int y2) {
    std::vector<int> rows;
    for (int y = y1; y < y2; ++y)
      if (shot.count(cx + 195, y, cx + 605, y + 1, kind) > 0) rows.push_back(y);
    return rows;
  };
  const std::vector<int> thanks = rows_with(yellow, cy + 260, cy + 350);
  ASSERT_FALSE(thanks.empty()) << "no thanks line";
  const std::vector<int> rings = rows_with(cyan, cy + 260, cy + 386);
  ASSERT_FALSE(rings.empty()) << "no contact buttons";
  EXPECT_GE(rings.front() - thanks.back(), 6)
      << "thanks line down to " << thanks.back() - cy << ", buttons from " << rings.front() - cy;
  // The frame's edge line runs 10 pixels up from its bottom, with a glow a few pixels wide.
  EXPECT_LE(rings.back() - cy, 380) << "buttons down to " << rings.back() - cy;
}

TEST(menu_outside, RegeneratingSurfacesOutsideTheMenuDoesNothing) {
  test::test_game game;
  reset_globals(game.w());
  scene s;
  s.name = "playground";
  game.w().add_scene(s);
  game.w().start_scene("playground");
  EXPECT_EQ(regenerate_menu_surfaces(game.w()), -1);
  EXPECT_EQ(menu_which(game.w()), -1);
}

TEST(robot_parts, PartsWrapThroughTheirFramesAndHeadsMeetTheirShoulders) {
  const struct {
    int n, frames, value;
  } parts[] = {{0, 5, 0},
               {5, 5, 5},
               {6, 5, 1},
               {12, 5, 2},
               {6, 7, 6},
               {6, 4, 2},
               {std::numeric_limits<int>::max(), 5, 2}};
  for (const auto& k : parts) EXPECT_EQ(robot_part_value(k.n, k.frames), k.value) << k.n;
  const double offsets[] = {0, 0, 22, 14, 10, 0, -2, 18, 0};
  for (int b = 0; b < 9; ++b) EXPECT_EQ(robot_head_offset(b), offsets[b]) << b;
}

}  // namespace
}  // namespace vm::game
