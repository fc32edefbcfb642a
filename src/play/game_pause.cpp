// Time and nitro run under the panel on the controller's clocks; only the panel's own controls
// wait while a confirmation or the shop is open above it.
#include "play/game_pause.h"

#include <cmath>

#include "art/menu_art.h"
#include "art/pause_art.h"
#include "art/ui_art.h"
#include "board/ray.h"
#include "content/globals.h"
#include "content/sound.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "play/courtain.h"
#include "play/game_gui.h"
#include "play/hint.h"
#include "play/powerups.h"
#include "play/retry_but.h"
#include "play/transitions.h"
#include "progress/inventory.h"
#include "progress/mb_shop.h"
#include "ui/confirm.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"
#include "ui/sound_switches.h"

namespace vm::game {
namespace {

constexpr double panel_depth = -500;

// A confirmation or the shop above the panel holds its controls still.
bool panel_blocked(const world& w) { return confirm_open(w) || shop_open(w); }

double half_button() {
  const picture_def* pic = gfx::picture_info(art_registry::get().picture(art::button));
  return pic ? pic->width / 2.0 : 65;
}

}  // namespace

bool game_pause_exists(const world& w) { return w.exists<game_pause>(true); }

void create_pause_button(world& w, double x, double y) { w.create<gb_pause>(x, y); }

entity_id create_nanobots_button(world& w, double x, double y) {
  gp_powerup* b = w.create<gp_powerup>(x, y);
  b->my_number = 2;
  return b->id();
}

// -- the pause button --------------------------------------------------------------------------

void gb_pause::create() {
  sprite = art_registry::get().picture("icon_pause");
  frame_speed = 0;
  depth = depth_control;
}

bool gb_pause::try_pause() {
  world& wd = w();
  game_gui* ctrl = the_game_gui(wd);
  if (!ctrl || !truthy(ctrl->active) || game_pause_exists(wd)) return false;
  play_sfx(w(), "click");
  audio& a = *wd.svc().sound;
  const sound_id mirror = art_registry::get().sound("snd_random_mirror");
  if (a.sound_playing(mirror)) a.stop_sound(mirror);
  ctrl->hold();
  wd.create<game_pause>(0, 0);
  return true;
}

// Leaving the game pauses it, so that nothing is lost while the player is away. The platform
// is asked every frame, not only when it reports the change: a player who leaves during the
// curtain, the tutorial or the countdown finds play paused the moment it went live.
void gb_pause::step() {
  if (w().app_paused()) try_pause();
}

void gb_pause::release() { try_pause(); }

// Escape pauses as the back key and P do, but in the editor's runs, where it leaves for the
// editor (the controller sees to that); a normal run has no editor to go to.
void gb_pause::key(int code) {
  if (code == key_back || code == key_letter('P') || (code == key_escape && !glob(w()).editor_mode))
    try_pause();
}

void gb_pause::draw(gfx& g) {
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  g.circle(x, y, 60, false, c_cyan, c_black, 0.2);
  g.set_blend(was);
  g.sprite(sprite, 0, x, y, xscale, yscale, 0, tint, alpha);
}

// -- the panel ---------------------------------------------------------------------------------

void game_pause::add_child(entity& e) {
  e.depth = depth - 1;
  children.push_back(e.id());
  child_dy.push_back(e.y - y);
}

void game_pause::create() {
  frame::create();
  world& wd = w();
  const scene& s = wd.current();
  title = message(w(), 66);
  title_col = c_cyan;
  width = 900;
  height = 600;
  depth = panel_depth;
  x = s.view0.x + s.width / 2.0 - 450;
  y = s.view0.y + s.height;
  y_obj = s.view0.y + s.height / 2.0 - 300;
  play_sfx(w(), "snd_transition");

  const double hb = half_button();
  add_child(*wd.create<gp_x>(x + 900 - hb, y + hb));
  add_child(*wd.create<gp_exit>(x + hb, y + hb));
  add_child(*wd.create<msw_mus>(x + 380, y + 200));
  add_child(*wd.create<msw_sfx>(x + 520, y + 200));
  add_child(*wd.create<mb_shop>(x + 800, y + 350));
  // Beside the exit, below it, and right of the switches: where nothing else stands.
  add_child(*wd.create<gb_retry>(x + 100, y + 200));
  add_child(*wd.create<gp_hint>(x + 660, y + 200));
  for (int row = 0; row < 3; ++row) {
    gp_powerup* b = wd.create<gp_powerup>(x + 100 + 150 * row, y + 350);
    b->my_number = row;
    add_child(*b);
  }
  add_child(*wd.create<gp_deployer>(x + 450, y + 500));
}

void game_pause::step() {
  if (y > y_obj) {
    y -= 60;
    if (y < y_obj) y = y_obj;
  }
  world& wd = w();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (entity* c = wd.get<entity>(children[i])) c->y = y + child_dy[i];
  }
  if (y + height < 0) {
    if (game_gui* ctrl = the_game_gui(wd)) ctrl->go_live();
    destroy();
  }
}

void game_pause::removed() {
  world& wd = w();
  for (entity_id c : children) {
    if (entity* e = wd.get<entity>(c)) e->destroy();
  }
  children.clear();
}

// -- close -------------------------------------------------------------------------------------

void gp_x::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_close);
}

void gp_x::press() {
  if (!panel_blocked(w())) generic_button::press();
}

void gp_x::close_panel() {
  if (panel_blocked(w())) return;
  play_sfx(w(), "click");
  pressed = 0;
  if (game_pause* p = w().first<game_pause>(true)) p->y_obj = -1000;
}

void gp_x::release() { close_panel(); }

void gp_x::key(int code) {
  if (code == key_back) close_panel();
}

// -- exit --------------------------------------------------------------------------------------

void gp_exit::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_exit);
}

void gp_exit::press() {
  if (!panel_blocked(w())) generic_button::press();
}

void gp_exit::release() {
  world& wd = w();
  if (!truthy(pressed) || panel_blocked(wd)) {
    pressed = 0;
    return;
  }
  button_release();
  const scene& s = wd.current();
  if (confirm* d = open_confirm(wd, s.view0.x + s.width / 2.0 - 412, y + 100, 824, 300,
                                message(w(), 178), c_red, message(w(), 3))) {
    dialog = d->id();
  }
}

void gp_exit::step() {
  if (dialog == -2) return;
  world& wd = w();
  confirm* d = wd.get<confirm>(dialog);
  if (!d) {
    dialog = -2;
    return;
  }
  if (d->answer == 1) {
    // The panel stays up under the closing curtain; leaving records no result.
    if (!wd.exists<courtain>(true)) {
      one_life_less(w());
      return_to_menu(wd);
      d->destroy();
      dialog = -2;
    }
  } else if (d->answer == -1) {
    d->destroy();
    dialog = -2;
  }
}

// -- power-up rows -----------------------------------------------------------------------------

void gp_powerup::create() {
  generic_button::create();
  my_number = int(w().count<gp_powerup>(true)) - 1;
  icon = no_picture;
}

bool gp_powerup::usable() const {
  const world& wd = w();
  const game_gui* ctrl = the_game_gui(wd);
  if (!ctrl || glob(wd).inventory.number(pw_up, 0) <= 0) return false;
  const ray* r = wd.first<ray>(true);
  return powerup_usable(my_number, *ctrl, r ? r->load_level : 0, powerup_time_paused);
}

void gp_powerup::step() {
  const auto& rows = goods();
  if (my_number >= 0 && std::size_t(my_number) < rows.size()) {
    const good& row = rows[std::size_t(my_number)];
    pw_up = row.item;
    icon = art_registry::get().picture(row.icon);
  }
  qty_str = "X" + std::to_string(std::llround(glob(w()).inventory.number(pw_up, 0)));
  clickable = usable() ? 1 : 0;
  if (!truthy(clickable)) pressed = 0;
}

void gp_powerup::press() {
  if (!panel_blocked(w())) generic_button::press();
}

void gp_powerup::release() {
  world& wd = w();
  pressed = 0;
  if (!truthy(clickable) || panel_blocked(wd) || !usable()) return;
  play_sfx(w(), "click");
  if (gp_deployer* bar = wd.first<gp_deployer>(true)) {
    bar->load(icon, pw_up, goods()[std::size_t(my_number)].title_message);
  } else {
    execute_powerup(*this, pw_up);
  }
}

void gp_powerup::draw(gfx& g) {
  draw_button(g, x, y);
  if (!truthy(clickable))
    g.sprite(art_registry::get().picture(art::switch_off), 0, x, y, xscale, yscale, 0, tint, alpha);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, x - 40, y + 40, qty_str, c_white);
}

// -- the deploy bar ----------------------------------------------------------------------------

void gp_deployer::create() {
  boxed_button::create();
  width = 700;
  unload();
}

void gp_deployer::load(picture_id pic, const std::string& item, int first_message) {
  icon = pic;
  power_up = item;
  desc_mess = first_message;
}

void gp_deployer::unload() {
  icon = art_registry::get().picture(art::deploy_bar);
  power_up.clear();
  desc_mess = 67;
}

void gp_deployer::step() {
  world& wd = w();
  if (panel_blocked(wd)) return;
  const pointer_state& p = wd.pointer();
  // The press ends here whether the pointer was lifted or slid off; the kit's step then
  // clears `pressed`.
  if (truthy(pressed) && (!p.held || !in_box(p.x, p.y))) {
    // A count used up meanwhile is never taken below none.
    if (!power_up.empty() && glob(w()).inventory.number(power_up, 0) > 0)
      execute_powerup(*this, power_up);
    unload();
  }
  boxed_button::step();
}

void gp_deployer::draw(gfx& g) {
  draw_boxed(g);
  const double left = x - width / 2 + 30;
  g.set_font(font_role::menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y - 30, message(w(), desc_mess), c_white);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y + 10, message(w(), desc_mess + 1), c_cyan);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y + 40, message(w(), desc_mess + 2), c_cyan);
}

}  // namespace vm::game
