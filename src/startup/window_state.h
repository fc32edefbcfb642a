// The desktop window's fullscreen choice and size, kept in the settings file between runs.
#pragma once

#include "platform/world.h"

namespace vm::game {

// Puts the window back as the last run left it and remembers every later change.
void restore_window(world& w);
// Writes the window's state: whether it is fullscreen, and its size when it is not.
void remember_window(world& w);

}  // namespace vm::game
