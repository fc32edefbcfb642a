// The mine's effect on the beam belongs to the tracer; the mine itself only pulses.
#include "board/mine.h"

namespace vm::game {

void mine::refresh() {
  sprite = art_registry::get().picture("el_mine");
  frame_speed = 0.5;
}

}  // namespace vm::game
