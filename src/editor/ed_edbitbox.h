// The flag box: the check boxes of byte 1 and the LINK, ROT+ and ROT- tools.
#pragma once

#include "editor/g_ed_bt_text.h"
#include "platform/entity.h"

namespace vm::editor {

class ed_edbitbox final : public entity {
 public:
  void create() override;
  void draw(gfx& g) override;
};

class ed_b_tie final : public g_ed_bt_text {
 public:
  bool armed = false;  // the next press on the board sets or clears the selection's link

  void create() override;
  void draw(gfx& g) override;

 protected:
  void act() override;
};

class ed_b_rot_av final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

class ed_b_rot_re final : public g_ed_bt_text {
 public:
  void create() override;

 protected:
  void act() override;
};

// The armed link tool, or null.
ed_b_tie* armed_tie(const world& w);
// ROT+ and ROT-: the selection turned, and the palette with it unless it is the selection.
void rotate_selection(world& w, int step);

}  // namespace vm::editor
