// Drag turning: sweeping the pointer around the selected mirror turns it a position at a time.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class mirror_moving final : public entity {
 public:
  double remembered_x = 0;
  double remembered_y = 0;
  void global_press() override;
  void step() override;
};

// True when the pointer stands over any mirror.
bool pointer_over_mirror(const world& w);

}  // namespace vm::game
