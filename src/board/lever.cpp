// The touch timer is renewed every frame the beam is in the cell, so one visit throws once.
#include "board/lever.h"

namespace vm::game {

void lever::refresh() {
  sprite = art_registry::get().picture("el_lever");
  touche = 0;
  frame_speed = 0;
  frame = byte[0];
}

void lever::timer(int n) {
  if (n == touch_timer) touche = 0;
}

}  // namespace vm::game
