// The achievements button of the title screen, the list it opens and the list's entries.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/buttons.h"
#include "ui/frame.h"

namespace vm::game {

// Shows how many achievement levels were granted since the list was last opened.
class mb_achievements final : public generic_button {
 public:
  void create() override;
  void press() override;
  void release() override;
  void draw(gfx& g) override;
};

class achievement_list final : public frame {
 public:
  entity_id my_scroll = no_entity;
  entity_id my_close = no_entity;
  canvas_id surf = no_canvas;
  double lvl_sum = 0;  // the entries add their levels and maximum levels in their first frame
  double max_sum = 0;
  bool title_done = false;

  void create() override;
  void draw(gfx& g) override;
  void removed() override;
};

class achievement final : public entity {
 public:
  int n = 1;
  entity_id list = no_entity;
  double width = 780;
  double height = 118;
  bool read = false;
  std::string name;
  std::string desc1;
  std::string desc2;
  int maxlevel = 1;
  int level = 0;

  void step() override;
  void draw_into(gfx& g) const;
};

// Opens the list from the title screen: the camera pans right to it.
void open_achievement_list(world& w);

}  // namespace vm::game
