// The game's pictures and sounds, registered by name once at start-up.
#pragma once

namespace vm::art {

// Registers every picture and sound of the game (idempotent).
void register_all();

}  // namespace vm::art
