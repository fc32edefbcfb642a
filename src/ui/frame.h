// The frame: a nine-piece panel with an optional title, and the base of every dialog and screen
// panel.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::game {

// A family: dialogs, popups and screens are frames with content of their own. Its position
// is its top-left corner; it draws the frame and then its title. Inside a kind derived from
// it, `frame` names this class: the picture's frame is `entity::frame` there.
class frame : public entity {
 public:
  std::string title;  // "" draws no title
  colour title_col = c_yellow;
  font_role title_fnt = font_role::title;
  double title_vert_adj = 0;  // added to the title's y; negative raises it
  double width = 100;
  double height = 100;

  void create() override;
  void draw(gfx& g) override;

 protected:
  // The frame and its title, for kinds that draw more on top.
  void draw_panel(gfx& g) const;
};

// A panel whose presence holds the switches still (the coin shop is one): while any exists,
// a menu switch or boxed switch does not flip.
class blocking_panel : public frame {};

// Creates a frame at (x, y) with `width` w and `height` h.
frame* create_frame(world& w, double x, double y, double width, double height);

}  // namespace vm::game
