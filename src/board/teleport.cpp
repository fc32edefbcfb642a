// A teleport's picture frame is its colour.
#include "board/teleport.h"

namespace vm::game {

void teleport::refresh() {
  sprite = art_registry::get().picture("el_teleport");
  frame_speed = 0;
  frame = colour_index;
}

void teleport::answer_beam(const beam_cell&, beam_walk& b) {
  if (!b.centred) return;
  b.teleport(b.board().teleport_partner(b.cell));
}

}  // namespace vm::game
