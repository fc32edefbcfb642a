// The strip under each selector: coins, the three power-up counts and the shop button.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

class menu_lowerpannel final : public entity {
 public:
  entity_id my_but = no_entity;  // its shop button
  canvas_id surf = no_canvas;
  double empty_surf = 1;  // 1: redraw the canvas at the next draw

  void create() override;
  void draw(gfx& g) override;
  void removed() override;
  // Redraws the canvas now (the coin shop calls it after a buy).
  void refresh(gfx& g);
};

}  // namespace vm::game
