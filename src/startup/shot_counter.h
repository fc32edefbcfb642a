// The screenshot key: F12 saves "Screens/Screen_N.png" under the working folder.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class shot_counter final : public entity {
 public:
  void create() override;
  void key(int code) override;
};

}  // namespace vm::game
