// The popup of a granted achievement: opens, stays two seconds, closes, across scene changes.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

class new_achievement final : public entity {
 public:
  double width = 30;
  double height = 64;
  double target = 340;
  canvas_id surf = no_canvas;
  static constexpr int close_timer = 0;

  void create() override;
  void step() override;
  void timer(int n) override;
  void draw(gfx& g) override;
  void removed() override;

 private:
  void place();
  void build_canvas(gfx& g);
};

}  // namespace vm::game
