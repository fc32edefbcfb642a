// The emitter: sends the beam in its facing, one of four quarter turns.
#pragma once

#include "board/element.h"

namespace vm::game {

class emitter final : public g_gameobj {
 public:
  entity_id ray_id = no_entity;
  void refresh() override;
  void step() override;
  bool turns_picture() const override { return true; }
  // The beam stops at the emitter, drawn a little way into it.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
