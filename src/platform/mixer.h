// The mixing core behind every audio back-end: voices, stealing by priority, pitch, gain.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/art.h"
#include "platform/audio.h"

namespace vm {

// Not thread-safe: a back-end that mixes on another thread holds its own lock
// around every call.
class mixer final {
 public:
  // Where a voice's samples come from; null for a sound that does not exist.
  // The buffer behind the returned pcm must stay put while the mixer lives
  // (the art registry synthesises each sound once and keeps it).
  using sample_source = std::function<const pcm*(sound_id)>;

  static constexpr int default_channels = 200;
  // Far above any real need; it bounds what a bad set_channels can allocate.
  static constexpr int max_channels = 4096;
  // Pitch is held to this range so a voice always moves and never skips
  // more than a few hundred samples a step.
  static constexpr double min_pitch = 1.0 / 64;
  static constexpr double max_pitch = 64;

  // The default source is the art registry.
  explicit mixer(sample_source source = {});

  // The samples play would use, synthesising them if need be. It touches
  // only the source, so a back-end may call it outside its lock to keep a
  // slow first synthesis off the audio thread's critical path.
  const pcm* samples(sound_id snd) const { return snd < 0 ? nullptr : source_(snd); }

  voice_id play(sound_id snd, int priority, bool loop);
  void stop(voice_id v);
  void stop_sound(sound_id snd);
  void stop_all();
  bool is_playing(voice_id v) const;
  bool sound_playing(sound_id snd) const;
  void set_pitch(sound_id snd, double pitch);
  double pitch(sound_id snd) const;
  void set_master_gain(double g);
  double master_gain() const { return master_gain_; }
  // Lowering the limit below the voices playing keeps the ones that would
  // survive stealing: the highest priorities, the newest among equals.
  void set_channels(int n);
  int channels() const { return int(slots_.size()); }
  int voices_playing() const;

  // Writes `frames` frames of 1 (mono) or 2 (stereo, both sides alike)
  // interleaved channels into out, clamped to -1..1, and moves every voice on.
  void mix(float* out, int frames, int out_channels);
  // Moves every voice on by `frames` samples without producing sound, as a
  // device would have while playing them.
  void advance(std::int64_t frames);

 private:
  struct voice {
    voice_id id = no_voice;  // no_voice marks a free slot
    sound_id snd = no_sound;
    std::span<const float> data;
    double pos = 0;
    bool loop = false;
    int priority = 0;
    double pitch = 1;
  };

  double pitch_of(sound_id snd) const;
  // Moves a voice on by `step` samples; false once a one-shot has run off its end.
  static bool move_on(voice& v, double step);
  static float sample_at(const voice& v);
  // The slot a new voice of `priority` may take, or null when every voice outranks it.
  voice* slot_for(int priority);

  sample_source source_;
  std::vector<voice> slots_;
  std::unordered_map<sound_id, double> pitches_;  // sounds never set play at 1
  double master_gain_ = 1;
  voice_id next_id_ = 1;  // ids start above 0 and rise, so they also tell start order
};

}  // namespace vm
