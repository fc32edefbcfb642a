// Lookups of the scene's controller; a board without one behaves as a paused attempt.
#include "board/controller.h"

#include "platform/numbers.h"

namespace vm::game {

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
