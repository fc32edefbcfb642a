// The pictures of the HUD round the board during play.
#pragma once

#include <array>

#include "platform/geometry.h"
#include "platform/image.h"

namespace vm::art {

// A part of a picture in its own pixels: [x, x + w) x [y, y + h).
struct picture_rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The four bands of "hud_frame" round the board's window, which is clear: drawn one by one,
// they show the whole frame without filling the window's half a million clear pixels.
std::array<picture_rect, 4> hud_frame_parts();

// Pictures "hud_frame" (drawn with its top-left at (170, 0); clear over the board, the two
// meter strips, the clock, the score and the heartbeat channel) and "heartbeat_pulse".
void register_hud_art();

// One of the frame's two overload lamps, unlit, centred at `c`; the tutorial page on the
// clock and the meter shows the same lamp.
void paint_warning_lamp(image& img, point c);

}  // namespace vm::art
