// The online layer's entries in the world's table of upward calls.
#pragma once

#include "content/upcalls.h"

namespace vm::online {

// Fills the start-up's slots for the entities that talk to the outside world: the
// maker's game count and news, and the renewal of a stored social sign-in.
void fill_online_upcalls(game::upcalls& up);

}  // namespace vm::online
