// The player's one warning of a run whose saves fail: progress kept in memory is not on disk.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::game {

// A save of `path` failed for `why`. The first failure of a run tells the player in a message
// box; every one is logged. The caller keeps its state and saves again at the next change.
void save_failed(world& w, const std::string& path, const std::string& why);
// Whether the player has been told this run.
bool save_failure_told(const world& w);

}  // namespace vm::game
