// The mine pulses; a beam on its centre is overloaded.
#include "board/mine.h"

namespace vm::game {

void mine::refresh() {
  sprite = art_registry::get().picture("el_mine");
  frame_speed = 0.5;
}

void mine::answer_beam(const beam_cell&, beam_walk& b) {
  if (!b.centred) return;
  b.add_point(b.px, b.py, 1);
  b.set_overload(overload_cause::mine);
  b.event(beam_event_kind::mine_hit);
}

}  // namespace vm::game
