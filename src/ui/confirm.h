// The yes/no confirmation dialog and its two answer buttons.
#pragma once

#include <string>

#include "ui/buttons.h"
#include "ui/frame.h"

namespace vm::game {

// A family (the shop's dialogs derive from it). The opener creates it, sets its position,
// `width`, `height`, `title`, `title_col` and `q_text` at once, polls `answer` every frame
// and removes the dialog once it is 1 (yes) or -1 (no). The back key answers no. Removing
// the dialog removes its buttons, placed or not.
class confirm : public frame {
 public:
  std::string q_text;
  font_role q_font = font_role::title;
  colour q_color = c_white;
  double answer = 0;
  entity_id but_yes = no_entity;
  entity_id but_no = no_entity;

  void create() override;
  // The first update places the buttons, once the opener has set the geometry.
  void step() override;
  void draw(gfx& g) override;
  void removed() override;
};

// Answers yes on any release over it; the click sounds only when the press began on it.
class confirm_yes final : public generic_button {
 public:
  entity_id dialog = no_entity;
  void create() override;
  void release() override;
};

// Answers no on any release over it, and on the back key.
class confirm_no final : public generic_button {
 public:
  entity_id dialog = no_entity;
  void create() override;
  void release() override;
  void key(int code) override;
  // The safe answer is the one a dialog opens on.
  bool focus_default() const override { return true; }
};

// Opens a confirmation dialog unless one is open already (then null): at most one at a time.
confirm* open_confirm(world& w, double x, double y, double width, double height,
                      const std::string& title, colour title_col, const std::string& q_text);

}  // namespace vm::game
