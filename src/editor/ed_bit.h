// A flag check box of the flag box: one bit of one byte of the selection.
#pragma once

#include <string>

#include "platform/entity.h"

namespace vm::editor {

class ed_bit final : public entity {
 public:
  int byte = 1;
  int bit = 0;
  int value = 0;   // 0 or 1
  int active = 1;  // 1 when enabled
  std::string title = "bitebite";

  void create() override;
  void press() override;
  void draw(gfx& g) override;
};

}  // namespace vm::editor
