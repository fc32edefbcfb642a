// The switch: worn down by the resting beam until it explodes. (`switch` is a C++ keyword.)
#pragma once

#include "board/element.h"

namespace vm::game {

class switch_ final : public g_gameobj {
 public:
  void refresh() override;
  void removed() override;
  void draw_extra(gfx& g, double scale, bool up) override;
};

}  // namespace vm::game
