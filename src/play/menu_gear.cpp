// The gear turns as it draws, so it keeps turning exactly as often as it is seen.
#include "play/menu_gear.h"

#include "platform/world.h"

namespace vm::game {

void menu_gear::create() {
  orig_x = x;
  sprite = art_registry::get().picture("menu_gear");
}

void menu_gear::draw(gfx& g) {
  g.set_blend(blend_mode::additive);
  g.sprite(sprite, 0, x, y, size, size, angle, c_white, 0.15);
  angle += rotation_speed;
  g.set_blend(blend_mode::normal);
}

menu_gear* create_menu_gear(world& w, double x, double y, double speed, double size) {
  menu_gear* m = w.create<menu_gear>(x, y);
  m->rotation_speed = speed;
  m->size = size;
  return m;
}

}  // namespace vm::game
