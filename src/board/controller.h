// The part of the game controller that the board reads and writes.
#pragma once

#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

// The game controller (`game_gui`) derives from this, so the board can read whether the
// attempt is live without standing on the play layer.
class board_controller : public entity {
 public:
  double active = 0;            // the attempt is live: the clock runs and the meter moves
  double connected = 0;         // the beam has reached the receiver
  double time = 0;              // seconds left on the clock
  double terminator_count = 0;  // glitches tapped in this attempt
};

// The controller of the scene, or null.
board_controller* controller(const world& w);
bool controller_active(const world& w);
bool controller_connected(const world& w);

}  // namespace vm::game
