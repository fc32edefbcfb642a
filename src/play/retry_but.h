// The retry button of the failure message and the pause panel: the same level again, at once.
#pragma once

#include "ui/buttons.h"

namespace vm::game {

class gb_retry final : public generic_button {
 public:
  void create() override;
  void press() override;
  void release() override;
};

}  // namespace vm::game
