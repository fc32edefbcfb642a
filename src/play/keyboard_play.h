// Live play from the keyboard and the wheel: choosing a mirror and turning it, as taps and buttons
// do.
#pragma once

#include "platform/world.h"

namespace vm::game {

// A key of live play: Tab and Shift+Tab (or the arrows) move the selection from mirror to mirror
// in reading order; Q or A turn the selected mirror a position counter-clockwise, E or D
// clockwise. True when the key was used.
bool keyboard_play_key(world& w, int code, int mods);
// The wheel turns the selected mirror a position a notch: away from the player
// counter-clockwise.
void keyboard_play_wheel(world& w, double notches);
// The mirror after (by > 0) or before the selected one in reading order, among those a tap
// could select; with none selected, the first or the last. -1 when there is none.
entity_id next_mirror(const world& w, entity_id from, int by);

}  // namespace vm::game
