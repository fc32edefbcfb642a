// The switch: worn down by the resting beam until it explodes. (`switch` is a C++ keyword.)
#pragma once

#include "board/element.h"

namespace vm::game {

class switch_ final : public g_gameobj {
 public:
  void refresh() override;
  void removed() override;
  void draw_extra(gfx& g, double scale, bool up) override;
  // The beam stops on the switch's centre, wearing it by one a frame.
  static void answer_beam(const beam_cell& self, beam_walk& beam);
};

}  // namespace vm::game
