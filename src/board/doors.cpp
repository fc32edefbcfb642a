// A door's positions wrap at its picture's frame count, like a mirror's at 32.
#include "board/doors.h"

#include <cmath>

#include "board/mirror.h"
#include "board/ray.h"
#include "content/helpers.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

void door::set_up(const char* picture) {
  sprite = art_registry::get().picture(picture);
  position = byte[0];
  angle = position * 22.5;
  mask = 15;
  turning_rate = 0;
  if (bit_get(byte[1], 0) == 1) turning_rate = 0.5;
  if (bit_get(byte[1], 1) == 1) turning_rate = -0.5;
  frame = position;
}

void door::step() {
  g_gameobj::step();
  const picture_def* def = gfx::picture_info(sprite);
  const double frames = def ? def->frames : 8;
  position = wrap_position(position + turning_rate, frames);
  const ray* r = w().first<ray>();
  if (r && r->contact) {
    position = idiv(angle, 22.5);
    turning_rate = 0;
  } else {
    angle = position * 22.5;
  }
  frame = position;
}

bool door::aligned(double beam) const {
  const double m = std::fmod(beam, 180.0);
  return m > angle - 11.25 && m < angle + 11.25;
}

}  // namespace vm::game
