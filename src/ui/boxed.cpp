// The box runs from x - width/2 to x + width/2 and y - height/2 to y + height/2, halves cut toward
// zero.
#include "ui/boxed.h"

#include "art/ui_art.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {

// Turns the polled pointer into presses, clicks and switch flips. Both step methods test the
// pointer with in_box and share `pressed`, which draw_boxed reads for the held look. draw_boxed
// also works out but_x, so the switch calls it before placing its off picture there.
void boxed_button::focus_targets(std::vector<focus_target>& out) const {
  if (!truthy(clickable)) return;
  const double hw = idiv(width, 2), hh = idiv(height, 2);
  out.push_back({{x - hw, y - hh, 2 * hw, 2 * hh}});
}

bool boxed_button::in_box(double px, double py) const {
  const double hw = idiv(width, 2);
  const double hh = idiv(height, 2);
  return px >= x - hw && px <= x + hw && py >= y - hh && py <= y + hh;
}

void boxed_button::step() {
  const pointer_state& p = w().pointer();
  const bool inside = in_box(p.x, p.y);
  if (!truthy(pressed) && p.held && truthy(clickable) && inside && !beneath_overlay(*this)) {
    button_press();
    pressed = 1;
  }
  if (truthy(pressed) && !p.held) {
    button_release();
    pressed = 0;
  }
  if (truthy(pressed) && !inside) pressed = 0;  // slid off: no click
}

void boxed_button::draw_boxed(gfx& g) {
  const double hw = idiv(width, 2);
  const double hh = idiv(height, 2);
  draw_box(g, x - hw, y - hh, x + hw, y + hh, truthy(pressed));
  const picture_def* pic = gfx::picture_info(sprite);
  const double half_button = pic ? idiv(pic->width, 2) : 0;
  // For a 352-wide box at x = 500 and a 100-wide picture, the left end gives 500 - 176 + 50 - 10 =
  // 364 and the right end 500 + 176 - 50 + 9 = 635.
  but_x = truthy(button_left) ? x - hw + half_button - 10 : x + hw - half_button + 9;
  draw_button(g, but_x, y);
}

void boxed_button::draw(gfx& g) { draw_boxed(g); }

void boxed_switch::step() {
  const pointer_state& p = w().pointer();
  if (p.held && truthy(clickable) && in_box(p.x, p.y)) {
    if (!truthy(pressed) && !beneath_overlay(*this)) button_press();
  } else if (truthy(pressed)) {
    // A refused release leaves `pressed` at 1, so this is tried again at each step until the flip
    // goes through.
    menu_switch_release(*this, status);
  }
}

void boxed_switch::draw(gfx& g) {
  draw_boxed(g);
  if (!truthy(status))
    g.sprite(art_registry::get().picture(art::switch_off), 0, but_x, y, xscale, yscale, 0, tint,
             alpha);
}

}  // namespace vm::game
