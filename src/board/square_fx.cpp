// The flash grows and fades in its draw, so it lives exactly twenty drawn frames.
#include "board/square_fx.h"

#include "platform/gfx.h"

namespace vm::game {

void square_fx::create() {
  depth = -40;
  size = 32;
  alpha = 1;
}

void square_fx::draw(gfx& g) {
  g.rectangle(x - size, y - size, x + size, y + size, true, c_cyan, alpha);
  size += 16;
  alpha -= 0.05;
  if (size > 350) destroy();
}

}  // namespace vm::game
