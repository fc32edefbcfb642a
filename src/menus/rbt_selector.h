// The robot selector of screen 20: the chosen pack's robots three to a row in a vertical scroll.
#pragma once

#include "menus/selector_frame.h"
#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/focus.h"

namespace vm::game {

inline constexpr double robot_cell_w = 285;
inline constexpr double robot_cell_h = 230;

class rbt_selector final : public selector_frame, public focusable {
 public:
  double robots = 0;
  double pressed = 0;
  double press_y = -1;
  double robot_pressed = -1;
  entity_id my_scroll = no_entity;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;
  void refresh(gfx& g);
  // One a robot card, inside the scroll view.
  void focus_targets(std::vector<focus_target>& out) const override;
};

// The scroll offset the list opens at: the row of the first robot with unfinished levels 70
// below the top, limited by the maximum; 0 with three robots or fewer.
double robot_start_offset(world& w, int pack, int robots, double max_scroll);

}  // namespace vm::game
