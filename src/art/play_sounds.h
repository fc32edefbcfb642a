// The sounds and music of an attempt of play.
#pragma once

namespace vm::art {

// The sounds of an attempt ("snd_connection", "snd_failure", "snd_switch", "snd_tally",
// "snd_transition", "snd_countdown", "snd_achievement", "snd_nitro" (a seamless loop),
// "snd_nanobots", "snd_time", "snd_buy", "snd_item") and the music loops "music_menu" and
// "music_play".
void register_play_sounds();

}  // namespace vm::art
