// The random mirror: re-aims at random every second frame while the attempt is live.
#pragma once

#include "board/element.h"

namespace vm::game {

class random final : public g_gameobj {
 public:
  double wait = 2;
  void refresh() override;
  void step() override;
};

}  // namespace vm::game
