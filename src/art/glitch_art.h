// The pictures and sounds of glitches and of the playground's live background.
#pragma once

namespace vm::art {

// The background cell (three looks, painted in greys for the time-left tint), the glitch
// hum loop and the glitch-appear sound.
void register_glitch_art();

}  // namespace vm::art
