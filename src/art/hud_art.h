// The pictures of the HUD round the board during play.
#pragma once

#include "platform/geometry.h"
#include "platform/image.h"

namespace vm::art {

// Pictures "hud_frame" (drawn with its top-left at (170, 0); clear over the board, the two
// meter strips, the clock, the score and the heartbeat channel) and "heartbeat_pulse".
void register_hud_art();

// One of the frame's two overload lamps, unlit, centred at `c`; the tutorial page on the
// clock and the meter shows the same lamp.
void paint_warning_lamp(image& img, point c);

}  // namespace vm::art
