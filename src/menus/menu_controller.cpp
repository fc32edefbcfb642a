// The camera speeds up by 4 a frame from where a glide starts it, so every trip on the grid takes
// the same few frames; arrivals tidy up the screens left behind.
#include "menus/menu_controller.h"

#include <algorithm>
#include <cmath>

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/sound.h"
#include "menus/credits.h"
#include "menus/lvl_selector.h"
#include "menus/menu_decor.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_settings.h"
#include "menus/pck_selector.h"
#include "menus/rbt_selector.h"
#include "menus/title_screen.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "progress/achievement_list.h"
#include "progress/mb_shop.h"
#include "ui/frame.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// Pixels a frame gained in each frame. A glide starting at speed 1 moves 5, 9, 13 and so on, so a
// row of 768 takes 19 frames.
constexpr double glide_accel = 4;
constexpr double glide_cap = 300;

// Suspends what lies outside the view, keeping the controller, the sparks (they follow the
// camera) and whatever lives across scenes (uploads, the screenshot key, popups) running.
void suspend_outside_view(world& w, const menu_controller& c) {
  // The region goes first because it may catch the controller, sparks or persistent entities; the
  // resumes then wake them again. Passing true to each() makes it visit suspended entities too.
  const view& v = w.current_view();
  w.suspend_region({v.x, v.y, v.w, v.h}, false);
  w.resume(c.id());
  for (menu_bright* s : w.each<menu_bright>(true)) w.resume(s->id());
  for (entity* e : w.each<entity>(true))
    if (e->persistent) w.resume(e->id());
}

}  // namespace

// The lookup includes suspended entities, so the controller is found even while it sleeps. Callers
// outside the menu scene must handle null.
menu_controller* the_menu(const world& w) {
  if (w.scenes().empty() || w.scene_name() != "menu") return nullptr;
  return w.first<menu_controller>(true);
}

double menu_width(world& w) { return w.current().width; }

// With the view's top at 1536 in column 1 this gives 1 + 10 x 2 = 21. Because a moving camera
// yields -1, code that compares with a screen number does nothing during a glide.
int menu_which(world& w) {
  const menu_controller* c = the_menu(w);
  if (!c) return -1;
  if (c->x_speed != 0 || c->y_speed != 0) return -1;
  const view& v = w.current_view();
  return int(std::floor(v.x / menu_width(w)) + 10 * std::floor(v.y / menu_row_height));
}

// Only flags and offsets change here. The drawing waits for the selectors' own draw, as
// pck_selector::draw does when it finds ps_empty_surf set, and by then the scroll offsets are
// already 0.
double regenerate_menu_surfaces(world& w) {
  menu_controller* c = the_menu(w);
  if (!c) return -1;
  c->ps_empty_surf = 1;
  c->rs_empty_surf = 1;
  c->ls_empty_surf = 1;
  for (scroll* s : w.each<scroll>(true)) {
    s->x_offset = 0;
    s->y_offset = 0;
  }
  return 0;
}

bool menu_at_rest(world& w) {
  const menu_controller* c = the_menu(w);
  return c && c->x_speed == 0 && c->y_speed == 0;
}

void menu_resume(world& w, double x, double y, double h) {
  w.resume_region({x, y, menu_width(w), h});
}

// y_target must lie below the view's top: a downward glide ends in the first frame in which the
// view is at or past its target, so a higher one would make the camera jump.
bool menu_glide_down(world& w, double y_target) {
  menu_controller* c = the_menu(w);
  if (!c) return false;
  const bool same = c->x_speed == 0 && c->y_speed > 0 && c->y_obj == y_target;
  if (!menu_at_rest(w) && !same) return false;
  // The sign picks the branch in glide(); the size is just the starting speed. Setting 1 again is
  // what makes a repeated request start over from slow.
  c->y_speed = 1;
  c->y_obj = y_target;
  menu_resume(w, 0, y_target);
  return true;
}

bool menu_glide_right(world& w) {
  menu_controller* c = the_menu(w);
  if (!c) return false;
  const bool same = c->y_speed == 0 && c->x_speed > 0 && c->x_obj == menu_width(w);
  if (!menu_at_rest(w) && !same) return false;
  c->x_speed = 1;
  c->x_obj = menu_width(w);
  // Wakes column 1 over rows 0 to 3 in one strip, so it serves whichever row the camera is
  // leaving.
  menu_resume(w, menu_width(w), 0, curtain_row_top);
  return true;
}

void menu_back(world& w) {
  menu_controller* c = the_menu(w);
  if (!c) return;
  // A gliding camera gives -1 and lands in the default, so a second back request cannot redirect a
  // trip under way. Screens 0 and 40 have no way back either.
  switch (menu_which(w)) {
    case 1:
    case 11:
    case 21:
    case 31:
      c->x_speed = -1;
      c->x_obj = 0;
      break;
    case 10:
      c->y_speed = -1;
      c->y_obj = 0;
      break;
    case 20:
      c->y_speed = -1;
      c->y_obj = menu_row_height;
      break;
    case 30:
      c->y_speed = -1;
      c->y_obj = 2 * menu_row_height;
      break;
    default:
      return;
  }
  // A leftward trip leaves y_obj alone. It still holds the row of the last vertical glide, so
  // column 0 of that row is woken.
  menu_resume(w, 0, c->y_obj);
}

void remove_side_screens(world& w) {
  for (menu_settings* s : w.each<menu_settings>(true)) s->destroy();
  for (credits* s : w.each<credits>(true)) s->destroy();
  for (blocking_panel* s : w.each<blocking_panel>(true)) s->destroy();
  for (achievement_list* s : w.each<achievement_list>(true)) s->destroy();
}

void menu_controller::create() {
  world& wd = w();
  depth = depth_menu_controller;
  x_speed = y_speed = x_obj = y_obj = 0;
  exit_game = 0;
  exit_wait = 3;
  ps_empty_surf = rs_empty_surf = ls_empty_surf = 1;
  wd.svc().sound->stop_all();
  wd.g().flush_textures();
  play_mus(w(), "music_menu");
  wd.g().set_font(font_role::menu);

  create_menu_gears(wd);

  const double W = menu_width(wd);
  const double half = std::floor(W / 2);
  wd.create<tap_to_start>(half, 500);
  wd.create<mb_exit_game>(70, 70);
  wd.create<mb_settings>(70, 698);
  wd.create<mb_shop>(210, 698);
  wd.create<mb_achievements>(350, 698);
  wd.create<maker_logo>(W - 164, 690);

  // Column 0 starts at row 1 because draw() puts the large logo on row 0; column 1 gets a small
  // one on all four rows.
  for (int row = 1; row <= 3; ++row) wd.create<mini_logo>(126, 100 + menu_row_height * row);
  for (int row = 0; row <= 3; ++row) wd.create<mini_logo>(W + 126, 100 + menu_row_height * row);

  globals& g = glob(w());
  const int opening = int(g.initial_menu);
  view& v = wd.current_view();
  v.x = 0;
  v.y = 0;
  // Returning from play builds the wanted selector and those above it, so that going back finds
  // them. Opening 3 creates all three, each 200 below the top of its row, and sets y_obj to 2304.
  if (opening >= 1 && opening <= 3) {
    if (opening == 3) wd.create<lvl_selector>(half - 450, 2504);
    if (opening >= 2) wd.create<rbt_selector>(half - 450, 1736);
    create_pck_selector(wd, half - 450, 968);
    y_obj = menu_row_height * opening;
    // The view starts on the closed curtain and glides up. From -100 the first frame moves 104
    // pixels, and row 1, 2304 pixels away, is reached in 17 frames.
    v.y = curtain_row_top;
    y_speed = -100;
  } else {
    // No glide runs here, so arrive() will not do the suspending.
    suspend_outside_view(wd, *this);
  }
  g.initial_menu = 0;
}

// Each frame speeds up, moves, then clamps to the target before arriving. The exact clamp matters
// because menu_which() floors: a view resting at 767 would count as row 0. Vertical motion wins
// over horizontal, so the camera does not move diagonally.
void menu_controller::glide() {
  view& v = w().current_view();
  if (x_speed < 0 && y_speed == 0) {
    x_speed = std::max(x_speed - glide_accel, -glide_cap);
    v.x += x_speed;
    if (v.x <= x_obj) {
      v.x = x_obj;
      arrive(false, true);
    }
  } else if (x_speed > 0 && y_speed == 0) {
    x_speed = std::min(x_speed + glide_accel, glide_cap);
    v.x += x_speed;
    if (v.x >= x_obj) {
      v.x = x_obj;
      arrive(false, false);
    }
  } else if (y_speed < 0) {
    x_speed = 0;
    y_speed = std::max(y_speed - glide_accel, -glide_cap);
    v.y += y_speed;
    if (v.y <= y_obj) {
      v.y = y_obj;
      arrive(true, false);
    }
  } else if (y_speed > 0) {
    x_speed = 0;
    y_speed = std::min(y_speed + glide_accel, glide_cap);
    v.y += y_speed;
    if (v.y >= y_obj) {
      v.y = y_obj;
      arrive(false, false);
    }
  }
}

void menu_controller::arrive(bool upward, bool leftward) {
  world& wd = w();
  // Both speeds must be 0 before menu_which() is asked, or it would answer -1 and no cleanup would
  // match.
  x_speed = 0;
  y_speed = 0;
  const int screen = menu_which(wd);
  // Going up removes the selector one row below the arrival, such as the robot selector on
  // reaching screen 10. Going down keeps the upper ones for the way back.
  if (upward) {
    if (screen == 0)
      for (pck_selector* s : wd.each<pck_selector>(true)) s->destroy();
    if (screen == 10)
      for (rbt_selector* s : wd.each<rbt_selector>(true)) s->destroy();
    if (screen == 20)
      for (lvl_selector* s : wd.each<lvl_selector>(true)) s->destroy();
  }
  if (leftward) remove_side_screens(wd);
  // Leaves the closed curtain in view for a sixth of frame_rate before timer() changes the scene.
  if (screen == 40) timers[1] = frame_rate / 6;
  for (menu_lowerpannel* p : wd.each<menu_lowerpannel>(true)) p->empty_surf = 1;
  suspend_outside_view(wd, *this);
}

void menu_controller::step() {
  glide();
  if (w().deco_random().irandom(20) == 0) w().create<menu_bright>(0, 0);
  if (truthy(exit_game) && !w().app_paused()) {
    // Counting from 3, the value reaches -1 on the fourth unpaused frame, the one value the test
    // below accepts.
    exit_wait -= 1;
    // Once only: the platform has been asked to end already and is given these frames to do it.
    if (exit_wait < 0 && exit_wait > -2) w().svc().sys->end_game();
  }
}

void menu_controller::timer(int n) {
  if (n != 1) return;
  timers[1] = -1;
  w().goto_scene("playground");
}

void menu_controller::draw(gfx& g) {
  const auto& reg = art_registry::get();
  const double half = std::floor(menu_width(w()) / 2);
  g.sprite(reg.picture(art::menu_logo), 0, half, 200);
  // The centre of row 4, 3456, halfway between 3072 and 3840.
  const double middle = 4.5 * menu_row_height;
  g.sprite(reg.picture("curtain_left"), 0, half, middle);
  g.sprite(reg.picture("curtain_right"), 0, half, middle);
}

}  // namespace vm::game
