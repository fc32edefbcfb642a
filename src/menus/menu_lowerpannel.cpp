// The counts are drawn once into a canvas and redrawn only when the menu or the shop asks.
#include "menus/menu_lowerpannel.h"

#include <cmath>
#include <string>

#include "content/globals.h"
#include "content/helpers.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "progress/mb_shop.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"

namespace vm::game {
namespace {

constexpr colour c_orange = colour::hex(0xFFA040);

}  // namespace

void menu_lowerpannel::create() {
  depth = depth_panel;
  const picture_def* pic = gfx::picture_info(art_registry::get().picture("ui_button"));
  const double bw = pic ? pic->width : 130;
  const double bh = pic ? pic->height : 130;
  // The button is placed from the original y, before the strip moves up by half a button height.
  // With the fallback size of 130 the button is created at x + 644, y - 9 and the strip's top ends
  // at y - 65.
  my_but = w().create<mb_shop>(x + 709 - bw / 2, y - 9)->id();
  y -= bh / 2;
}

// Everything between canvas_target and canvas_reset uses canvas coordinates, with the strip's
// corner at 0, 0. The flag is cleared only at the end, so a missing canvas leaves the request
// standing for the next draw.
void menu_lowerpannel::refresh(gfx& g) {
  if (!g.canvas_exists(surf)) return;
  g.canvas_target(surf);
  g.canvas_clear(c_black, 0);
  g.set_alpha(1);
  draw_box(g, 1, 1, 700, 116, false);
  const auto& reg = art_registry::get();
  g.sprite(reg.picture("icon_coins"), 0, 45, 55);
  g.set_font(font_role::menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, 80, 55, count_text(glob(w()).coins, most_coins_shown), c_yellow);
  g.line(300, 20, 300, 96, 1, c_grey_cyan, c_grey_cyan, 1);
  // Each box is 48 pixels square. The icons below are stretched to 46 and start one pixel inside,
  // which leaves the outline visible.
  const double boxes[6][4] = {{320, 5, 368, 53}, {320, 63, 368, 111}, {460, 5, 508, 53},
                              {378, 5, 426, 53}, {378, 63, 426, 111}, {518, 5, 566, 53}};
  for (const auto& b : boxes) g.round_rect(b[0], b[1], b[2], b[3], 0.1, true, c_grey_cyan, 1);
  g.sprite_stretched(reg.picture("pwup_time"), 0, 321, 6, 46, 46);
  g.sprite_stretched(reg.picture("pwup_nitro"), 0, 321, 64, 46, 46);
  g.sprite_stretched(reg.picture("pwup_nanobots"), 0, 461, 6, 46, 46);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::center);
  const kv_map& inv = glob(w()).inventory;
  // A power-up without an entry in the inventory counts as 0.
  text_sourronded(g, 402, 29, padded_count(inv.number("vm_time", 0), 2), c_green);
  text_sourronded(g, 402, 87, padded_count(inv.number("vm_nitro", 0), 2), c_cyan);
  text_sourronded(g, 542, 29, padded_count(inv.number("vm_nanobots", 0), 2), c_orange);
  g.set_font(font_role::menu);
  g.canvas_reset();
  empty_surf = 0;
}

void menu_lowerpannel::draw(gfx& g) {
  // A new canvas has no counts on it yet, so creating one also forces the redraw that follows.
  if (!g.canvas_exists(surf)) {
    surf = g.canvas_create(1024, 256);
    empty_surf = 1;
  }
  if (truthy(empty_surf)) refresh(g);
  g.canvas_draw_part(surf, 0, 0, 700, 116, x, y);
}

// The shop button and the canvas belong to this strip and go with it.
void menu_lowerpannel::removed() {
  destroy_if_exists(w(), my_but);
  if (w().g().canvas_exists(surf)) w().g().canvas_free(surf);
}

}  // namespace vm::game
