// A player's first sitting, from a clean save folder, played only through taps and keys on
// what the screen shows: wins pay for a nitro bought in the title screen's shop, the nitro is
// loaded and deployed from the pause panel, the level is left through the exit confirmation,
// and the achievements list shows what was granted on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/controller.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "board/rotate_but.h"
#include "board/switch_element.h"
#include "content/globals.h"
#include "harness/title_fixture.h"
#include "menus/lvl_selector.h"
#include "menus/menu_controller.h"
#include "menus/pck_selector.h"
#include "menus/rbt_selector.h"
#include "platform/files.h"
#include "platform/input.h"
#include "play/game_gui.h"
#include "play/game_mess.h"
#include "play/game_pause.h"
#include "progress/achievement_list.h"
#include "progress/achievements.h"
#include "progress/inventory.h"
#include "progress/shop.h"
#include "progress/store.h"
#include "ui/confirm.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// One run of turns as the level checker prints it: the mirror in a cell, its direction
// (+1 counter-clockwise, the left rotate button) and how many positions.
struct turn_run {
  int column = 0;
  int row = 0;
  int steps = 0;
  int count = 1;
};

// "(2,8) -1 x5, (6,4) +1" -> its runs.
std::vector<turn_run> parse_runs(const std::string& text) {
  std::vector<turn_run> out;
  std::size_t at = 0;
  while ((at = text.find('(', at)) != std::string::npos) {
    turn_run r;
    int used = 0;
    if (std::sscanf(text.c_str() + at, "(%d,%d) %d%n", &r.column, &r.row, &r.steps, &used) < 3)
      break;
    at += std::size_t(used);
    if (text.compare(at, 2, " x") == 0) std::sscanf(text.c_str() + at, " x%d", &r.count);
    out.push_back(r);
  }
  return out;
}

// The shipped levels of the second pack with the checker's solutions that break every switch.
struct level_plan {
  int pack;   // from 0
  int robot;  // from 0
  int level;  // in the robot, from 0
  int global;
  const char* runs;
};
const level_plan second_pack[] = {
    {2, 0, 0, 15, "(2,8) -1 x5, (6,4) +1 x4, (6,8) +1 x7, (6,4) +1 x4"},
    {2, 0, 1, 16, "(10,0) -1 x5, (3,6) -1 x9, (3,6) +1 x3, (13,3) -1, (3,6) +1, (13,3) -1 x12"},
    {2, 0, 2, 17, "(2,0) +1 x3, (2,5) -1 x7, (9,3) +1 x8"},
    {2, 1, 0, 18, "(2,4) +1 x9, (5,1) +1 x5, (11,1) -1 x10"},
    {2, 1, 1, 19, "(5,2) +1 x9, (5,2) -1 x4, (5,2) +1 x2, (8,5) -1 x5"},
    {2, 1, 2, 20, "(3,4) +1 x10, (3,7) -1 x5, (3,4) -1 x8, (11,4) +1 x2, (11,4) -1 x4"},
    {2, 2, 0, 21,
     "(7,6) +1 x3, (12,6) -1 x2, (12,6) +1 x4, (12,2) -1, (12,2) +1 x4, (7,2) +1, (7,2) -1 x4"},
    {2, 2, 1, 22, "(11,4) -1 x4, (4,4) +1, (11,4) -1 x5, (11,4) +1 x4, (4,4) +1 x12"},
    {2, 2, 2, 23, "(3,8) +1 x6, (3,4) +1, (3,4) -1 x4, (8,4) -1 x2, (8,4) +1 x4, (8,1) -1 x5"},
};

class first_sitting_test : public test::title_screen_test {
 protected:
  void tap_world(double x, double y) { game.tap_world(x, y); }
  void tap_entity(entity_id id) { ASSERT_TRUE(game.tap_entity(id)) << "no entity " << id; }
  template <class F>
  bool run_until(F done, int limit) {
    return game.run_until(done, limit);
  }
  bool menu_settled() { return w().scene_name() == "menu" && menu_which(w()) >= 0; }

  // From wherever the menu stands, the way a player goes to a level and starts it.
  void start_level(const level_plan& p) {
    for (int step = 0; step < 12 && w().scene_name() == "menu"; ++step) {
      ASSERT_TRUE(run_until([&] { return menu_settled(); }, 400)) << "the menu never came to rest";
      game.run(2);
      const globals& g = glob(game.w());
      const int screen = menu_which(w());
      if (screen == 0) {
        game.tap(683, 500);  // tap to start
      } else if (screen == 10) {
        const pck_selector* sel = w().first<pck_selector>(true);
        ASSERT_NE(sel, nullptr);
        const scroll* s = w().get<scroll>(sel->my_scroll);
        ASSERT_NE(s, nullptr);
        tap_world(s->x - s->x_offset + 250 * p.pack + 115, s->y + 156);
      } else if (screen == 20 && g.pack_selected == p.pack + 1) {
        const rbt_selector* sel = w().first<rbt_selector>(true);
        ASSERT_NE(sel, nullptr);
        const scroll* s = w().get<scroll>(sel->my_scroll);
        ASSERT_NE(s, nullptr);
        tap_world(s->x + robot_cell_w * (p.robot % 3) + 135,
                  s->y - s->y_offset + robot_cell_h * (p.robot / 3) + 112);
      } else if (screen == 30 && g.pack_selected == p.pack + 1 && g.robot_selected == p.robot + 1) {
        const lvl_selector* sel = w().first<lvl_selector>(true);
        ASSERT_NE(sel, nullptr);
        tap_world(sel->x + 305 + 145 * (p.level % 4) + 65, sel->y + 50 + 150 * (p.level / 4) + 66);
      } else {
        game.key(key_back);  // another pack or robot: one screen up
      }
      game.run(2);
    }
    ASSERT_TRUE(run_until([&] { return w().scene_name() == "playground"; }, 400));
    EXPECT_EQ(glob(game.w()).level_selected, p.global);
    ASSERT_TRUE(run_until([&] { return controller_active(w()); }, 600)) << "play never began";
  }

  mirror* mirror_at(int column, int row) {
    for (mirror* m : w().each<mirror>(true))
      if (m->column() == column && m->row() == row) return m;
    return nullptr;
  }
  double switch_strengths() {
    double sum = 0;
    for (const switch_* s : w().each<switch_>(true)) sum += s->byte[3] + (s->exploding ? 1000 : 0);
    return sum;
  }
  bool contact() {
    const ray* r = w().first<ray>(true);
    return r && r->contact;
  }

  // The mirrors' cells and positions and what the beam does, for a failure's message.
  std::string board_state() {
    std::string out;
    for (const mirror* m : w().each<mirror>(true))
      out += "(" + std::to_string(m->column()) + "," + std::to_string(m->row()) +
             ")=" + std::to_string(int(m->position)) + " ";
    return out + "switches " + std::to_string(int(glob(game.w()).switchs)) +
           (contact() ? ", contact" : ", no contact");
  }

  // The beam may be wearing a switch down: waits until no strength has changed for a while.
  void wait_for_switches() {
    double last = switch_strengths();
    int calm = 0;
    for (int i = 0; i < 400 && calm < 8 && !contact(); ++i) {
      game.run();
      const double now = switch_strengths();
      calm = now == last ? calm + 1 : 0;
      last = now;
    }
  }

  // Selects the mirror with a tap, then turns it a position at a time on a rotate button,
  // letting the beam finish with any switch it wears down on the way, as the checker does.
  void play_run(const turn_run& t) {
    mirror* m = mirror_at(t.column, t.row);
    ASSERT_NE(m, nullptr) << "no mirror at (" << t.column << "," << t.row << ")";
    const entity_id id = m->id();
    game.tap(m->x, m->y);
    ASSERT_EQ(glob(game.w()).selected, id);
    rotate_but* button = nullptr;
    for (rotate_but* b : w().each<rotate_but>(true))
      if (b->direction() == t.steps) button = b;
    ASSERT_NE(button, nullptr);
    for (int k = 0; k < t.count && !contact(); ++k) {
      const double target =
          wrap_position(w().get<mirror>(id)->position + t.steps, mirror_positions);
      game.press(button->x, button->y);
      const bool turned =
          run_until([&] { return contact() || w().get<mirror>(id)->position == target; }, 12);
      game.release(button->x, button->y);
      game.run();
      ASSERT_TRUE(turned) << "the mirror at (" << t.column << "," << t.row << ") did not turn";
      wait_for_switches();
    }
  }

  // Plays a level through to its won result and presses OK; returns the coins it paid.
  double win(const level_plan& p) {
    start_level(p);
    if (HasFatalFailure()) return 0;
    const double before = glob(game.w()).coins;
    for (const turn_run& t : parse_runs(p.runs)) {
      if (contact()) break;
      play_run(t);
      if (HasFatalFailure()) return 0;
    }
    const game_mess* mess = nullptr;
    const bool shown = run_until(
        [&] {
          mess = w().first<game_mess>(true);
          return mess && mess->won && w().find(mess->but_yes) && mess->x == mess->x_obj;
        },
        900);
    EXPECT_TRUE(shown) << "level " << p.global << " was not won: " << board_state();
    if (!shown) return 0;
    EXPECT_EQ(glob(game.w()).switchs, 0) << "level " << p.global << " kept switches";
    tap_entity(mess->but_yes);
    EXPECT_TRUE(run_until([&] { return menu_settled(); }, 600)) << "no way back to the menu";
    return glob(game.w()).coins - before;
  }

  void back_to_title() {
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(run_until([&] { return menu_settled(); }, 400));
      if (menu_which(w()) == 0) return;
      game.key(key_back);
      game.run(2);
    }
    FAIL() << "the title screen was not reached";
  }
  // Opens a side screen from a title-screen button and waits for the camera.
  void open_from_title(double x, double y) {
    game.tap(x, y);
    ASSERT_TRUE(run_until([&] { return menu_at_rest(w()) && menu_which(w()) == 1; }, 400));
    game.run();
  }
  kv_map saved_inventory() {
    auto saved = secure_load(inventory_path(game.w()));
    EXPECT_TRUE(saved.has_value()) << "the inventory file cannot be read";
    return saved ? *saved : kv_map{};
  }
};

TEST(first_sitting_plans, the_checker_lines_read_as_runs_of_turns) {
  const auto runs = parse_runs("(10,0) -1 x5, (3,6) +1, (13,3) -1 x12");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].column, 10);
  EXPECT_EQ(runs[0].steps, -1);
  EXPECT_EQ(runs[0].count, 5);
  EXPECT_EQ(runs[1].row, 6);
  EXPECT_EQ(runs[1].count, 1);
  EXPECT_EQ(runs[2].count, 12);
}

TEST_F(first_sitting_test, wins_pay_for_a_nitro_that_is_used_in_play_and_listed) {
  ASSERT_EQ(glob(game.w()).coins, 0);
  const kv_map fresh = saved_inventory();
  EXPECT_EQ(fresh.number("vm_nitro", -1), 0);

  // Earning: the whole second pack, every switch broken.
  double earned = 0;
  for (const level_plan& p : second_pack) {
    SCOPED_TRACE(p.global);
    const double paid = win(p);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(paid, 0) << "a first win pays";
    earned += paid;
  }
  RecordProperty("coins_earned", int(earned));
  EXPECT_EQ(glob(game.w()).coins, earned);
  ASSERT_GE(earned, 150) << "the pack did not pay for a nitro";
  EXPECT_EQ(saved_inventory().number("vm_coins", -1), earned);

  // Buying: the title screen's shop, the nitro, yes.
  back_to_title();
  ASSERT_FALSE(HasFatalFailure());
  open_from_title(210, 698);
  ASSERT_FALSE(HasFatalFailure());
  const shop_selector* shop = w().first<shop_selector>(true);
  ASSERT_NE(shop, nullptr);
  const scroll* goods_view = w().get<scroll>(shop->my_scroll);
  ASSERT_NE(goods_view, nullptr);
  tap_world(goods_view->x + goods_view->width / 2, goods_view->y + 59 + 135 * 1);
  const shop_confirm* question = w().first<shop_confirm>(true);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->item, "vm_nitro");
  game.run();
  tap_entity(question->but_yes);
  game.run();
  EXPECT_FALSE(w().exists<shop_confirm>(true));
  EXPECT_EQ(glob(game.w()).coins, earned - 150);
  kv_map bought = saved_inventory();
  EXPECT_EQ(bought.number("vm_nitro", -1), 1);
  EXPECT_EQ(bought.number("vm_coins", -1), earned - 150);
  EXPECT_EQ(bought.number("vm_time", -1), 0);
  EXPECT_EQ(bought.number("vm_nanobots", -1), 0);

  // Playing: the first level of the pack again. Its first mirror turned square to the beam
  // sends it back into the emitter, and the overload meter rises; then the nitro is loaded
  // and deployed from the pause panel, and drains the meter under it.
  game.key(key_back);
  back_to_title();
  ASSERT_FALSE(HasFatalFailure());
  start_level(second_pack[0]);
  ASSERT_FALSE(HasFatalFailure());
  play_run({2, 8, +1, 1});
  ASSERT_FALSE(HasFatalFailure());
  const ray* beam = w().first<ray>(true);
  ASSERT_NE(beam, nullptr);
  ASSERT_TRUE(run_until([&] { return beam->load_level >= 40; }, 120)) << "no overload";
  const entity* pause = w().first<gb_pause>(true);
  ASSERT_NE(pause, nullptr);
  game.tap(pause->x, pause->y);
  const game_pause* panel = nullptr;
  ASSERT_TRUE(run_until(
      [&] { return (panel = w().first<game_pause>(true)) && panel->y == panel->y_obj; }, 60));
  EXPECT_FALSE(controller_active(w()));
  const gp_powerup* nitro_row = nullptr;
  for (const gp_powerup* b : w().each<gp_powerup>(true))
    if (b->my_number == 1) nitro_row = b;
  ASSERT_NE(nitro_row, nullptr);
  EXPECT_EQ(nitro_row->qty_str, "X1");
  game.tap(nitro_row->x, nitro_row->y);
  const gp_deployer* bar = w().first<gp_deployer>(true);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->power_up, "vm_nitro");
  game.tap(bar->x, bar->y);
  EXPECT_EQ(bar->power_up, "");
  EXPECT_EQ(the_game_gui(w())->power_up_nitro, 1);
  EXPECT_EQ(glob(game.w()).inventory.number("vm_nitro", -1), 0);
  EXPECT_EQ(saved_inventory().number("vm_nitro", -1), 0);
  EXPECT_EQ(get_scope(game.w(), achievement_key(12)), 1);
  const double load = beam->load_level;
  game.run(10);
  EXPECT_LT(beam->load_level, load) << "the nitro drains the meter under the panel";

  // Leaving: the exit button, then yes.
  const gp_exit* exit_button = w().first<gp_exit>(true);
  ASSERT_NE(exit_button, nullptr);
  game.tap(exit_button->x, exit_button->y);
  game.run();
  const confirm* leave = w().first<confirm>(true);
  ASSERT_NE(leave, nullptr);
  game.run();
  tap_entity(leave->but_yes);
  ASSERT_TRUE(run_until([&] { return menu_settled(); }, 600)) << "the level was not left";

  // The list: what was granted on the way, each entry at its stored level.
  back_to_title();
  ASSERT_FALSE(HasFatalFailure());
  open_from_title(350, 698);
  ASSERT_FALSE(HasFatalFailure());
  const achievement_list* list = w().first<achievement_list>(true);
  ASSERT_NE(list, nullptr);
  int granted = 0;
  for (const achievement* a : w().each<achievement>(true)) {
    SCOPED_TRACE(a->n);
    EXPECT_EQ(a->level, get_scope(game.w(), achievement_key(a->n)));
    granted += a->level > 0 ? 1 : 0;
    if (a->n == 12) {
      EXPECT_EQ(a->level, a->maxlevel) << "using a power-up completes it";
    }
  }
  EXPECT_EQ(w().count<achievement>(true), achievement_count);
  EXPECT_GE(granted, 2);

  // The inventory file holds what is left of the purchase.
  const kv_map last = saved_inventory();
  EXPECT_EQ(last.number("vm_coins", -1), earned - 150);
  EXPECT_EQ(last.number("vm_nitro", -1), 0);
}

}  // namespace
}  // namespace vm::game
