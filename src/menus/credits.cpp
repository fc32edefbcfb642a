// The credits' texts are drawn once into a canvas; the links lead where the build says.
#include "menus/credits.h"

#include <cmath>
#include <string>

#include "art/menu_art.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/sound.h"
#include "menus/menu_controller.h"
#include "menus/menu_settings.h"
#include "online/mb_makerstore.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/world.h"
#include "ui/buttons.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"
#include "ui/overlays.h"

namespace vm::game {

// Opens and runs the credits panel one menu width to the right of the first column. Releasing the
// maker's logo glides the menu there and creates the panel, which creates its own close, contact,
// store and rate buttons and destroys them again when it is removed. Its texts are rendered into a
// canvas that draw() copies each frame and rebuilds when it is gone. The link buttons pass
// addresses from the build settings to the system.
std::string contact_link(int n) {
  const build_settings& b = build();
  switch (n) {
    case 0:
      return b.maker_social_url;
    case 1:
      return b.maker_messages_url;
    case 2:
      return b.maker_site_url;
    default:
      return "mailto:" + b.contact_email;
  }
}

std::string store_link(world& w) {
  // Every platform other than iOS gets the Android store's page.
  return w.svc().sys->os() == os_kind::ios ? build().store_ios_url : build().store_android_url;
}

std::string credits_title() { return "VOLTMENDER  2026  Voltmender team"; }
std::string credits_roles() { return "Coding: Voltmender team#Graphic art: Voltmender team"; }
std::string credits_body() {
  return "Testing: Voltmender team#"
         "Text set in Play, under the SIL Open Font License#"
         "Music and sounds made in code by Voltmender team";
}

void open_credits(world& w) {
  if (w.exists<credits>(true)) return;
  // Centres the 800 px panel in the second menu width: with W = 1280 it starts at 1920 - 400 =
  // 1520 and ends at 2320, inside 1280 to 2560.
  const double W = menu_width(w);
  w.create<credits>(round_even(1.5 * W) - 400, w.current_view().y + 200);
}

// -- the maker's logo --------------------------------------------------------------------------

void maker_logo::create() {
  sprite = art_registry::get().picture(art::menu_maker);
  frame_speed = 0;
  depth = depth_control;
}

void maker_logo::release() {
  world& wd = w();
  // The logo does nothing under an open confirmation or while the menu is moving, so a second
  // release cannot start another glide.
  if (confirm_open(wd) || !menu_at_rest(wd)) return;
  menu_glide_right(wd);
  open_credits(wd);
}

void maker_logo::draw(gfx& g) {
  const picture_def* pic = gfx::picture_info(sprite);
  const double hw = pic ? pic->width / 2.0 : 0, hh = pic ? pic->height / 2.0 : 0;
  draw_box(g, x - hw, y - hh, x + hw, y + hh, false);
  g.sprite(sprite, 0, x, y);
  draw_new_games_badge(w(), g, x + hw - 10, y - hh + 10, 2);
}

// -- the screen ------------------------------------------------------------------------------

void credits::create() {
  frame::create();
  width = 800;
  height = 400;
  world& wd = w();
  my_close = wd.create<mb_back_settings>(x + 735, y - 25)->id();
  // Creation order matters here: each button takes its frame, and through it its link, from how
  // many exist already.
  for (int i = 0; i < 4; ++i) {
    contact_button* b = wd.create<contact_button>(x + 250 + 100 * i, y + 350);
    b->depth = depth - 1;
  }
  const double W = menu_width(wd);
  wd.create<mb_makerstore>(W + 25, y + 435);
  gfx& g = wd.g();
  // The label is measured in the title font so that the button can start its text width plus 65 px
  // left of the second column's right edge: W = 1280 and a width of 200 give x = 2295.
  g.set_font(font_role::title);
  const double tw = g.text_width(message(w(), 184));
  g.set_font(font_role::menu);
  wd.create<mb_rate>(2 * W - 65 - tw, y + 435);
}

void credits::refresh(gfx& g) {
  surf = g.canvas_create(1024, 512);
  // Without a canvas there is nothing to target; surf stays invalid, so the next draw() tries
  // again.
  if (!g.canvas_exists(surf)) return;
  g.canvas_target(surf);
  g.canvas_clear(c_black, 0);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.set_font(font_role::menu);
  text_sourronded(g, 400, 65, credits_title(), c_cyan);
  g.set_font(font_role::small_menu);
  text_sourronded(g, 400, 130, string_width_wrap(g, credits_roles(), 760, '#'), c_white);
  g.set_font(font_role::credits);
  text_sourronded(g, 400, 220, string_width_wrap(g, credits_body(), 760, '#'), c_white);
  g.set_font(font_role::menu);
  text_sourronded(g, 400, 300, message(w(), 167), c_yellow);
  // Drawing must leave the canvas before returning, as draw() goes on to paint the panel and to
  // copy from this canvas.
  g.canvas_reset();
}

void credits::draw(gfx& g) {
  if (!g.canvas_exists(surf)) refresh(g);
  draw_panel(g);
  g.canvas_draw_part(surf, 0, 0, 800, 400, x, y);
}

void credits::removed() {
  world& wd = w();
  // Contact, rate and store buttons are found by type, the close button by its stored id, so other
  // close buttons are left alone.
  for (contact_button* b : wd.each<contact_button>(true)) b->destroy();
  destroy_if_exists(wd, my_close);
  for (mb_rate* b : wd.each<mb_rate>(true)) b->destroy();
  for (mb_makerstore* b : wd.each<mb_makerstore>(true)) b->destroy();
  if (wd.g().canvas_exists(surf)) wd.g().canvas_free(surf);
}

// -- the links -------------------------------------------------------------------------------

void contact_button::create() {
  sprite = art_registry::get().picture(art::contact_icons);
  frame_speed = 0;
  // The count includes this button, so the third one created sees 3, takes frame 2 and opens the
  // web site.
  frame = w().count<contact_button>(true) - 1;
}

void contact_button::release() {
  if (beneath_overlay(*this)) return;
  play_sfx(w(), "click");
  w().svc().sys->open_url(contact_link(int(frame)));
}

std::string mb_rate::label() const { return message(w(), 184); }

void mb_rate::clicked() { w().svc().sys->open_url(store_link(w())); }

}  // namespace vm::game
