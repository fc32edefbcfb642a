// The pictures and sounds of the game board: elements, walls, doors, selectors.
#pragma once

namespace vm::art {

// Pictures of every board element (emitter, receiver, mirrors, switch, mine, doors,
// the ten wall kinds, lever, teleports, glitch generator), the board cell and hole,
// the mirror selector and the rotate button; sounds of switches, overload, random
// mirrors, levers and explosions.
void register_board_art();

}  // namespace vm::art
