// Its aim comes from the play stream, so a seeded run replays the same scramble.
#include "board/random_mirror.h"

#include "board/controller.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "platform/world.h"

namespace vm::game {

void random::refresh() {
  sprite = art_registry::get().picture("el_random");
  frame_speed = 0.5;
  angle = 0;
  wait = 2;
}

void random::step() {
  g_gameobj::step();
  const ray* r = w().first<ray>();
  if ((r && r->contact) || !controller_active(w())) return;
  wait -= 1;
  if (wait <= 0) {
    angle = w().play_random().irandom(31) * 11.25;
    wait = 2;
  }
}

void random::answer_beam(const beam_cell& self, beam_walk& b) {
  b.met_random();
  if (b.centred && !b.contact()) b.event(beam_event_kind::random_centre);
  mirror::answer_beam(self, b);
}

}  // namespace vm::game
