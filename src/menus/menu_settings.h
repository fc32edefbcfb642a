// The settings side screen and the controls that lead to it and live on it.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/boxed.h"
#include "ui/buttons.h"
#include "ui/frame.h"
#include "ui/sound_switches.h"

namespace vm::game {

class mb_settings final : public generic_button {
 public:
  void create() override;
  void press() override;
  void release() override;
};

class menu_settings final : public frame {
 public:
  entity_id my_close = no_entity;
  entity_id my_mus = no_entity;
  entity_id my_sfx = no_entity;
  entity_id my_signin = no_entity;
  entity_id my_invite = no_entity;
  entity_id my_directional = no_entity;
  entity_id my_reminders = no_entity;

  void create() override;
  void draw(gfx& g) override;
  void removed() override;
};

class ms_directional final : public boxed_switch {
 public:
  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

// A control of a later part of the game, shown where it will stand: a dimmed box with its icon
// and name that takes no input.
class menu_disabled_box final : public entity {
 public:
  double width = 410;
  double height = 116;
  picture_id icon = no_picture;
  int text_message = -1;
  bool framed = false;  // a frame with a title instead of a box with a button

  void draw(gfx& g) override;
};

// Creates the settings screen at its place in column 1 unless one exists.
void open_menu_settings(world& w);

}  // namespace vm::game
