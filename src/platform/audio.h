// The sound service: voices with priorities, a channel limit, pitch and master gain.
#pragma once

#include "platform/art.h"

namespace vm {

// A playing voice; -1 for none. Voice ids are never reused within a run.
using voice_id = int;
inline constexpr voice_id no_voice = -1;

class audio {
 public:
  virtual ~audio() = default;
  // Starts a sound once or looping. When every channel is busy, the voice of
  // the lowest priority (the oldest among equals) is stolen if its priority
  // is not above the new one's; otherwise nothing plays and no_voice returns.
  virtual voice_id play(sound_id snd, int priority, bool loop) = 0;
  virtual void stop(voice_id v) = 0;
  // Stops every voice of a sound.
  virtual void stop_sound(sound_id snd) = 0;
  virtual void stop_all() = 0;
  virtual bool is_playing(voice_id v) const = 0;
  // True while any voice of the sound plays.
  virtual bool sound_playing(sound_id snd) const = 0;
  // Playback speed of a sound's voices (1 normal, 2 an octave up); it holds
  // for the sound's current and later voices.
  virtual void set_pitch(sound_id snd, double pitch) = 0;
  virtual double pitch(sound_id snd) const = 0;
  virtual void set_master_gain(double g) = 0;
  virtual double master_gain() const = 0;
  virtual void set_channels(int n) = 0;
  virtual int channels() const = 0;
  virtual int voices_playing() const = 0;
};

}  // namespace vm
