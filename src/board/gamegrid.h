// The cell index: built once every element of the level exists.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class gamegrid final : public entity {
 public:
  double init_switchs = 0;  // switches at the start of the attempt
  entity_id receiver = no_entity;
  void create() override;
  // The live background is the board's floor; the index itself draws nothing.
  void draw(gfx&) override {}
};

}  // namespace vm::game
