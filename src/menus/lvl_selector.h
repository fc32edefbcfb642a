// The level selector of screen 30: the chosen robot and its levels, four to a row.
#pragma once

#include "menus/selector_frame.h"
#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/focus.h"

namespace vm::game {

class lvl_selector final : public selector_frame, public focusable {
 public:
  double pressed = 0;
  double press_x = -1;
  double press_y = -1;
  double level_pressed = -1;
  double perc = 0;        // the robot's percentage
  double last_level = 0;  // its finished levels

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;
  void refresh(gfx& g);
  // One a level button.
  void focus_targets(std::vector<focus_target>& out) const override;
};

// The level under a point of the press area, from its top-left corner: 4 x row + column.
int level_under(double mx, double my);
// The statistics of a level start and the selection of level `level_pressed` (from 0) of the
// selected robot.
void start_selected_level(world& w, int level_pressed);

}  // namespace vm::game
