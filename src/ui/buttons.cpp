// Buttons click on the release of a press that began on them; switches and the close button
// act on any release over them.
#include "ui/buttons.h"

#include "art/ui_art.h"
#include "content/sound.h"
#include "content/upcalls.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {

// Gives the round controls their press, release and drawing. `pressed` links the steps:
// button_press sets it if the control is clickable, button_release clicks and clears it, and
// draw_button shows frame 1 while it is set. Switches pass through menu_switch_release, which
// flips the status even without an earlier press, and the close button ends in back_release.
void generic_button::create() {
  const auto& reg = art_registry::get();
  sprite = reg.picture(art::button);
  frame_speed = 0;  // the frame shows whether it is held, it does not animate
  icon = reg.picture(art::icon_close);
  depth = depth_control;
}

void generic_button::press() {
  if (!beneath_overlay(*this)) button_press();
}

void generic_button::release() { button_release(); }

void generic_button::button_press() {
  if (truthy(clickable)) pressed = 1;
}

void generic_button::button_release() {
  // Lets callers pass on any release: without a press there is no click sound.
  if (!truthy(pressed)) return;
  play_sfx(w(), "click");
  pressed = 0;
}

void generic_button::draw(gfx& g) { draw_button(g, x, y); }

void generic_button::focus_targets(std::vector<focus_target>& out) const {
  if (truthy(clickable) && has_extent()) out.push_back({bounds()});
}

void generic_button::draw_button(gfx& g, double bx, double by) const {
  g.sprite(sprite, truthy(pressed) ? 1 : 0, bx, by, xscale, yscale, 0, tint, alpha);
  if (icon != no_picture) g.sprite(icon, 0, bx, by, xscale, yscale, 0, tint, alpha);
}

// -- the menu switch -----------------------------------------------------------------------

bool switch_waits(const entity& e) {
  return confirm_open(e.w()) || shop_open(e.w()) || beneath_overlay(e);
}

bool menu_switch_release(generic_button& b, double& status) {
  // Returns before anything changes, so a caller that polls can simply try again later.
  if (switch_waits(b)) return false;
  b.button_release();
  status = truthy(status) ? 0 : 1;
  return true;
}

void g_mswitch::release() { menu_switch_release(*this, status); }

void g_mswitch::draw(gfx& g) {
  draw_button(g, x, y);
  if (!shows_on())
    g.sprite(art_registry::get().picture(art::switch_off), 0, x, y, xscale, yscale, 0, tint, alpha);
}

// -- the close button ------------------------------------------------------------------------

void mb_back_settings::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_close);
}

void mb_back_settings::release() {
  if (beneath_overlay(*this)) return;
  back_release();
}

void mb_back_settings::key(int code) {
  // Giving the button another icon also takes it off the back key.
  if (code != key_back || icon != art_registry::get().picture(art::icon_close)) return;
  if (beneath_overlay(*this)) return;
  // Set by hand because a key has no press event; without it button_release would return early and
  // play no click.
  pressed = 1;
  back_release();
}

bool mb_back_settings::focus_default() const {
  return first_focus || icon != art_registry::get().picture(art::icon_close);
}

void mb_back_settings::back_release() {
  button_release();
  const bool in_play = !w().scenes().empty() && w().scene_name() == "playground";
  // In play or under a popup the button just raises `activated` for other code to act on, and the
  // menu_back hook is not called.
  if (in_play || popup_open(w())) {
    activated = 1;
    return;
  }
  if (const upcalls& up = upcalls_of(w()); up.menu_back) up.menu_back(*this);
}

}  // namespace vm::game
