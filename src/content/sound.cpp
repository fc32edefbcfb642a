// The settings' sound values are on/off flags: effects always play at full gain.
#include "content/sound.h"

#include "content/globals.h"
#include "platform/log.h"

namespace vm::game {

double mobile_device(world& w) {
  const os_kind os = w.svc().sys->os();
  // A browser page fits its viewport as a device fits its screen.
  if (os == os_kind::android || os == os_kind::ios || os == os_kind::winphone ||
      os == os_kind::browser)
    return 1;
  log_line("This is not a mobile device!");
  return 0;
}

voice_id play_sfx(world& w, sound_id snd) {
  if (glob(w).vol_sfx == 0 || snd == no_sound) return no_voice;
  return w.svc().sound->play(snd, 10, false);
}

voice_id play_sfx(world& w, const std::string& name) {
  return play_sfx(w, art_registry::get().sound(name));
}

voice_id play_mus(world& w, sound_id snd) {
  globals& g = glob(w);
  if (g.vol_mus == 0 || snd == no_sound) return no_voice;
  audio& a = *w.svc().sound;
  if (a.sound_playing(snd)) return g.current_music == snd ? g.current_music_voice : no_voice;
  g.current_music_voice = a.play(snd, 5, true);
  g.current_music = snd;
  return g.current_music_voice;
}

voice_id play_mus(world& w, const std::string& name) {
  return play_mus(w, art_registry::get().sound(name));
}

sound_id which_mus(const world& w) {
  const bool in_play = w.scene_name() == "playground";
  return art_registry::get().sound(in_play ? "music_play" : "music_menu");
}

}  // namespace vm::game
