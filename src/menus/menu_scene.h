// The menu scene's start.
#pragma once

#include "platform/world.h"

namespace vm::game {

// Creates the menu scene's first entities.
void start_menu_scene(world& w);

}  // namespace vm::game
