// The teleport: the beam jumps to the other teleport of the same colour.
#pragma once

#include "board/element.h"

namespace vm::game {

class teleport final : public g_gameobj {
 public:
  int colour_index = 0;  // 0 to 4
  void refresh() override;
  // At its centre the beam jumps to the other teleport of the colour and carries on.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
