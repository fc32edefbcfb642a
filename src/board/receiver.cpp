// The receiver's facing is fixed; contact is judged by the tracer.
#include "board/receiver.h"

namespace vm::game {

void receiver::refresh() {
  sprite = art_registry::get().picture("el_receiver");
  frame_speed = 0.5;
  angle = 90 * byte[0];
}

}  // namespace vm::game
