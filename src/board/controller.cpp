// Lookups of the scene's controller; a board without one behaves as a paused attempt.
#include "board/controller.h"

#include "content/globals.h"
#include "platform/numbers.h"

namespace vm::game {

void board_controller::set_switches(double n) { glob(w()).switchs = n; }

board_controller* controller(const world& w) { return w.first<board_controller>(true); }

bool controller_active(const world& w) {
  const board_controller* c = controller(w);
  return c && truthy(c->active);
}

bool controller_connected(const world& w) {
  const board_controller* c = controller(w);
  return c && truthy(c->connected);
}

}  // namespace vm::game
