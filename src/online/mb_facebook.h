// The sign-in button of the settings screen: signs in or out, and shows how the sign-in stands.
#pragma once

#include "ui/boxed.h"

namespace vm::game {

class mb_facebook final : public boxed_button {
 public:
  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

// The status light: a black disc with a coloured one inside, centred at (x, y).
void draw_status_light(gfx& g, double x, double y, colour c);

}  // namespace vm::game
