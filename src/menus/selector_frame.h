// What the pack, robot and level selectors share: their canvas and their three controls.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/frame.h"

namespace vm::game {

class selector_frame : public frame {
 public:
  canvas_id surf = no_canvas;
  entity_id my_close = no_entity;
  entity_id my_settings = no_entity;
  entity_id my_panel = no_entity;

 protected:
  // The close button, the settings button and the lower panel, at their places on the frame.
  void create_controls();
  // Frees the canvas and removes the three controls.
  void remove_controls();
};

}  // namespace vm::game
