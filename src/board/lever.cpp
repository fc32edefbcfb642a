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

void lever::answer_beam(const beam_cell&, beam_walk& b) {
  b.event(beam_event_kind::lever_touched);
  b.add_point(b.px, b.py, 1);
  if (b.centred) b.set_ready();
}

}  // namespace vm::game
