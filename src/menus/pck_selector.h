// The pack selector of screen 10: one card per pack, side by side in a scroll strip.
#pragma once

#include "menus/selector_frame.h"
#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/focus.h"

namespace vm::game {

class pck_selector final : public selector_frame {
 public:
  entity_id my_scroll = no_entity;

  void create() override;
  void draw(gfx& g) override;
  void removed() override;
};

class pck_frame final : public entity, public focusable {
 public:
  double my_number = 0;  // pack index + 1
  double width = 230;
  double height = 313;
  double pressed = 0;
  double press_x = 0;  // content x where the press began
  double robots = -1;
  double lr = 0;       // robots solved
  double perc = 0;     // pack percentage
  colour col = c_red;  // decided on creation
  entity_id selector = no_entity;

  void create() override;
  void step() override;
  void draw(gfx&) override {}
  // Draws the card into the selector's canvas (nothing when the canvas does not exist).
  void refresh(gfx& g);
  void focus_targets(std::vector<focus_target>& out) const override;
};

// Creates the pack selector with its top-left corner at (x, y) and its cards.
pck_selector* create_pck_selector(world& w, double x, double y);

}  // namespace vm::game
