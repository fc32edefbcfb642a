// Each layer's scenes and start-up hooks are connected here, the one place that sees them all.
#include "game/setup.h"

#include "art/catalogue.h"
#include "menus/menu_scene.h"
#include "startup/scenes.h"

namespace vm::game {

void setup_game(world& w) {
  art::register_all();
  register_scenes(w);
  w.find_scene("menu")->start = start_menu_scene;
  w.start_scene("boot");
}

}  // namespace vm::game
