// A growing square flash over an element that a lever moves.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class square_fx final : public entity {
 public:
  double size = 32;  // half the side of the square; its opacity is the entity's alpha

  void create() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
