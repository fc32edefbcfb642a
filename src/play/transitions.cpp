// The end of an attempt always leaves through a closing curtain, never by a bare scene change.
#include "play/transitions.h"

#include "content/globals.h"
#include "content/sound.h"
#include "progress/store.h"

namespace vm::game {

void return_to_menu(world& w) {
  w.particles().clear();
  create_courtain(w, -1);
  play_sfx(w, "snd_transition");
}

void retry_level(world& w) {
  globals& g = glob(w);
  if (!g.trial_run) count_level_start(w, int(g.level_selected_rel) - 1);
  g.retry = true;
  w.particles().clear();
  create_courtain(w, -1)->next_scene = "playground";
  play_sfx(w, "snd_transition");
}

void one_life_less(world& w) { glob(w).initial_menu = 3; }

}  // namespace vm::game
