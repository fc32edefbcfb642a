// The registry of pictures and sounds: each drawn or synthesised by code at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/image.h"

namespace vm {

// A picture handle: index into the registry; -1 is no picture.
using picture_id = int;
inline constexpr picture_id no_picture = -1;

struct picture_def {
  std::string name;
  int width = 0;  // of one frame
  int height = 0;
  double xorigin = 0;  // the point drawn at the entity's position
  double yorigin = 0;
  int frames = 1;
  // Paints frame `frame` into a cleared image of width x height.
  std::function<void(image&, int frame)> paint;
};

// Mono PCM at the mixer's rate, samples in -1..1.
inline constexpr int audio_rate = 44100;
struct pcm {
  std::vector<float> samples;
};

using sound_id = int;
inline constexpr sound_id no_sound = -1;

struct sound_def {
  std::string name;
  std::function<pcm()> synth;
  bool music = false;
};

class art_registry {
 public:
  static art_registry& get();

  // Registering a name twice replaces nothing: the first definition stays and
  // its id is returned, so kinds may register what they need idempotently.
  picture_id add_picture(picture_def def);
  sound_id add_sound(sound_def def);

  picture_id picture(const std::string& name) const;  // no_picture when unknown
  sound_id sound(const std::string& name) const;      // no_sound when unknown
  const picture_def* picture_at(picture_id id) const;
  const sound_def* sound_at(sound_id id) const;
  int picture_count() const { return int(pictures_.size()); }
  int sound_count() const { return int(sounds_.size()); }

  // Paints every frame of a picture into one strip, frames side by side, each frame
  // image::scaled_size(width, scale) x image::scaled_size(height, scale) pixels.
  image render_strip(picture_id id, double scale = 1) const;
  // The same from a copy of the definition, which work off the game's thread can own.
  static image paint_strip(const picture_def& def, double scale = 1);
  // Synthesises a sound once and keeps it.
  const pcm& samples(sound_id id);
  // Whether a sound has been synthesised already, and keeping one synthesised elsewhere (from
  // a copy of its definition, off the game's thread) unless it has.
  bool has_samples(sound_id id) const;
  void keep_samples(sound_id id, pcm made);

 private:
  std::vector<picture_def> pictures_;
  std::vector<sound_def> sounds_;
  std::unordered_map<std::string, picture_id> picture_index_;
  std::unordered_map<std::string, sound_id> sound_index_;
  void make_room_for_samples();

  std::vector<pcm> synthesised_;
  std::vector<bool> done_;
};

}  // namespace vm
