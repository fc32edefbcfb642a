// Registration of every family of pictures and sounds.
#include "art/catalogue.h"

#include "art/board_art.h"
#include "art/marks.h"

namespace vm::art {

void register_all() {
  register_marks();
  register_board_art();
}

}  // namespace vm::art
