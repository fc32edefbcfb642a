// A mirror freezes on its whole position once the beam has reached the receiver.
#include "board/mirror.h"

#include "board/geometry.h"
#include "board/ray.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

// Keeps a mirror's position, angle and picture in step. refresh reads the start from the level
// bytes, step adds the mirror's own turning and derives the angle, and answer_beam reflects the
// beam off that angle. press selects the mirror that drag turning then moves through turn.
double wrap_position(double p, double count) { return wrap(p, count); }

void mirror::refresh() {
  sprite = art_registry::get().picture("el_mirror");
  position = byte[0];
  if (position == 0) position = w().play_random().irandom(mirror_positions - 1);
  turning_rate = 0;
  if (bit_get(byte[1], 0) == 1) turning_rate = 0.5;
  // Tested second, so -0.5 wins when both bits are set.
  if (bit_get(byte[1], 1) == 1) turning_rate = -0.5;
  angle = position * 11.25;
  frame = position;
}

void mirror::turn(int steps) { position = wrap_position(position + steps, mirror_positions); }

void mirror::step() {
  g_gameobj::step();
  position = wrap_position(position + turning_rate, mirror_positions);
  const ray* r = w().first<ray>();
  if (r && r->contact) {
    // Drops the turn just added: position 5.5 left angle at 61.875, which divides to 5. The angle
    // is not rewritten, so later frames get 5 again.
    position = idiv(angle, 11.25);
    turning_rate = 0;
    glob(w()).selected = no_entity;
  } else {
    angle = position * 11.25;
  }
  frame = position;
  if (glob(w()).selected == id() && depth_ != depth_up) glob(w()).selected = no_entity;
}

void mirror::answer_beam(const beam_cell& self, beam_walk& b) {
  if (!b.centred) return;
  b.add_point(b.px, b.py, 1);
  const double nd = angle_reflection(b.angle(), self.angle);
  // A beam at 90 on a mirror at 0 gives -90, so 270, which is also its reverse.
  if (nd == angle_neg(b.angle())) b.set_overload(overload_cause::sent_back);
  b.angle() = nd;
}

void mirror::press() {
  if (fully_up()) glob(w()).selected = id();
}

}  // namespace vm::game
