// The round button and the controls built on it: the menu switch and the close button.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "ui/focus.h"

namespace vm::game {

// A family: screens derive their buttons from it and add their action to the release,
// calling the kit's handlers around their own. Acts on the press and release events over
// its image; beneath an open dialog or popup a press does nothing.
class generic_button : public entity, public focusable {
 public:
  picture_id icon = no_picture;  // drawn over the button; the close icon until a kind sets its own
  double pressed = 0;            // 1 while held down; also the button image's frame
  double clickable = 1;          // 0: presses do nothing
  bool first_focus = false;      // the keys' focus goes to it when it appears

  // Its extent, while it is clickable.
  void focus_targets(std::vector<focus_target>& out) const override;
  bool focus_default() const override { return first_focus; }

  void create() override;
  void press() override;
  void release() override;
  void draw(gfx& g) override;

  // The button's press handling: held down, if clickable.
  void button_press();
  // The button's release handling: the click (while sound effects are on) if it was held down.
  void button_release();

 protected:
  // The button image in the frame `pressed` chooses, then the icon, at (bx, by).
  void draw_button(gfx& g, double bx, double by) const;
};

// Whether a switch must hold still: a confirmation dialog or the coin shop is open, or a
// popup lies over it.
bool switch_waits(const entity& e);
// The menu switch's release handling, shared by the boxed switch: unless the switch must
// wait, the button's release handling and then `status` flips. True when it flipped.
bool menu_switch_release(generic_button& b, double& status);

// A button that flips `status` on any release over it, whether or not the press began on it.
class g_mswitch : public generic_button {
 public:
  double status = 1;  // 1 on, 0 off

  void release() override;
  void draw(gfx& g) override;

 protected:
  // Whether the switch shows on; a switch whose setting is read another way says so here.
  virtual bool shows_on() const { return truthy(status); }
};

// The close button every screen and popup carries. Its release runs the menu's back
// navigation, or, in play and inside a popup, only sets `activated` for its owner to read
// and clear. The back key works it while it shows the close icon.
class mb_back_settings : public generic_button {
 public:
  double activated = 0;

  void create() override;
  void release() override;
  void key(int code) override;
  // A tick or accept button moves a page or popup on: the keys' focus goes to it.
  bool focus_default() const override;

  // The close button's release handling: the button's, then `activated` or the navigation.
  void back_release();
};

}  // namespace vm::game
