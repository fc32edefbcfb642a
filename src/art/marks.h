// The maker's mark and the basic glows every screen uses.
#pragma once

namespace vm::art {

// Pictures "maker_logo" (a neon hexagon with a spark), "glow_dot" (a soft
// cyan light); sounds "click" and "jingle".
void register_marks();

}  // namespace vm::art
