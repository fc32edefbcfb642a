// A byte box of the editor's top bar: shows one byte of the selection and asks for a new one.
#pragma once

#include <string>

#include "platform/entity.h"

namespace vm::editor {

class ed_textbox final : public entity {
 public:
  std::string my_title = " ";
  int my_value = 0;
  int dialog = -1;  // the pending prompt's id, -1 when none

  void create() override;
  void press() override;
  void async(const async_event& ev) override;
  void draw(gfx& g) override;

  // The byte this box stands for: the digit that ends its title (-1 without one).
  int byte_index() const;
};

// The byte box of byte k, suspended or not; null when there is none.
ed_textbox* byte_box(const world& w, int k);

}  // namespace vm::editor
