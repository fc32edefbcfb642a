// The pages of the tutorial shown before the first levels.
#pragma once

namespace vm::art {

// Pictures "tutorial_1" to "tutorial_11". The pages stamp the board's own pieces, so this
// registers the board art first.
void register_tutorial_art();

}  // namespace vm::art
