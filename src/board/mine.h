// The mine: a beam on its centre overloads and fills the meter three times as fast.
#pragma once

#include "board/element.h"

namespace vm::game {

class mine final : public g_gameobj {
 public:
  void refresh() override;
  // A beam on the mine's centre is overloaded (and fills the meter faster).
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
