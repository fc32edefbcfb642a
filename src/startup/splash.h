// The splash scene: the maker's logo and web address for three seconds, then the menu.
#pragma once

#include "platform/entity.h"

namespace vm::game {

class splash final : public entity {
 public:
  void create() override;
  void timer(int n) override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
