// The title screen's own controls: the pulsing "tap to start" and the exit button with its dialog.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/buttons.h"
#include "ui/focus.h"

namespace vm::game {

class tap_to_start final : public entity, public focusable {
 public:
  // entity::alpha is the glow's opacity; it steps by alpha_var between 1 and 0.4.
  double alpha_var = -0.05;

  void create() override;
  void release() override;
  void draw(gfx& g) override;
  void focus_targets(std::vector<focus_target>& out) const override;
};

// Absent on iOS, where a game does not quit itself.
class mb_exit_game final : public generic_button {
 public:
  entity_id dialog = no_entity;

  void create() override;
  void step() override;
  void release() override;
  void key(int code) override;

 private:
  void open_dialog();
};

}  // namespace vm::game
