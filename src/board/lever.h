// The lever: thrown by the beam entering its cell; it sinks or raises the elements tied to it.
#pragma once

#include "board/element.h"

namespace vm::game {

class lever final : public g_gameobj {
 public:
  double touche = 0;  // 1 while the beam has thrown it and not yet left it
  static constexpr int touch_timer = 0;

  void refresh() override;
  void timer(int n) override;
  // The beam entering the cell touches the lever (play throws it) and stops at its centre.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
