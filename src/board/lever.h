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
  // The beam is in the lever's cell this frame: its touch lasts two frames more. True when
  // the lever was not still touched, so that it throws now.
  bool touched() {
    timers[touch_timer] = 2;
    return touche == 0;
  }
  // Thrown: it stays touched and its picture flips.
  void thrown() {
    touche = 1;
    frame = frame == 1 ? 0 : 1;
  }
  // The beam entering the cell touches the lever (play throws it) and stops at its centre.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
