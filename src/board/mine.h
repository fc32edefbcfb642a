// The mine: a beam on its centre overloads and fills the meter three times as fast.
#pragma once

#include "board/element.h"

namespace vm::game {

class mine final : public g_gameobj {
 public:
  void refresh() override;
};

}  // namespace vm::game
