// What the synthesised sounds share: rendering a sound from a formula of time.
#pragma once

#include <functional>

#include "platform/art.h"

namespace vm::art {

// A sound from a formula of time, for loops whose every part must return to its start.
pcm render(double seconds, const std::function<double(double t)>& wave);

}  // namespace vm::art
