// The pictures and sounds of one attempt of play: HUD, curtains, icons, tutorial pages, music.
#pragma once

namespace vm::art {

// Pictures "hud_frame" (drawn with its top-left at (170, 0); clear over the board, the two
// meter strips, the clock, the score and the heartbeat channel), the HUD icons, the two
// curtain halves, "menu_gear", "heartbeat_pulse", "tutorial_1" to "tutorial_11", the
// reward, shop and power-up icons, and everything register_play_sounds registers. The
// tutorial pages show the board's own pieces, so the board art is registered first.
void register_play_art();

// The sounds of an attempt ("snd_connection", "snd_failure", "snd_switch", "snd_tally",
// "snd_transition", "snd_countdown", "snd_achievement", "snd_nitro" (a seamless loop),
// "snd_nanobots", "snd_time", "snd_buy", "snd_item") and the music loops "music_menu" and
// "music_play".
void register_play_sounds();

}  // namespace vm::art
