// The mirror: 32 positions 11.25 degrees apart, turned by the player or turning by itself.
#pragma once

#include "board/element.h"

namespace vm::game {

inline constexpr int mirror_positions = 32;

class mirror final : public g_gameobj {
 public:
  double position = 0;      // picture frame; angle = position x 11.25
  double turning_rate = 0;  // positions a frame: 0, +0.5 or -0.5

  void refresh() override;
  void step() override;
  void press() override;
  // One position counter-clockwise (+1) or clockwise (-1), wrapping.
  void turn(int steps);
  // At its centre the beam reflects off the mirror's line; straight back is an overload.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

// Wraps a position into 0 <= p < count.
double wrap_position(double p, double count);

}  // namespace vm::game
