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

// A frame that is a button: its title is its label in cyan, 10 below the usual title line, and
// it is as wide as that title plus 40 and 130 high. `clicked` runs when the pointer button comes
// up after being held inside it on the frame before.
class frame_button : public frame {
 public:
  double pressed = 0;

  void create() override;
  void step() override;

 protected:
  virtual std::string label() const = 0;
  virtual void clicked() = 0;
};

// Creates a frame at (x, y) with `width` w and `height` h.
frame* create_frame(world& w, double x, double y, double width, double height);

}  // namespace vm::game
