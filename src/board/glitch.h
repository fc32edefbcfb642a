// The glitch: a spark cloud that wanders the board diagonally and scrambles mirrors.
#pragma once

#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

class glitch final : public entity {
 public:
  double moving = 0;  // 1 while on its way to the target cell
  double x_obj = 0;   // target, in scene coordinates
  double y_obj = 0;
  double exploding = 0;

  void create() override;
  void step() override;
  void press() override;
  void draw(gfx& g) override;
  void removed() override;
};

// Starts the glitch's explosion, which removes it when first drawn.
void explode(glitch& gl);
// Every glitch on the board explodes: the level is won.
void explode_glitches(world& w);

}  // namespace vm::game
