// What the controller needs of kinds that come with other parts of the game.
#pragma once

#include <functional>

#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

// Each is set by the program; an unset hook means that part is not in this build.
struct play_hooks {
  // The pause button of the HUD, centred at (x, y).
  std::function<void(world&, double x, double y)> create_pause_button;
  // Every glitch on the board explodes (a won attempt).
  std::function<void(world&)> explode_glitches;
  // The shine that runs along the winning beam; the result message waits while it runs.
  std::function<void(world&, double x, double y)> create_shine;
  std::function<bool(const world&)> shine_exists;
  // The nanobots button of a won attempt with switches left; returns its id.
  std::function<entity_id(world&, double x, double y)> create_nanobots_button;
};
play_hooks& hooks_for_play();

// Whether the pause panel is up (the nanobots wait for it to go).
bool pause_panel_exists(const world& w);

}  // namespace vm::game
