// The switch: worn down by the resting beam until it explodes. (`switch` is a C++ keyword.)
#pragma once

#include "board/element.h"
#include "platform/numbers.h"

namespace vm::game {

class switch_ final : public g_gameobj {
 public:
  void refresh() override;
  void removed() override;
  void draw_extra(gfx& g, double scale, bool up) override;
  // One frame of beam on the switch: its strength falls by one. True when that wore it out
  // and it has not begun exploding: then it explodes.
  bool wear() {
    byte[3] -= 1;
    return byte[3] <= 0 && !truthy(exploding);
  }
  // The ring of strength left, at the scale the switch is drawn.
  void draw_strength_ring(gfx& g, double scale) const;
  // The beam stops on the switch's centre, wearing it by one a frame.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
