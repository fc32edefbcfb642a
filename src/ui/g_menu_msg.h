// The message popup: a frame that grows open from the middle of the view and closes by its button.
#pragma once

#include "ui/frame.h"

namespace vm::game {

// The opener creates it, sets y (its top edge) and any of the fields below in the same
// frame; the popup keeps itself centred in the view. It grows by 50 a frame to `w_obj`;
// its button is honoured only once it is fully open, and then it shrinks and removes
// itself. While it lives the screen's close button underneath is suspended.
class g_menu_msg final : public frame {
 public:
  double w_obj = 600;    // target width while open; 100 once closing
  double gm_title = -1;  // message numbers, each shown when above 0
  colour gm_title_colour = c_yellow;
  double gm_mess1 = -1;
  double gm_mess2 = -1;
  colour gm_mess_colour = c_white;
  double my_x_close =
      1;  // 1: a close button on the top edge; 0: an accept button on the bottom edge
  entity_id my_x = no_entity;        // its own button, once created
  entity_id previous_x = no_entity;  // the close button beneath, suspended while the popup lives

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;

 private:
  void centre();
};

// Opens a message popup with its top edge at y unless one is open already (then null).
g_menu_msg* open_menu_msg(world& w, double y);

}  // namespace vm::game
