// The live background: cells behind the board that swell and turn red as the clock runs out.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class live_bg final : public entity {
 public:
  double beat_speed = 100;  // frames per unit of swelling; larger is slower
  colour color = c_cyan;    // the tint of every background cell
  double gb = 255;          // the green and blue share of the tint
  double r = 0;             // the red share

  void create() override;
  void step() override;
  void draw(gfx&) override {}
};

class backg_cell final : public entity {
 public:
  double size_w = 1;  // stretch factors, 1 to 1.12
  double size_h = 1;
  double g_w = 0;  // -1, 0 or 1: the current change of each factor
  double g_h = 0;
  entity_id bg = no_entity;  // the background that sets the tint and the pace

  void create() override;
  void step() override;
  void draw(gfx& g) override;

  // The look of the level within its robot: three that follow one another.
  static int picture_frame(double level_selected_rel);
};

}  // namespace vm::game
