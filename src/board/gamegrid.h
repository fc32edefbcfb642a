// The cell index: built once every element of the level exists.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class gamegrid final : public entity {
 public:
  double init_switchs = 0;  // switches at the start of the attempt
  entity_id receiver = no_entity;
  void create() override;
  // The board's cells behind every element.
  void draw(gfx& g) override;
};

}  // namespace vm::game
