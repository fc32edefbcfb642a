// The shop button: opens the coin shop from wherever it stands.
#pragma once

#include "ui/buttons.h"

namespace vm::game {

class mb_shop final : public generic_button {
 public:
  void create() override;
  void release() override;
};

}  // namespace vm::game
