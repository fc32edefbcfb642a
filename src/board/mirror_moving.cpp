// At most one position a frame: the remembered point jumps to the pointer after each turn.
#include "board/mirror_moving.h"

#include "board/mirror.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

// Turns the selected mirror by dragging around it. A press away from the mirrors stores a
// reference point; while the pointer is held, step measures the angle swept from that point about
// the mirror's centre and calls mirror::turn. A pointer over any mirror blocks both.
bool pointer_over_mirror(const world& w) {
  const pointer_state& p = w.pointer();
  for (const mirror* m : w.each<mirror>()) {
    if (m->bounds().contains(p.x, p.y)) return true;
  }
  return false;
}

void mirror_moving::global_press() {
  if (pointer_over_mirror(w())) return;
  remembered_x = w().pointer().x;
  remembered_y = w().pointer().y;
}

void mirror_moving::step() {
  mirror* m = w().get<mirror>(glob(w()).selected);
  const pointer_state& p = w().pointer();
  if (!m || !p.held || pointer_over_mirror(w())) return;
  const double d = angle_diff(point_direction(m->x, m->y, p.x, p.y),
                              point_direction(m->x, m->y, remembered_x, remembered_y));
  const double k = idiv(d, 11.25);
  // Short sweeps leave the remembered point alone so that they add up: at 4 degrees a frame, the
  // third frame reaches 12 and turns the mirror.
  if (k == 0) return;
  m->turn(k > 0 ? 1 : -1);
  remembered_x = p.x;
  remembered_y = p.y;
}

}  // namespace vm::game
