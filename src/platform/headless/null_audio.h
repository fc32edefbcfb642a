// The silent audio back-end for tests and headless runs: real voice bookkeeping, no device.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/mixer.h"

namespace vm {

class null_audio final : public audio {
 public:
  // One frame of the game's 60 Hz loop at the mixer's rate.
  static constexpr int samples_per_frame = audio_rate / 60;

  struct play_call {
    sound_id snd = no_sound;
    int priority = 0;
    bool loop = false;
    voice_id voice = no_voice;  // what play returned
  };
  // Every play call in order, including those that got no voice.
  std::vector<play_call> log;

  explicit null_audio(mixer::sample_source source = {}) : mixer_(std::move(source)) {}

  // Time passes only here, so one-shot sounds end when a test says so.
  void advance_frame() { mixer_.advance(samples_per_frame); }
  void advance_samples(std::int64_t n) { mixer_.advance(n); }

  voice_id play(sound_id snd, int priority, bool loop) override;
  void stop(voice_id v) override { mixer_.stop(v); }
  void stop_sound(sound_id snd) override { mixer_.stop_sound(snd); }
  void stop_all() override { mixer_.stop_all(); }
  bool is_playing(voice_id v) const override { return mixer_.is_playing(v); }
  bool sound_playing(sound_id snd) const override { return mixer_.sound_playing(snd); }
  void set_pitch(sound_id snd, double pitch) override { mixer_.set_pitch(snd, pitch); }
  double pitch(sound_id snd) const override { return mixer_.pitch(snd); }
  void set_master_gain(double g) override { mixer_.set_master_gain(g); }
  double master_gain() const override { return mixer_.master_gain(); }
  void set_channels(int n) override { mixer_.set_channels(n); }
  int channels() const override { return mixer_.channels(); }
  int voices_playing() const override { return mixer_.voices_playing(); }

 private:
  mixer mixer_;
};

}  // namespace vm
