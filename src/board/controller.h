// The part of the game controller that the board reads, and the few things it asks of it.
#pragma once

#include <cstdint>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::game {

class ray;

// The game controller (`game_gui`) derives from this, so the board can read whether the
// attempt is live without standing on the play layer. Its fields are read across play and
// written only by the controller: others ask it through the methods below.
class board_controller : public entity {
 public:
  double active = 0;            // the attempt is live: the clock runs and the meter moves
  double connected = 0;         // the beam has reached the receiver
  double time = 0;              // seconds left on the clock
  double terminator_count = 0;  // glitches tapped in this attempt

  // The attempt stops (the countdown, the tutorial, the pause, the result) or goes on.
  void hold() { active = 0; }
  void go_live() { active = 1; }
  // The switches still standing, the global `switchs`: counted when the board is made,
  // lowered as they break.
  void set_switches(double n);
  // A glitch was tapped away; the attempt's count of them.
  double count_glitch() { return terminator_count += 1; }

  // What this frame's walk of the beam met (the ray's last walk), handed over right after the
  // walk, with whether the attempt was live: the attempt applies it. A bare controller (the
  // tests') applies nothing.
  virtual void beam_walked(ray& r, bool live) {
    (void)r;
    (void)live;
  }

  // The HUD's still parts, which the live background paints over its cells into its canvas, so
  // a frame copies them with the cells rather than drawing them again; and a number that
  // changes whenever their picture would. A bare controller has none.
  virtual void paint_still_hud(gfx& g) const { (void)g; }
  virtual std::uint64_t still_hud_look() const { return 0; }
};

// The controller of the scene, or null.
board_controller* controller(const world& w);
bool controller_active(const world& w);
bool controller_connected(const world& w);

}  // namespace vm::game
