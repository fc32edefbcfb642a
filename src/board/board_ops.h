// What the tracer and the controller do to elements: explode them, throw levers, open the exit.
#pragma once

#include "platform/world.h"

namespace vm::game {

class g_gameobj;

// Marks the element as exploding and starts its explosion, which removes it when drawn.
void explode(g_gameobj& e);
// Throws the lever at a cell: it flips, the elements tied to the cell sink or rise.
void switch_lever(world& w, int column, int row);
// Explodes every element tied to the receiver's cell: the exit opens.
void release_exit(world& w);

}  // namespace vm::game
