// A board in play as the solver sees it: the state of a live attempt, read off its world, from
// which a search (a hint, say) can start mid-attempt.
#pragma once

#include "platform/world.h"
#include "solver/sim.h"

namespace vm::solver {

// The playground's board, controller, beam and rotate buttons as they stand after the last
// frame, as the state at the start of the next one (its frame counted as 0). Reads the world
// and changes nothing in it.
sim_state live_state(const world& w);

}  // namespace vm::solver
