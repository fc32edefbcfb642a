// The silent audio back-end: play calls are logged for tests to read back.
#include "platform/headless/null_audio.h"

namespace vm {

voice_id null_audio::play(sound_id snd, int priority, bool loop) {
  const voice_id v = mixer_.play(snd, priority, loop);
  log.push_back({snd, priority, loop, v});
  return v;
}

}  // namespace vm
