// The random mirror: re-aims at random every second frame while the attempt is live.
#pragma once

#include "board/element.h"

namespace vm::game {

class random final : public g_gameobj {
 public:
  double wait = 2;
  void refresh() override;
  void step() override;
  // A mirror at whatever angle it has taken; met at its centre it also sounds.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
