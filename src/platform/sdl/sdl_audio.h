// The audio back-end on an SDL audio device, mixing on SDL's audio thread.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/audio.h"
#include "platform/mixer.h"

namespace vm {

// Without a device (no sound card, no driver) it keeps the same voices and
// lets them run on the wall clock, so one-shot sounds still end and the game
// cannot tell it is silent.
class sdl_audio final : public audio {
 public:
  // Opens the default device; SDL's audio subsystem is started if the app
  // has not started it already.
  explicit sdl_audio(mixer::sample_source source = {});
  ~sdl_audio() override;
  sdl_audio(const sdl_audio&) = delete;
  sdl_audio& operator=(const sdl_audio&) = delete;

  // False when the device could not be opened or was lost.
  bool has_device() const { return device_ != 0; }

  voice_id play(sound_id snd, int priority, bool loop) override;
  void stop(voice_id v) override;
  void stop_sound(sound_id snd) override;
  void stop_all() override;
  bool is_playing(voice_id v) const override;
  bool sound_playing(sound_id snd) const override;
  void set_pitch(sound_id snd, double pitch) override;
  double pitch(sound_id snd) const override;
  void set_master_gain(double g) override;
  double master_gain() const override;
  void set_channels(int n) override;
  int channels() const override;
  int voices_playing() const override;

 private:
  class guard;
  static void callback(void* self, std::uint8_t* stream, int len);
  void open_device();
  void close_device() const;
  // Brings the voices up to now: on the clock without a device; a device
  // that has stopped is closed and the clock takes over. Reading calls run
  // it too, since time has passed for them as for any other call.
  void catch_up() const;

  // Mutable because catch_up runs in reading calls.
  mutable mixer mixer_;
  mutable std::uint32_t device_ = 0;  // an SDL_AudioDeviceID; 0 for none
  bool owns_subsystem_ = false;
  mutable std::chrono::steady_clock::time_point clock_start_;
  mutable std::int64_t clock_samples_ = 0;  // samples run on the clock since clock_start_
};

}  // namespace vm
