// The title screen's controls. Escape and the back key both ask before the game quits.
#include "menus/title_screen.h"

#include <cmath>

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/sound.h"
#include "menus/menu_controller.h"
#include "menus/pck_selector.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "ui/confirm.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {

// Runs the two ways off the title screen. A tap glides the menu down to the pack selector,
// creating it if there is none. The exit button opens its dialog from a press or a key, and its
// step() then polls the answer every frame. Neither acts while a confirm dialog is open.
void tap_to_start::create() {
  sprite = art_registry::get().picture(art::menu_tap);
  frame_speed = 0;
  depth = depth_control;
  alpha = 1;
  alpha_var = -0.05;
}

void tap_to_start::focus_targets(std::vector<focus_target>& out) const {
  if (has_extent()) out.push_back({bounds()});
}

void tap_to_start::release() {
  if (confirm_open(w())) return;
  world& wd = w();
  // The glide can be refused, and then the tap makes neither a selector nor a sound.
  if (!menu_glide_down(wd, menu_row_height)) return;
  if (!wd.exists<pck_selector>(true))
    create_pck_selector(wd, std::floor(menu_width(wd) / 2) - 450, 968);
  play_sfx(w(), "click");
}

void tap_to_start::draw(gfx& g) {
  // The opacity moves one step per draw: 12 draws take it from 1 down to 0.4, where the sign
  // flips, and 12 more bring it back.
  alpha += alpha_var;
  // The steps of 0.05 do not land exactly on the bounds in binary, hence the small slack.
  if (alpha <= 0.4 + 1e-9 || alpha >= 1 - 1e-9) alpha_var = -alpha_var;
  g.sprite(sprite, 0, x, y, 1, 1, 0, c_white, alpha);
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  draw_text_alpha_grad(g, x, y, message(w(), 0), c_cyan, alpha);
}

void mb_exit_game::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_exit);
  if (w().svc().sys->os() == os_kind::ios) destroy();
}

void mb_exit_game::open_dialog() {
  world& wd = w();
  if (confirm_open(wd) || menu_which(wd) != 0) return;
  const double W = menu_width(wd);
  // Centred across the menu: a width of 1280 puts the left edge at 228, and trunc keeps it whole
  // for odd widths.
  if (confirm* d = open_confirm(wd, std::trunc((W - 824) / 2), 400, 824, 300, message(w(), 2),
                                c_red, message(w(), 3)))
    dialog = d->id();
}

void mb_exit_game::release() {
  button_release();
  open_dialog();
}

void mb_exit_game::key(int code) {
  if (code == key_back || code == key_escape) open_dialog();
}

void mb_exit_game::step() {
  confirm* d = w().get<confirm>(dialog);
  if (!d) return;
  if (d->answer == 1) {
    menu_controller* c = the_menu(w());
    // The answer stays 1 on later steps, so this flag keeps the shutdown from running a second
    // time.
    if (c && truthy(c->exit_game)) return;
    w().svc().sound->stop_all();
    w().svc().sys->end_game();
    if (c) c->exit_game = 1;
  } else if (d->answer == -1) {
    // Removing the dialog and forgetting its id lets open_dialog() offer a new one later.
    d->destroy();
    dialog = no_entity;
  }
}

}  // namespace vm::game
