// The hooks of the play layer, filled in by the program.
#include "play/play_hooks.h"

#include "play/game_pause.h"

namespace vm::game {

play_hooks& hooks_for_play() {
  static play_hooks h;
  return h;
}

bool pause_panel_exists(const world& w) { return game_pause_exists(w); }

}  // namespace vm::game
