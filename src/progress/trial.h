// A designer's trial of a level from the editor: play as usual that leaves no trace behind.
#pragma once

#include "platform/world.h"

namespace vm::game {

// Starts a trial: the progress store, the inventory and the unseen-achievement count as they
// stand are kept aside, and until the trial ends nothing is saved, sent or granted.
void begin_trial(world& w);
// Ends a trial, if one runs: what the trial changed in memory is put back as it was.
void end_trial(world& w);
bool in_trial(const world& w);

}  // namespace vm::game
