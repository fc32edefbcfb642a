// Using a power-up, and the flash that shows it was used.
#pragma once

#include <string>

#include "platform/entity.h"

namespace vm::game {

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
