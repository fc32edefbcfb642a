// The editor's text buttons: a plate with a title that acts on the press.
#pragma once

#include <string>

#include "platform/entity.h"

namespace vm::editor {

class g_ed_bt_text : public entity {
 public:
  std::string title;

  void create() override;
  void press() override;
  void draw(gfx& g) override;

  // Whether pointer 0 is held within 32 px of the button on both axes.
  bool held_on() const;

 protected:
  virtual void act() = 0;
  // The title in white outlined text over the button.
  void draw_title(gfx& g) const;
};

}  // namespace vm::editor
