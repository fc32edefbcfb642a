// The whole game wired together: pictures and sounds, scenes and the world's upward calls.
#pragma once

#include "platform/app.h"
#include "platform/world.h"

namespace vm::game {

// Registers the art and the scenes and starts the boot scene (the start-up runs at once).
void setup_game(world& w, const app_options& opts = {});

}  // namespace vm::game
