// The pause panel, the coin shop with its two dialogs and the achievements list in real
// pixels, as a player sees them. VM_SCREENS_DIR, when set, keeps a copy of every picture.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "board/controller.h"
#include "content/globals.h"
#include "game/setup.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "menus/menu_controller.h"
#include "platform/app.h"
#include "play/game_pause.h"
#include "progress/achievement_list.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "progress/mb_shop.h"
#include "progress/shop.h"
#include "ui/confirm.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

using test::rgb;

class screens_test : public ::testing::Test {
 protected:
  test::test_game game{test::pixels::real};
  temp_folder out;
  test::screen_pixels shot;

  world& w() { return game.w(); }
  template <class F>
  bool run_until(F done, int limit) {
    return game.run_until(done, limit);
  }
  void tap_world(double x, double y) { game.tap_world(x, y); }
  void tap_entity(entity_id id) { ASSERT_TRUE(game.tap_entity(id)) << "no entity " << id; }

  // Saves this frame as `name`, keeps a copy where asked, and loads it for the checks.
  void take(const std::string& name) {
    const std::string path = out.file(name);
    ASSERT_TRUE(game.screenshot(path));
    EXPECT_EQ(test::keep_copy(path, "VM_SCREENS_DIR"), "");
    ASSERT_TRUE(shot.load(path)) << IMG_GetError();
    ASSERT_EQ(shot.width(), 1366);
    ASSERT_EQ(shot.height(), 768);
  }
  rgb at(int x, int y) const { return shot.at(x, y); }
  template <class P>
  int count(int x1, int y1, int x2, int y2, P pred) const {
    return shot.count(x1, y1, x2, y2, pred);
  }
  static bool cyan(rgb p) { return p.g > 170 && p.b > 170 && p.r < 190; }
  static bool yellow(rgb p) { return p.r > 200 && p.g > 200 && p.b < 120; }
  // The strike-out and the no button's cross: a warm red, lighter or darker.
  static bool red(rgb p) { return p.r > 200 && p.r - p.g > 40 && p.r - p.b > 60; }
  // The lock's blue-grey.
  static bool steel(rgb p) { return p.r > 110 && p.g >= p.r && p.b >= p.g && p.b - p.r < 60; }
  static bool bright(rgb p) { return p.r + p.g + p.b > 400; }
  static bool dark(rgb p) { return p.r + p.g + p.b < 120; }
};

TEST_F(screens_test, the_pause_panel_and_the_shop_over_the_board) {
  app_options opts;
  opts.level = 15;
  setup_game(w(), opts);
  ASSERT_TRUE(run_until([&] { return controller_active(w()); }, 400));
  glob(game.w()).inventory.set("vm_time", 1);
  glob(game.w()).inventory.set("vm_nitro", 2);
  game.run(30);
  game.key(8);
  ASSERT_TRUE(run_until(
      [&] {
        const game_pause* p = w().first<game_pause>(true);
        return p && p->y == p->y_obj;
      },
      60));
  game.run(2);
  take("pause_panel.png");
  // The title, the three rows with their counts (nitro struck out: the meter is empty), the
  // shop button and the deploy bar's invitation.
  EXPECT_GT(count(600, 115, 770, 160, cyan), 400) << "the title";
  EXPECT_GT(count(440, 390, 530, 480, red), 60) << "the nitro row is struck out";
  EXPECT_LT(count(290, 390, 380, 480, red), 10) << "the time row is not";
  EXPECT_GT(count(340, 535, 660, 580, bright), 800) << "the bar's title";
  EXPECT_GT(count(1010, 410, 1060, 460, yellow), 15) << "the shop button's coin";

  const mb_shop* shop_button = w().first<mb_shop>(true);
  ASSERT_NE(shop_button, nullptr);
  tap_entity(shop_button->id());
  ASSERT_TRUE(run_until(
      [&] {
        const shop_selector* s = w().first<shop_selector>(true);
        return s && s->at_target();
      },
      120));
  game.run(2);
  take("shop_in_play.png");
  // The shop stands in front of the panel: the panel's title no longer shows.
  EXPECT_LT(count(600, 115, 770, 160, cyan), 40) << "the panel's title shows through";
  EXPECT_GT(count(580, 50, 790, 100, cyan), 400) << "the shop's title";
  EXPECT_GT(count(870, 185, 945, 230, yellow), 150) << "a price";
  EXPECT_GT(count(870, 320, 945, 365, yellow), 150) << "a price";
}

TEST_F(screens_test, the_shop_its_dialogs_and_the_achievements_list) {
  setup_game(w());
  ASSERT_TRUE(run_until([&] { return w().scene_name() == "menu" && menu_at_rest(w()); }, 400));
  game.run(30);
  glob(game.w()).coins = 320;
  game.tap(210, 698);
  ASSERT_TRUE(run_until([&] { return menu_at_rest(w()) && menu_which(w()) == 1; }, 200));
  game.run(5);
  take("shop.png");
  EXPECT_GT(count(580, 125, 790, 180, cyan), 400) << "the title";
  EXPECT_GT(count(870, 265, 945, 310, yellow), 150) << "a price";
  EXPECT_GT(count(670, 665, 745, 710, yellow), 150) << "the purse";
  EXPECT_GT(count(280, 240, 460, 275, bright), 400) << "a good's name";

  const shop_selector* shop = w().first<shop_selector>(true);
  ASSERT_NE(shop, nullptr);
  const scroll* goods_view = w().get<scroll>(shop->my_scroll);
  ASSERT_NE(goods_view, nullptr);
  tap_world(goods_view->x + goods_view->width / 2, goods_view->y + 59 + 135);
  const shop_confirm* question = w().first<shop_confirm>(true);
  ASSERT_NE(question, nullptr);
  game.run(20);
  take("shop_confirm.png");
  // The dialog's question in front of the dimmed goods, its yes and no.
  EXPECT_GT(count(420, 310, 950, 400, bright), 3000) << "the question";
  EXPECT_LT(count(870, 265, 945, 310, yellow), 20) << "the prices behind are dimmed";
  EXPECT_GT(count(395, 490, 450, 540, [](rgb p) { return p.g > 150 && p.r < 120; }), 60) << "yes";
  EXPECT_GT(count(915, 490, 970, 540, red), 60) << "no";
  tap_entity(question->but_no);
  game.run(5);

  glob(game.w()).coins = 20;
  tap_world(goods_view->x + goods_view->width / 2, goods_view->y + 59);
  ASSERT_TRUE(w().exists<shop_notenough>(true));
  game.run(20);
  take("shop_notenough.png");
  EXPECT_GT(count(500, 205, 870, 250, yellow), 1000) << "the title";
  EXPECT_GT(count(415, 330, 955, 400, bright), 3000) << "the explanation";
  EXPECT_GT(count(1040, 550, 1095, 605, cyan), 100) << "the accept button";
  const shop_notenough* short_of_coins = w().first<shop_notenough>(true);
  tap_entity(short_of_coins->my_accept);
  game.run(2);
  ASSERT_FALSE(w().exists<shop_notenough>(true));

  game.key(8);
  ASSERT_TRUE(run_until([&] { return menu_at_rest(w()) && menu_which(w()) == 0; }, 200));
  const int levels[achievement_count] = {1, 3, 0, 2, 0, 1, 3, 0, 1, 0, 1, 1, 0, 0, 1, 2};
  for (int n = 1; n <= achievement_count; ++n)
    glob(game.w()).player_scope.set(achievement_key(n), levels[n - 1]);
  game.tap(350, 698);
  ASSERT_TRUE(run_until([&] { return menu_at_rest(w()) && menu_which(w()) == 1; }, 200));
  game.run(5);
  take("achievements.png");
  EXPECT_GT(count(470, 130, 895, 175, cyan), 1000) << "the title with its percentage";
  // Entry 2 is complete and shows its own picture, entry 3 the grey lock.
  EXPECT_GT(count(960, 385, 1025, 450, [](rgb p) { return p.r > 180 && p.g > 120 && p.b < 90; }),
            30)
      << "the hourglass";
  EXPECT_LT(count(960, 520, 1025, 585, [](rgb p) { return p.r > 180 && p.b < 90; }), 5)
      << "the lock has no colour";
  EXPECT_GT(count(975, 530, 1010, 575, steel), 30) << "the lock";
  EXPECT_LT(count(960, 385, 1025, 450, steel), 5) << "no lock on a complete one";

  // Three entries down: entry 4 at level 2 of 3 with two cyan pips of three.
  achievement_list* list = w().first<achievement_list>(true);
  ASSERT_NE(list, nullptr);
  scroll* entries = w().get<scroll>(list->my_scroll);
  ASSERT_NE(entries, nullptr);
  entries->y_offset = 3 * 135;
  game.run(2);
  take("achievements_scrolled.png");
  const double top = entries->y + 59;  // the centre line of the first entry shown
  const int bx = 991, cy = int(top);
  EXPECT_TRUE(cyan(at(bx, cy - 20))) << "top pip " << at(bx, cy - 20);
  EXPECT_TRUE(cyan(at(bx - 20, cy + 20))) << "lower-left pip " << at(bx - 20, cy + 20);
  EXPECT_TRUE(dark(at(bx + 20, cy + 20))) << "lower-right pip " << at(bx + 20, cy + 20);
  EXPECT_TRUE(bright(at(bx + 20 + 14, cy + 20))) << "its white rim " << at(bx + 34, cy + 20);
}

}  // namespace
}  // namespace vm::game
