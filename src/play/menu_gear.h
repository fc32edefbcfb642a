// The slowly turning gear of the menu backdrop, also carried by the curtain halves in play.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

class menu_gear final : public entity {
 public:
  double rotation_speed = 0;  // degrees a frame, positive counter-clockwise
  double size = 1;            // drawing scale on both axes
  double orig_x = 0;          // where it was made; the curtain moves it from there

  void create() override;
  void draw(gfx& g) override;
};

// Makes a gear at (x, y) turning at `speed` degrees a frame, drawn at `size`.
menu_gear* create_menu_gear(world& w, double x, double y, double speed, double size);

}  // namespace vm::game
