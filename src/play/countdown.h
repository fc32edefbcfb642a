// The 3-2-1 countdown that rises into view and makes the attempt live.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/frame.h"

namespace vm::game {

// The countdown panel and the tutorial panel lie in front of the HUD and behind the curtain.
inline constexpr double depth_play_panel = -200;

// A framed panel 300 by 200 whose position is its top-left corner.
class countdown final : public frame {
 public:
  double secs = 3;   // seconds still to count
  double y_obj = 0;  // the resting top of the panel

  static constexpr int tick_timer = 0;

  void create() override;
  void step() override;
  void timer(int n) override;
  void draw(gfx& g) override;

 private:
  void show_number() const;
};

// The zooming digit of the countdown: it swells and fades out in 20 frames.
class countdown_number final : public entity {
 public:
  double number = 0;  // the digit shown; set by the creator
  // Its opacity is the entity's `alpha`, 0.5 at first.

  void create() override;
  void step() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
