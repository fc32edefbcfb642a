// Sound helpers that honour the music and effects switches, and the kind of device.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/world.h"

namespace vm::game {

// 1 on Android, iOS or Windows Phone; elsewhere logs "This is not a mobile device!" and 0.
double mobile_device(world& w);
// Plays an effect once at priority 10 unless effects are off (then -1).
voice_id play_sfx(world& w, sound_id snd);
voice_id play_sfx(world& w, const std::string& name);
// Starts a music track looping at priority 5 and keeps it as the current music, unless
// music is off (-1) or the track already plays (nothing changes; its voice returns).
voice_id play_mus(world& w, sound_id snd);
voice_id play_mus(world& w, const std::string& name);
// The music of the current scene: the play music in the playground, else the menu music.
sound_id which_mus(const world& w);

}  // namespace vm::game
