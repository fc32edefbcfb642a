// A hold is counted from its press and forgotten on its release, so no press finishes another's.
#include "board/rotate_but.h"

#include "board/controller.h"
#include "board/geometry.h"
#include "board/mirror.h"
#include "content/globals.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

bool rotate_hold_frame(int& held) {
  held += 1;
  // With a delay of 15 and a repeat of 4 the count climbs to 19, and the next frame wraps 20 back
  // to 16, so turns fall on frames 1, 16, 20, 24.
  if (held > rotate_repeat_delay + rotate_repeat_every) held = rotate_repeat_delay + 1;
  return held == 1 || held == rotate_repeat_delay + 1;
}

// Runs the count forward on its own copy, so the caller's hold is not advanced: from 0 it gives 0,
// from 1 it passes 2 to 15 and gives 14.
int frames_before_next_turn(int held) {
  int k = 0;
  while (!rotate_hold_frame(held)) ++k;
  return k;
}

void rotate_but::create() {
  sprite = art_registry::get().picture("rotate_button");
  depth = -20;
  counter = 0;
}

void rotate_but::global_press() {
  const point o = board_origin(w());
  const pointer_state& p = w().pointer();
  const bool on_board = p.x >= o.x && p.x < o.x + board_columns * cell_size && p.y >= o.y &&
                        p.y < o.y + board_rows * cell_size;
  // Judged at the press and not in step, so a hold that slides from the board onto the button
  // stays refused.
  press_off_board = !on_board;
}

int rotate_but::direction() const { return x < w().current().width / 2.0 ? 1 : -1; }

void rotate_but::step() {
  mirror* m = w().get<mirror>(glob(w()).selected);
  const pointer_state& p = w().pointer();
  if (!m || !controller_active(w()) || !p.held || !press_off_board ||
      point_distance(x, y, p.x, p.y) > 75) {
    // A broken hold starts over: once the conditions are met again, the next frame counts as 1 and
    // turns at once.
    counter = 0;
    return;
  }
  if (rotate_hold_frame(counter)) m->turn(direction());
}

void rotate_but::draw(gfx& g) {
  g.sprite(sprite, 0, x, y, direction() > 0 ? 1 : -1, 1, 0, c_white, 1);
}

}  // namespace vm::game
