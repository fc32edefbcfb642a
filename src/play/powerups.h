// Using a power-up, and the flash that shows it was used.
#pragma once

#include <string>

#include "platform/entity.h"

namespace vm::game {

class game_gui;

// The power-ups by number, in the order of the goods.
inline constexpr int powerup_time = 0;
inline constexpr int powerup_nitro = 1;
inline constexpr int powerup_nanobots = 2;

// The clock the time power-up may not push past, in seconds.
inline constexpr double powerup_clock_most = 240;
// The seconds the pause panel and the result screen count the time power-up as adding.
inline constexpr double powerup_time_paused = 120;
inline constexpr double powerup_time_result = 60;

// Whether a power-up may be used on the attempt now: never while one of its kind runs; the time
// not when `seconds` more would take the clock past its most, nitro not on a meter below 8,
// the nanobots not with no switch standing. Whether one is left to use is the caller's question.
bool powerup_usable(int number, const game_gui& ctrl, double meter, double seconds);

// Uses one power-up of the item ("vm_time", "vm_nitro" or "vm_nanobots"): one fewer in the
// inventory (saved), achievement 12, the flash at `from`'s position, and the effect the
// controller applies. Callers only call it for an item they found clickable.
void execute_powerup(entity& from, const std::string& item);

// A used power-up's icon, zooming and fading out over 20 frames.
class gp_powup_deployed final : public entity {
 public:
  picture_id icon = no_picture;
  double alpha_ = 0.5;
  void create() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
