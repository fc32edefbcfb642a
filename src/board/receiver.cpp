// The receiver's facing is fixed; contact is judged by the tracer.
#include "board/receiver.h"

#include "board/emitter.h"
#include "board/geometry.h"

namespace vm::game {

void receiver::refresh() {
  sprite = art_registry::get().picture("el_receiver");
  frame_speed = 0.5;
  angle = 90 * byte[0];
}

void receiver::answer_beam(const beam_cell& self, beam_walk& b) {
  if (b.angle() == angle_neg(self.angle)) {
    b.set_contact();
    b.event(beam_event_kind::contact);
  }
  emitter::answer_beam(self, b);
}

}  // namespace vm::game
