// The emitter owns the ray and gives it its direction at the start of every trace.
#include "board/emitter.h"

#include "board/ray.h"
#include "platform/world.h"

namespace vm::game {

void emitter::refresh() {
  sprite = art_registry::get().picture("el_emitter");
  frame_speed = 0.5;
  angle = 90 * byte[0];
  ray* r = w().create<ray>(x, y);
  r->angle = angle;
  ray_id = r->id();
}

void emitter::step() {
  g_gameobj::step();
  if (ray* r = w().get<ray>(ray_id)) r->angle = angle;
}

void emitter::answer_beam(const beam_cell&, beam_walk& b) {
  b.add_point(b.px + 8 * b.sx, b.py + 8 * b.sy, 1);
  b.set_ready();
}

}  // namespace vm::game
