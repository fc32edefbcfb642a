// The badge counts the maker's games added since the player last opened its store page.
#include "online/mb_makerstore.h"

#include "content/globals.h"
#include "content/helpers.h"
#include "content/settings.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/figures.h"

namespace vm::game {

// Opening the store page copies the current count, act_games, into prev_games and saves it. The
// badge shows the difference between the two, so a visit clears it without any call to the badge
// itself. The button draws its panel first and the badge second, so the disc lies on top.
void open_maker_store(world& w) {
  globals& g = glob(w);
  g.prev_games = g.act_games;
  save_setting(w, "HALVO", "previous_games", g.prev_games);
  const bool ios = w.svc().sys->os() == os_kind::ios;
  w.svc().sys->open_url(ios ? build().maker_store_ios_url : build().maker_store_android_url);
}

void draw_new_games_badge(world& w, gfx& g, double x, double y, double text_dy) {
  const globals& gl = glob(w);
  // A count that has fallen also draws nothing: 5 now against 7 seen would otherwise show -2.
  if (!(gl.act_games > gl.prev_games)) return;
  g.circle(x, y, 20, false, c_red, c_red, 1);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  text_sourronded(g, x, y + text_dy, count_text(gl.act_games - gl.prev_games, 999), c_white);
  g.set_font(font_role::menu);
}

std::string mb_makerstore::label() const { return message(w(), 183); }

void mb_makerstore::clicked() { open_maker_store(w()); }

void mb_makerstore::draw(gfx& g) {
  draw_panel(g);
  draw_new_games_badge(w(), g, x + width - 10, y + 10);
}

}  // namespace vm::game
