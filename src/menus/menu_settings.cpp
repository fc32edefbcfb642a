// Switches read the settings when the screen is built, so reopening it always shows them rightly.
#include "menus/menu_settings.h"

#include <cmath>

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/settings.h"
#include "content/sound.h"
#include "menus/menu_controller.h"
#include "online/ms_notifications.h"
#include "online/settings_buttons.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {

// The panel is 900 wide and centred in column 1: with W at 1366 the centre is 2049 and the left
// edge 1599. Its height follows the current view, so it opens beside whichever row the player is
// on. The early return keeps a repeated request from stacking a second screen.
void open_menu_settings(world& w) {
  if (w.exists<menu_settings>(true)) return;
  const double W = menu_width(w);
  w.create<menu_settings>(round_even(1.5 * W) - 450, w.current_view().y + 200);
}

// -- the settings button ---------------------------------------------------------------------

void mb_settings::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_settings);
}

// A press under an open confirmation is not registered, so the release that follows finds no press
// to act on.
void mb_settings::press() {
  if (!confirm_open(w())) button_press();
}

void mb_settings::release() {
  world& wd = w();
  // The conditions are tested again here because a dialog or a glide may have begun since the
  // press. Requiring rest also prevents building the screen when menu_glide_right() would refuse
  // to travel. The release itself runs in either case, so the button does not stay down.
  if (truthy(pressed) && !confirm_open(wd) && !popup_open(wd) && menu_at_rest(wd)) {
    menu_glide_right(wd);
    open_menu_settings(wd);
  }
  button_release();
}

// -- the screen ------------------------------------------------------------------------------

void menu_settings::create() {
  frame::create();
  width = 900;
  height = 500;
  world& wd = w();
  // The controls are separate entities placed relative to the panel's corner, and the panel keeps
  // only their ids. A control added here needs its id in removed() too, or it would outlive the
  // screen.
  my_close = wd.create<mb_back_settings>(x + 835, y - 25)->id();
  my_mus = wd.create<msw_mus>(x + 100, y + 120)->id();
  my_sfx = wd.create<msw_sfx>(x + 250, y + 120)->id();
  my_signin = place_sign_in_button(wd, x + 235, y + 285)->id();
  my_invite = place_invite_button(wd, x + 665, y + 285, y)->id();
  my_directional = wd.create<ms_directional>(x + 235, y + 420)->id();
  // Beside the rotate-buttons switch, under the invite button: the one free place of the grid.
  my_reminders = wd.create<ms_notifications>(x + 665, y + 420)->id();
}

void menu_settings::draw(gfx& g) {
  draw_panel(g);
  g.sprite(art_registry::get().picture(art::icon_gear), 0, x + 450, y - 100);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  text_sourronded(g, x + 450, y - 30, message(w(), 4), c_cyan);
}

void menu_settings::removed() {
  for (entity_id e : {my_close, my_mus, my_sfx, my_signin, my_invite, my_directional})
    destroy_if_exists(w(), e);
  destroy_if_exists(w(), my_reminders);
}

// -- the rotate-buttons switch ---------------------------------------------------------------

void ms_directional::create() {
  boxed_switch::create();
  width = 410;
  icon = art_registry::get().picture(art::icon_rotate);
  // The switch starts from the stored setting, so step() sees no difference and saves nothing
  // until the player flips it.
  status = glob(w()).directional;
}

// While a popup is open the switch neither reacts nor saves. Otherwise the base class handles the
// input first, and the comparison then writes the setting only in a frame where status has come to
// differ from it, not in every frame.
void ms_directional::step() {
  if (popup_open(w())) return;
  boxed_switch::step();
  globals& g = glob(w());
  if (truthy(status) != truthy(g.directional)) {
    g.directional = status;
    save_setting(w(), "SETTINGS", "directional", g.directional);
  }
}

void ms_directional::draw(gfx& g) {
  boxed_switch::draw(g);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  g.set_font(font_role::medium_menu);
  // x is the centre of the box: at a width of 410 its left edge is x - 205, so the text starts 10
  // pixels inside.
  text_sourronded(g, x - 195, y - 25, message(w(), 180), c_cyan);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  g.set_font(font_role::small_menu);
  text_sourronded(g, x - 195, y + 10, message(w(), 181), c_white);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, x - 195, y + 40, message(w(), 182), c_white);
  g.set_font(font_role::menu);
}

// -- places of controls still to come -----------------------------------------------------

void menu_disabled_box::draw(gfx& g) {
  const colour dim{70, 90, 100};
  g.set_alpha(1);
  g.set_colour(dim);
  if (framed) {
    // Positioned by its top-left corner, sized by its title as the frame it stands for.
    g.set_font(font_role::title);
    const std::string& title = message(w(), text_message);
    // The box grows with the title, leaving 20 pixels on either side of it.
    const double box_w = g.text_width(title) + 40;
    draw_box_primitive(g, x, y, x + box_w, y + 130);
    g.set_halign(halign::center);
    g.set_valign(valign::middle);
    text_sourronded(g, x + box_w / 2, y + 55, title, dim);
    g.set_font(font_role::menu);
    return;
  }
  // Unlike the framed form, this one is positioned by its centre. The default size of 410 by 116
  // gives halves of 205 and 58.
  const double hw = std::trunc(width / 2), hh = std::trunc(height / 2);
  draw_box_primitive(g, x - hw, y - hh, x + hw, y + hh);
  const auto& reg = art_registry::get();
  const picture_id button = reg.picture("ui_button");
  const picture_def* pic = gfx::picture_info(button);
  // Puts the button's right edge 9 pixels beyond the box. With the fallback half width of 65 its
  // centre lies at x + 205 - 65 + 9 = x + 149.
  const double bx = x + hw - (pic ? pic->width / 2.0 : 65) + 9;
  g.sprite(button, 0, bx, y, 1, 1, 0, dim, 0.6);
  if (icon != no_picture) g.sprite(icon, 0, bx, y, 1, 1, 0, dim, 0.6);
  g.set_font(font_role::medium_menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, x - hw + 25, y, message(w(), text_message), dim);
  g.set_font(font_role::menu);
}

}  // namespace vm::game
