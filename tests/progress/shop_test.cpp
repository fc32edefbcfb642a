// The coin shop: opening it, choosing a good, the two dialogs, and what a purchase changes.
#include "progress/shop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "art/catalogue.h"
#include "content/globals.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "harness/title_fixture.h"
#include "menus/menu_controller.h"
#include "platform/files.h"
#include "platform/input.h"
#include "progress/inventory.h"
#include "progress/mb_shop.h"
#include "ui/overlays.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// The game booted to the title screen, with the shop opened from its button.
class shop_test : public test::title_screen_test {
 protected:
  shop_selector* shop() { return w().first<shop_selector>(true); }
  // Needs an open shop, since shop() is null otherwise and is not checked here.
  scroll* view_of_shop() { return w().get<scroll>(shop()->my_scroll); }

  void open_from_title() {
    game.tap(210, 698);
    // Waits for the pan to end, within 200 frames, because the taps that follow are worked out
    // from the resting view.
    for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
    game.run();
    ASSERT_NE(shop(), nullptr);
  }
  // Screen point of the k-th good (the view stands on the shop's column).
  point good_at(int k) {
    scroll* sc = view_of_shop();
    const view& v = w().current_view();
    // Goods are 135 apart, with the first tap point 59 below the top of the scroll; unscrolled,
    // good 1 is at 59 + 135 = 194. Subtracting the scroll offset follows the moved content, and
    // subtracting the view's corner turns world into screen coordinates.
    return {sc->x + sc->width / 2 - v.x, sc->y + 59 + 135.0 * k - sc->y_offset - v.y};
  }
  void tap_good(int k) {
    const point p = good_at(k);
    game.tap(p.x, p.y);
  }
  void tap_entity(entity_id id) { ASSERT_TRUE(game.tap_entity(id)) << "no entity " << id; }
  // A good that has no entry yet counts as 0.
  double count_of(const std::string& item) { return glob(game.w()).inventory.number(item, 0); }
};

TEST_F(shop_test, TheTitleButtonPansToTheShopWhichRestsBelowTheViewTop) {
  open_from_title();
  const view& v = w().current_view();
  EXPECT_EQ(v.x, menu_width(w()));
  // The view starts one menu width to the right, so 1.5 widths is the middle of the shop's column.
  EXPECT_EQ(shop()->x, std::nearbyint(1.5 * menu_width(w())) - 450);
  EXPECT_EQ(shop()->y, v.y + 175);
  EXPECT_TRUE(shop_open(w()));
  // Three goods of 135 in a window of 305.
  EXPECT_EQ(w().count<shp_item>(true), 3);
  // The goods take 3 * 135 = 405, and 405 - 305 leaves 100 to scroll.
  EXPECT_EQ(view_of_shop()->max_y_scroll, 100);
}

TEST_F(shop_test, TheShopButtonDoesNothingWhileTheCameraMoves) {
  // The glide is still under way after one frame, so open_shop must refuse.
  menu_glide_right(w());
  game.run();
  open_shop(w());
  EXPECT_EQ(shop(), nullptr);
}

TEST_F(shop_test, CoinsDecideBetweenTheConfirmationAndTheCoinsShortDialog) {
  // The price is 150, so 149 and 150 stand on either side of the limit.
  const struct {
    double coins;
    bool confirms;
  } cases[] = {{149, false}, {150, true}, {151, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    open_from_title();
    glob(game.w()).coins = c.coins;
    tap_good(1);
    EXPECT_EQ(w().exists<shop_confirm>(true), c.confirms);
    EXPECT_EQ(w().exists<shop_notenough>(true), !c.confirms);
    // Whichever dialog came up is destroyed directly, so that none is left over to satisfy the
    // next case's checks.
    for (shop_confirm* d : w().each<shop_confirm>(true)) d->destroy();
    for (shop_notenough* d : w().each<shop_notenough>(true)) d->destroy();
    game.run();
    menu_back(w());
    for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
    game.run();
    ASSERT_EQ(shop(), nullptr);
  }
}

TEST_F(shop_test, YesWith150CoinsLeavesAnEmptyPurseAndOneMoreGoodSaved) {
  open_from_title();
  glob(game.w()).coins = 150;
  // Row 1 of the catalogue is the good that tap_good(1) touches below.
  const good& nitro = goods()[1];
  const double before = count_of(nitro.item);
  tap_good(1);
  shop_confirm* d = w().first<shop_confirm>(true);
  ASSERT_NE(d, nullptr);
  game.run();
  EXPECT_NE(d->q_text.find("#"), std::string::npos);
  // The spaces on both sides keep a longer number such as 1500 from passing as the price.
  EXPECT_NE(d->q_text.find(" 150 "), std::string::npos);
  game.sound().log.clear();
  tap_entity(d->but_yes);
  EXPECT_FALSE(w().exists<shop_confirm>(true));
  EXPECT_EQ(glob(game.w()).coins, 0);
  EXPECT_EQ(count_of(nitro.item), before + 1);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_coins"), 0);
  // Loads the file again, because the checks above see only the copy in memory.
  const auto saved = secure_load(inventory_path(game.w()));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->number(nitro.item), before + 1);
  EXPECT_EQ(saved->number("vm_coins"), 0);
  // The controls held still under the question move again.
  EXPECT_FALSE(w().get<entity>(shop()->my_close)->suspended());
  EXPECT_FALSE(view_of_shop()->suspended());
}

TEST_F(shop_test, NoAndTheBackKeyChangeNothing) {
  for (const bool by_key : {false, true}) {
    SCOPED_TRACE(by_key);
    // Answering No leaves the shop open, so the second round goes on in the same one.
    if (!shop()) open_from_title();
    glob(game.w()).coins = 400;
    // Taken anew each round, so a purchase made by either way of refusing would show.
    const double before = count_of(goods()[0].item);
    tap_good(0);
    shop_confirm* d = w().first<shop_confirm>(true);
    ASSERT_NE(d, nullptr);
    game.run();
    if (by_key) {
      game.key(key_back);
      game.run(2);
    } else {
      tap_entity(d->but_no);
    }
    EXPECT_FALSE(w().exists<shop_confirm>(true));
    EXPECT_EQ(glob(game.w()).coins, 400);
    EXPECT_EQ(count_of(goods()[0].item), before);
    EXPECT_NE(shop(), nullptr);  // the back key answered the dialog, not the shop
  }
}

TEST_F(shop_test, ADialogSuspendsTheShopControlsAndTheGoodsTakeNoTaps) {
  open_from_title();
  glob(game.w()).coins = 10;
  tap_good(0);
  shop_notenough* d = w().first<shop_notenough>(true);
  ASSERT_NE(d, nullptr);
  scroll* sc = view_of_shop();
  // The close button, the scroll and the scroll's own control must all be held, or the shop could
  // be moved or left under the dialog.
  EXPECT_TRUE(w().get<entity>(shop()->my_close)->suspended());
  EXPECT_TRUE(sc->suspended());
  ASSERT_NE(w().get<entity>(sc->my_ctrl), nullptr);
  EXPECT_TRUE(w().get<entity>(sc->my_ctrl)->suspended());
  // A good peeking out beside the dialog opens no second one.
  tap_good(2);
  EXPECT_EQ(w().count<shop_notenough>(true), 1);
  // Accepting closes the dialog and must also wake what it had suspended.
  tap_entity(d->my_accept);
  EXPECT_FALSE(w().exists<shop_notenough>(true));
  EXPECT_FALSE(w().get<entity>(shop()->my_close)->suspended());
  EXPECT_FALSE(view_of_shop()->suspended());
  // The dialogs go with the shop.
  tap_good(0);
  ASSERT_TRUE(w().exists<shop_notenough>(true));
  // Destroys the shop with the dialog still open; after one frame neither the dialog nor its
  // accept button may remain.
  shop()->destroy();
  game.run();
  EXPECT_FALSE(w().exists<shop_notenough>(true));
  EXPECT_FALSE(w().exists<shop_ne_accept>(true));
}

TEST_F(shop_test, ADragOfThreeScrollsAndBuysNothingButTwoStillTaps) {
  open_from_title();
  glob(game.w()).coins = 1000;
  // A movement of 3 along either axis, or more, is a drag. The pair 2, 2 still taps: its length is
  // about 2.83, although the two parts add up to 4.
  const struct {
    double dx, dy;
    bool opens;
  } cases[] = {{0, 3, false}, {3, 0, false}, {0, -8, false}, {2, 2, true}};
  for (const auto& c : cases) {
    // Packs both offsets into one number for the failure message: 3, 300, -8 and 202 for the four
    // cases.
    SCOPED_TRACE(c.dx * 100 + c.dy);
    const point p = good_at(1);
    game.press(p.x, p.y);
    // A frame between press, move and release lets the game see the finger's path as separate
    // steps.
    game.run();
    game.move(p.x + c.dx, p.y + c.dy);
    game.run();
    game.release(p.x + c.dx, p.y + c.dy);
    game.run();
    EXPECT_EQ(w().exists<shop_confirm>(true), c.opens);
    // Dismisses the dialog through its own answer and gives it two frames to act; the coins
    // checked at the end show that -1 buys nothing.
    for (shop_confirm* d : w().each<shop_confirm>(true)) d->answer = -1;
    game.run(2);
  }
  EXPECT_EQ(glob(game.w()).coins, 1000);
}

TEST_F(shop_test, APressInTheWindowsBottomTenStartsNothing) {
  open_from_title();
  glob(game.w()).coins = 1000;
  scroll* sc = view_of_shop();
  const view& v = w().current_view();
  // The third good's top lies inside the window's last 10 pixels.
  const double y = sc->y + sc->height - 5 - v.y;
  game.tap(sc->x + sc->width / 2 - v.x, y);
  EXPECT_FALSE(w().exists<shop_confirm>(true));
}

TEST_F(shop_test, BuyingNeverTakesCoinsBelowZero) {
  // Gives the purchases a loaded inventory to count in, as the shop itself is not opened here.
  load_inventory(game.w());
  glob(game.w()).coins = 100;
  const double before = count_of("vm_time");
  EXPECT_FALSE(buy_good(w(), "vm_time", 150));
  EXPECT_EQ(glob(game.w()).coins, 100);
  EXPECT_EQ(count_of("vm_time"), before);
  glob(game.w()).coins = 150;
  EXPECT_TRUE(buy_good(w(), "vm_time", 150));
  // The purse is empty after the purchase above, so this one must fail and leave the count at one
  // more than before.
  EXPECT_FALSE(buy_good(w(), "vm_time", 150));
  EXPECT_EQ(glob(game.w()).coins, 0);
  EXPECT_EQ(count_of("vm_time"), before + 1);
}

TEST_F(shop_test, AFailedSaveKeepsTheGoodsForTheNextSave) {
  load_inventory(game.w());
  glob(game.w()).coins = 300;
  // A folder where the file should be makes every save fail.
  const std::string path = inventory_path(game.w());
  // The file has to go first, because a folder cannot be created under a name that a file holds.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path + "/blocked");
  game.clear_log();
  // The purchase succeeds although its save fails: the good and the lowered coins stay in memory.
  EXPECT_TRUE(buy_good(w(), "vm_nanobots", 150));
  EXPECT_TRUE(game.logged("Inventory saving result: 0"));
  EXPECT_EQ(count_of("vm_nanobots"), 1);
  EXPECT_EQ(glob(game.w()).coins, 150);
  // With the path free again, the next purchase saves the whole inventory. The file then holds
  // both goods, and the coins have gone from 300 through 150 to 0.
  std::filesystem::remove_all(path);
  EXPECT_TRUE(buy_good(w(), "vm_nanobots", 150));
  const auto saved = secure_load(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->number("vm_nanobots"), 2);
  EXPECT_EQ(saved->number("vm_coins"), 0);
}

// -- in play ----------------------------------------------------------------------------------

TEST(shop_in_play, SlidesUpToTheMiddleAndLeavesUpwardWithEverythingItOwns) {
  test::test_game game;
  world& w = game.w();
  reset_globals(w);
  art::register_all();
  // A bare scene under the playground's name is enough for the shop to open as it does in play,
  // without the title screen.
  scene sc;
  sc.name = "playground";
  w.add_scene(sc);
  w.start_scene("playground");
  open_shop(w);
  shop_selector* s = w.first<shop_selector>(true);
  ASSERT_NE(s, nullptr);
  const double H = w.current().height;
  EXPECT_EQ(s->y, H - 25);
  // The shop starts 25 above the room's lower edge and has H / 2 + 262 to climb.
  EXPECT_EQ(s->target_y, H / 2 - 287);
  // Opening it again while it is there must not add a second shop.
  open_shop(w);
  EXPECT_EQ(w.count<shop_selector>(true), 1);
  game.run();
  // The first frame moves it up by 60.
  EXPECT_EQ(s->y, H - 25 - 60);
  game.run(20);
  EXPECT_FALSE(s->suspended());
  EXPECT_EQ(s->y, s->target_y);
  // The ids are copied now because s must not be used once the shop is destroyed; looking up an id
  // then gives null.
  const entity_id close = s->my_close, scr = s->my_scroll, pager = s->my_pager;
  // The close button and the pager have to travel with the shop, at 25 above and 370 below its
  // position.
  EXPECT_EQ(w.get<entity>(close)->y, s->y - 25);
  EXPECT_EQ(w.get<entity>(pager)->y, s->y + 370);
  // Sets the close button's flag directly instead of tapping it, then allows 30 frames for the
  // shop to slide out and take its parts with it.
  w.get<mb_back_settings>(close)->activated = 1;
  game.run(30);
  EXPECT_FALSE(w.exists<shop_selector>(true));
  EXPECT_EQ(w.get<entity>(close), nullptr);
  EXPECT_EQ(w.get<entity>(scr), nullptr);
  EXPECT_EQ(w.get<entity>(pager), nullptr);
  EXPECT_EQ(w.count<shp_item>(true), 0);
}

}  // namespace
}  // namespace vm::game
