// The selection marker turns around the selected mirror; it is cleared while play is not live.
#include "play/game_gui.h"

#include "board/rotate_but.h"
#include "content/globals.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

void game_gui::create() {
  depth = -10;
  active = 1;
  connected = 0;
  time = 120;
  glob().score = 0;
  if (truthy(glob().directional)) {
    w().create<rotate_but>(220, 718);
    w().create<rotate_but>(1144, 718);
  }
}

void game_gui::step() {
  globals& g = glob();
  if (truthy(connected) && truthy(active)) active = 0;  // the beam reached the receiver
  if (!truthy(active)) g.selected = no_entity;
  g.selector_rot += 2;
  if (g.selector_rot >= 360) g.selector_rot -= 360;
}

void game_gui::draw(gfx& g) {
  const entity* m = w().find(glob().selected);
  if (!m) return;
  const art_registry& art = art_registry::get();
  const double rot = glob().selector_rot;
  g.sprite(art.picture("selector_ring"), 0, m->x, m->y, 1, 1, rot);
  for (int k = 0; k < 3; ++k) {
    const double a = rot + 120 * k;
    g.sprite(art.picture("selector_triangle"), 0, m->x + lengthdir_x(44, a), m->y + lengthdir_y(44, a),
             1, 1, a + 180);
  }
}

}  // namespace vm::game
