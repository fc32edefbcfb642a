// The two rotate buttons: held down, they turn the selected mirror once every four frames.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class rotate_but final : public entity {
 public:
  int counter = 0;
  // The press held now started off the board: one that starts on a cell is the player's
  // reach for a mirror there, however close the cell lies to the button.
  bool press_off_board = false;
  void create() override;
  void global_press() override;
  void step() override;
  void draw(gfx& g) override;
  // +1 (counter-clockwise) on the left half of the scene, -1 on the right.
  int direction() const;
};

}  // namespace vm::game
