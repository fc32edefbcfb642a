// The receiver: the beam must come in at its front, against its facing.
#pragma once

#include "board/element.h"

namespace vm::game {

class receiver final : public g_gameobj {
 public:
  void refresh() override;
  bool turns_picture() const override { return true; }
  // Contact when the beam comes in against the receiver's facing; it stops there either way.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
