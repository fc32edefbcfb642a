// The boxed button and boxed switch: a wide chamfered box with the round button at one end.
#pragma once

#include "ui/buttons.h"

namespace vm::game {

// Driven by polling the pointer against its box, never by the press and release events
// over its image: holding inside presses it, letting go inside clicks, sliding off cancels.
// A screen acts in its own step, which runs before the kit's: `pressed` still 1 with the
// pointer no longer held means the press has just ended inside the box.
class boxed_button : public generic_button {
 public:
  double width = 352;  // the box, centred on the entity's position
  double height = 116;
  double button_left = 0;  // 1 puts the button at the box's left end
  double but_x = 0;        // x of the button image, recomputed at every draw

  void step() override;
  void draw(gfx& g) override;
  // The box polling alone drives boxed controls: a release over the image at the box's
  // centre must not end the press before the screen's step has seen it.
  void press() final {}
  void release() final {}
  void focus_targets(std::vector<focus_target>& out) const override;

 protected:
  // Inside the box, edges included.
  bool in_box(double px, double py) const;
  void draw_boxed(gfx& g);
};

// A boxed button that flips `status`. Letting go, or sliding off the box while held, counts
// as a release; while a dialog or the shop is open the flip waits, and happens in the first
// frame after it has gone.
class boxed_switch : public boxed_button {
 public:
  double status = 1;

  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
