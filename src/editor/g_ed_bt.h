// The palette's type buttons: step the palette element through the 25 types, either way.
#pragma once

#include "platform/entity.h"

namespace vm::editor {

// The next type code after `type` one step either way, wrapping 24 and 0 into each other.
int step_type(int type, int step);

class g_ed_bt : public entity {
 public:
  void create() override;
  void press() override;

 protected:
  virtual int type_step() const = 0;
};

class ed_b_prev final : public g_ed_bt {
  int type_step() const override { return -1; }
};

class ed_b_next final : public g_ed_bt {
 public:
  void create() override;

 private:
  int type_step() const override { return 1; }
};

}  // namespace vm::editor
