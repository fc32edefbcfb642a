// The shop button: opens the coin shop from wherever it stands.
#pragma once

#include <functional>

#include "ui/buttons.h"

namespace vm::game {

class mb_shop final : public generic_button {
 public:
  void create() override;
  void release() override;
};

// Opens the coin shop; filled in by the shop itself. Unset, the button clicks and nothing opens.
std::function<void(world&)>& open_shop_hook();

}  // namespace vm::game
