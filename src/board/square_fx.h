// A square flash over an element that a lever moves.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class square_fx final : public entity {
 public:
  double life = 1;  // fades from 1 to 0
  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
