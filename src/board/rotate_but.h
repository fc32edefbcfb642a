// The two rotate buttons: a press turns the selected mirror once, a hold repeats the turn.
#pragma once

#include "platform/entity.h"

namespace vm::game {

// A press turns at once, so a click is always one step; held, the button waits before it repeats
// (so a click of a few frames never turns twice), then turns every few frames.
inline constexpr int rotate_repeat_delay = 15;
inline constexpr int rotate_repeat_every = 4;

// Counts one more frame of a hold in `held` (0 before the press); true when the mirror turns in
// it: the first frame, then the frame `rotate_repeat_delay` later and every
// `rotate_repeat_every` after. The count stays within 1 .. delay + every however long the hold.
bool rotate_hold_frame(int& held);
// Frames of the hold that pass without a turn before the one that turns, from a count.
int frames_before_next_turn(int held);
// The frame of a hold (1 = the press) in which its n-th turn comes.
constexpr int rotate_turn_frame(int n) {
  return n <= 1 ? 1 : 1 + rotate_repeat_delay + rotate_repeat_every * (n - 2);
}

class rotate_but final : public entity {
 public:
  int counter = 0;  // frames of the hold under way, as rotate_hold_frame counts them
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
