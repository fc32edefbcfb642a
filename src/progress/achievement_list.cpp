// The list reads every level once, when it opens; grants made while it is open show next time.
#include "progress/achievement_list.h"

#include <cmath>
#include <string>

#include "art/shop_art.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/settings.h"
#include "content/upcalls.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "progress/achievements.h"
#include "progress/shop.h"
#include "progress/store.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"
#include "ui/overlays.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// Opens and draws the scrolling list of achievements, and the title-screen button with its count
// of unseen grants. Opening clears that count and creates the list, which in turn creates its
// scroll, its close button and one entry per achievement. The entries are entities of their own,
// tied to the list by its id; they add to its sums and later draw themselves into its canvas. The
// list shows a window of that canvas, and on removal it takes its helpers and canvas with it.
constexpr double button_half = 65;

}  // namespace

void open_achievement_list(world& w) {
  globals& g = glob(w);
  g.unseen_achievements = 0;
  save_setting(w, "SETTINGS", "unseen_achievements", 0.0);
  // The glide comes before the check for an existing list, so a second call still moves the camera
  // but never makes a second list.
  if (const upcalls& up = upcalls_of(w); up.menu_glide_right) up.menu_glide_right(w);
  if (w.exists<achievement_list>(true)) return;
  // This centres the 900 wide panel on the screen one width to the right: at a width of 1280 it
  // starts at 1470 and its middle is at 1920.
  w.create<achievement_list>(round_even(1.5 * w.current().width) - 450, w.current_view().y + 200);
}

// -- the button ------------------------------------------------------------------------------

void mb_achievements::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_trophy);
}

void mb_achievements::press() {
  if (!confirm_open(w())) generic_button::press();
}

void mb_achievements::release() {
  world& wd = w();
  // The conditions are tested again here because a confirmation may have opened since the press;
  // button_release runs whether or not the list opens.
  if (truthy(pressed) && !confirm_open(wd) && !beneath_overlay(*this) && side_menu_at_rest(wd))
    open_achievement_list(wd);
  button_release();
}

void mb_achievements::draw(gfx& g) {
  generic_button::draw(g);
  const double unseen = glob(w()).unseen_achievements;
  if (unseen <= 0) return;
  g.circle(x + 40, y - 40, 20, false, c_red, c_red, 1);
  g.set_font(font_role::small_menu);
  g.set_colour(c_white);
  g.set_alpha(1);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.text(x + 40, y - 40, count_text(unseen, 999));
}

// -- the list --------------------------------------------------------------------------------

void achievement_list::create() {
  frame::create();
  width = 900;
  height = 575;
  y -= 25;
  title_col = c_cyan;
  title_vert_adj = -75;
  world& wd = w();
  scroll* sc = wd.create<scroll>(x + 25, y + 50);
  sc->width = 800;
  sc->height = 475;
  sc->ctrl = 1;
  sc->depth = depth_control;
  // The scroll range is the height of all rows less the visible window: 16 * 135 - 475 = 1685.
  sc->max_y_scroll = achievement_count * 135 - sc->height;
  my_scroll = sc->id();
  mb_back_settings* close = wd.create<mb_back_settings>(x + 835, y - 25);
  close->depth = depth_control;
  my_close = close->id();
  for (int k = 1; k <= achievement_count; ++k) {
    // Positions are centres: 59 is half an entry's height of 118, so the first one touches the top
    // of the scroll, and the 135 pitch leaves gaps of 17.
    achievement* a = wd.create<achievement>(sc->x + sc->width / 2, sc->y + (k - 1) * 135 + 59);
    // The number and list id are set only after creation, so an entry must wait for its first step
    // to read its texts and level.
    a->n = k;
    a->list = id();
  }
}

void achievement_list::draw(gfx& g) {
  world& wd = w();
  if (!title_done) {
    // The entries read their levels in their first frame, before the first draw.
    for (achievement* a : wd.each<achievement>(true))
      if (a->list == id() && !a->read) return;
    // Rounding down keeps 100 for a complete set: 23 of 24 levels give 95.
    const double perc = max_sum > 0 ? std::floor(100 * lvl_sum / max_sum) : 0;
    title = message(w(), 95) + " (" + percent_text(perc) + ")";
    title_done = true;
  }
  draw_panel(g);
  g.sprite(art_registry::get().picture("icon_achievements"), 0, x + 450 - 24, y - 100 - 30);
  scroll* sc = wd.get<scroll>(my_scroll);
  if (!sc) return;
  const bool fresh = !g.canvas_exists(surf);
  if (fresh) surf = g.canvas_create(1024, 1024);
  if (!g.canvas_exists(surf)) return;
  // While the menu is moving, the last rendering is shown again; a new canvas is filled at once,
  // since it holds no picture yet.
  if (fresh || side_menu_at_rest(wd)) {
    g.canvas_target(surf);
    g.canvas_clear(c_black, 0);
    for (achievement* a : wd.each<achievement>(true))
      if (a->list == id()) a->draw_into(g);
    g.canvas_reset();
  }
  g.canvas_draw_part(surf, 0, 0, 801, 475, sc->x - 1, sc->y);
}

void achievement_list::removed() {
  world& wd = w();
  // Only entries carrying this list's id are destroyed.
  for (achievement* a : wd.each<achievement>(true))
    if (a->list == id()) a->destroy();
  destroy_if_exists(wd, my_scroll);
  destroy_if_exists(wd, my_close);
  gfx& g = *wd.svc().graphics;
  if (g.canvas_exists(surf)) g.canvas_free(surf);
}

// -- one entry -------------------------------------------------------------------------------

void achievement::step() {
  if (read) return;
  read = true;
  name = message(w(), achievement_get_name(n));
  desc1 = message(w(), achievement_get_desc(n, 0));
  desc2 = message(w(), achievement_get_desc(n, 1));
  maxlevel = achievement_get_maxlevel(n);
  // Holding the stored value within 0 and maxlevel keeps the list's percentage from passing 100.
  level = clamp_whole(get_scope(w(), achievement_key(n)), 0, maxlevel);
  if (achievement_list* l = w().get<achievement_list>(list)) {
    l->lvl_sum += level;
    l->max_sum += maxlevel;
  }
}

void achievement::draw_into(gfx& g) const {
  const world& wd = w();
  const achievement_list* l = wd.get<achievement_list>(list);
  const scroll* sc = l ? wd.get<scroll>(l->my_scroll) : nullptr;
  if (!sc) return;
  // World position becomes canvas position by taking off the scroll's corner and offset;
  // unscrolled, entry 1 has its centre at 400, 59 and its box runs from 10 to 790.
  const double cx = x - sc->x - sc->x_offset, cy = y - sc->y - sc->y_offset;
  const double left = cx - width / 2, right = cx + width / 2;
  draw_box(g, left, cy - height / 2, right, cy + height / 2, false);
  const auto& reg = art_registry::get();
  const double bx = right - button_half + 10;
  g.sprite(reg.picture("ui_button"), 0, bx, cy);
  const bool complete = level >= maxlevel;
  if (complete)
    g.sprite(reg.picture(art::achievement_pictures), n - 1, bx, cy);
  else
    g.sprite(reg.picture(art::icon_locked), 0, bx, cy);
  // Pips show progress only while levels are missing, so the third is never lit: at level 3 the
  // achievement's own picture takes their place.
  if (maxlevel == 3 && !complete) {
    const struct {
      double dx, dy;
      bool lit;
    } pips[] = {{0, -20, level >= 1}, {-20, 20, level >= 2}, {20, 20, false}};
    for (const auto& p : pips) {
      g.circle(bx + p.dx, cy + p.dy, 15, false, c_white, c_white, 1);
      const colour inner = p.lit ? c_cyan : c_black;
      g.circle(bx + p.dx, cy + p.dy, 13, false, inner, inner, 1);
    }
  }
  g.set_valign(valign::middle);
  g.set_halign(halign::left);
  g.set_font(font_role::menu);
  text_sourronded(g, left + 30, cy - 30, std::to_string(n) + ". " + name, c_white);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::left);
  text_sourronded(g, left + 30, cy + 10, desc1, c_cyan);
  g.set_halign(halign::left);
  text_sourronded(g, left + 30, cy + 40, desc2, c_cyan);
}

}  // namespace vm::game
