// The splash stands on a light card so the maker's address reads in black.
#include "startup/splash.h"

#include "content/globals.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

void splash::create() {
  audio& a = *w().svc().sound;
  a.stop_all();
  if (glob(w()).vol_mus != 0 || glob(w()).vol_sfx != 0) {
    a.play(art_registry::get().sound("jingle"), 10, false);
  }
  sprite = art_registry::get().picture("maker_logo");
  timers[0] = 3 * frame_rate;
}

void splash::timer(int n) {
  if (n == 0) w().goto_scene("menu");
}

void splash::draw(gfx& g) {
  const scene& s = w().current();
  const double cx = s.width / 2.0;
  const double cy = s.height / 2.0;
  g.rectangle(0, 0, s.width, s.height, false, colour::hex(0xE8F4F8), 1);
  g.sprite(sprite, 0, cx, cy);
  g.set_font(font_role::web_address);
  g.set_colour(c_black);
  g.set_alpha(1);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.text(cx, cy + 200, build().maker_web_address);
}

}  // namespace vm::game
