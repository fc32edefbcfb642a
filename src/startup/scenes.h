// The game's five scenes and the start of the two that belong to the start-up.
#pragma once

#include "platform/world.h"

namespace vm::game {

// Adds `boot`, `splash`, `menu`, `playground` and `editor`, in that order; boot creates
// `init` and splash creates `splash`. The others are started by their own layers.
void register_scenes(world& w);

}  // namespace vm::game
