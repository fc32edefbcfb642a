// A turning door's positions wrap at its picture's frame count, like a mirror's at 32. A still
// door keeps the position its record gives, even one past its frames: from 180 degrees on it
// lies across every beam.
#include "board/doors.h"

#include <cmath>

#include "board/geometry.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "content/helpers.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

double door::frames() const {
  const picture_def* def = gfx::picture_info(sprite);
  return def ? def->frames : 8;
}

void door::set_up(const char* picture) {
  sprite = art_registry::get().picture(picture);
  position = byte[0];
  mask = 15;
  turning_rate = 0;
  if (bit_get(byte[1], 0) == 1) turning_rate = 0.5;
  if (bit_get(byte[1], 1) == 1) turning_rate = -0.5;
  // Brought into its frames now, a turning door turns on smoothly from its first frame.
  if (turning_rate != 0) position = wrap_position(position, frames());
  angle = position * 22.5;
  frame = position;
}

void door::step() {
  g_gameobj::step();
  if (turning_rate != 0) position = wrap_position(position + turning_rate, frames());
  const ray* r = w().first<ray>();
  if (r && r->contact) {
    position = idiv(angle, 22.5);
    turning_rate = 0;
  } else {
    angle = position * 22.5;
  }
  frame = position;
}

bool door::door_aligned(double beam, double door_angle) {
  // The beam's direction lies in 0 to 360, where the remainder is a subtraction at most.
  const double m = beam >= 0 && beam < 180     ? beam
                   : beam >= 180 && beam < 360 ? beam - 180
                                               : std::fmod(beam, 180.0);
  return m > door_angle - 11.25 && m < door_angle + 11.25;
}

void adoor::answer_beam(const beam_cell& self, beam_walk& b) {
  if (door_aligned(b.angle(), self.angle)) return;
  b.add_point(b.nx, b.ny, 1);
  b.set_ready();
}

void rdoor::answer_beam(const beam_cell& self, beam_walk& b) {
  if (door_aligned(b.angle(), self.angle)) return;
  const double r = get_refl_angle(b.board(), b.px, b.py, b.angle());
  if (r < 0) return;
  const double nd = angle_reflection(b.angle(), r);
  if (nd == angle_neg(b.angle())) b.set_overload(overload_cause::sent_back);
  b.angle() = nd;
  b.add_point(b.nx, b.ny, 1);
}

}  // namespace vm::game
