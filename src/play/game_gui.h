// The game controller of an attempt. For now the board's part of it: the attempt is live
// once the level has loaded, the beam reaching the receiver wins it, and the selected mirror
// is marked. The clock, power-ups, HUD and result grow here.
#pragma once

#include "board/controller.h"

namespace vm::game {

class game_gui final : public board_controller {
 public:
  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
