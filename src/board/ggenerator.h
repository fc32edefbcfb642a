// The glitch generator: raises the level's glitch cap and spawns glitches while play is live;
// it is never entered in the grid.
#pragma once

#include "board/element.h"

namespace vm::game {

class ggenerator final : public g_gameobj {
 public:
  void refresh() override;
  void step() override;
};

}  // namespace vm::game
