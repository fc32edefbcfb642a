// The explosion: a growing cyan cross that removes its element when first drawn.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class explosion final : public entity {
 public:
  double long_ = 10;  // half-length of the cross (`long` is a C++ keyword)
  double width = 1;
  entity_id ref = no_entity;
  int sound_timer = 0;  // frames of this explosion's sound still counted as starting

  void create() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
