// The two operations that end an attempt, with the curtain and heart monitor they work with.
#pragma once

#include "platform/world.h"
#include "play/courtain.h"
#include "play/guiheart.h"

namespace vm::game {

// Clears the particles, closes the curtain (which then opens the menu scene) and plays the
// transition sound.
void return_to_menu(world& w);
// Starts the same level again at once: a new game in the statistics (but in a designer's trial),
// through the closing curtain, and the opening one straight to the countdown.
void retry_level(world& w);
// A lost attempt returns to the level selector.
void one_life_less(world& w);

}  // namespace vm::game
