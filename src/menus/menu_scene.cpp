// The menu scene is one controller; it builds the screens it starts on.
#include "menus/menu_scene.h"

#include "menus/menu_controller.h"

namespace vm::game {

void start_menu_scene(world& w) { w.create<menu_controller>(0, 0); }

}  // namespace vm::game
