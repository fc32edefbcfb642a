// The end-of-run summary written by --report: where the game stands, as JSON.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::game {

std::string state_report(world& w);

}  // namespace vm::game
