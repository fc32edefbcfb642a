// The flash fades out over a third of a second.
#include "board/square_fx.h"

#include "platform/gfx.h"

namespace vm::game {

void square_fx::create() { depth = -40; }

void square_fx::step() {
  life -= 1.0 / 20;
  if (life <= 0) destroy();
}

void square_fx::draw(gfx& g) {
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  const double h = 32 + (1 - life) * 8;
  g.rectangle(x - h, y - h, x + h, y + h, true, c_yellow, life);
  g.rectangle(x - h + 2, y - h + 2, x + h - 2, y + h - 2, false, c_orange, life * 0.25);
  g.set_blend(was);
}

}  // namespace vm::game
