// What the beam met on its walk, applied to the attempt: the contact, switches worn and broken,
// levers thrown, and the sounds of it all.
#pragma once

namespace vm::game {

class game_gui;
class ray;

// In the order the walk met them, then the meter's sounds. `live`: the attempt was live when
// the beam walked.
void apply_beam_events(game_gui& ctrl, ray& r, bool live);

}  // namespace vm::game
