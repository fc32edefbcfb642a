// The hooks of the play layer, filled in by the program.
#include "play/play_hooks.h"

namespace vm::game {

play_hooks& hooks_for_play() {
  static play_hooks h;
  return h;
}

// The pause panel is a kind of the pause menu, which is not part of this build yet: no
// panel can be up.
bool pause_panel_exists(const world&) { return false; }

}  // namespace vm::game
