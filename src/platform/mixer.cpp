// The mixing core: voice bookkeeping and resampling, shared by the SDL and null back-ends.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace vm {

namespace {
// Voices live in a table of slots whose length is the channel limit, and an id of no_voice marks a
// free one. play claims a slot, mix sums the busy slots and moves them on, and advance moves them
// on without writing sound; both free a one-shot that runs off its end. Ids are not reused when a
// slot is, so an old id simply stops matching. Pitches are kept per sound, apart from the voices,
// and copied into a voice when it starts.
const pcm* from_registry(sound_id snd) {
  auto& reg = art_registry::get();
  if (!reg.sound_at(snd)) return nullptr;
  return &reg.samples(snd);
}
}  // namespace

mixer::mixer(sample_source source)
    : source_(source ? std::move(source) : sample_source(from_registry)),
      slots_(default_channels) {}

// A free slot wins at once; otherwise the victim is the lowest priority, the oldest among equals.
// With voices at priorities 5, 3 and 3 under ids 7, 4 and 9, a newcomer of priority 3 takes the
// slot of id 4, and one of priority 2 gets null.
mixer::voice* mixer::slot_for(int priority) {
  voice* victim = nullptr;
  for (auto& v : slots_) {
    if (v.id == no_voice) return &v;
    if (!victim || v.priority < victim->priority ||
        (v.priority == victim->priority && v.id < victim->id)) {
      victim = &v;
    }
  }
  if (victim && victim->priority <= priority) return victim;
  return nullptr;
}

voice_id mixer::play(sound_id snd, int priority, bool loop) {
  const pcm* found = samples(snd);
  if (!found) {
    log_line("audio: cannot play sound " + std::to_string(snd) + ", no such sound");
    return no_voice;
  }
  // A silent sound has already run off its end: it gets an id, like any
  // play that succeeded, but takes no channel from a voice that is heard.
  if (found->samples.empty()) return next_id_++;
  voice* slot = slot_for(priority);
  if (!slot) return no_voice;
  *slot = voice{next_id_++, snd, found->samples, 0, loop, priority, pitch_of(snd)};
  return slot->id;
}

void mixer::stop(voice_id v) {
  if (v == no_voice) return;
  for (auto& s : slots_) {
    if (s.id == v) s = voice{};
  }
}

void mixer::stop_sound(sound_id snd) {
  for (auto& s : slots_) {
    if (s.id != no_voice && s.snd == snd) s = voice{};
  }
}

void mixer::stop_all() { std::fill(slots_.begin(), slots_.end(), voice{}); }

bool mixer::is_playing(voice_id v) const {
  // Free slots carry no_voice, so without this test a single free slot would make the answer true.
  if (v == no_voice) return false;
  return std::any_of(slots_.begin(), slots_.end(), [v](const voice& s) { return s.id == v; });
}

bool mixer::sound_playing(sound_id snd) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [snd](const voice& s) { return s.id != no_voice && s.snd == snd; });
}

double mixer::pitch_of(sound_id snd) const {
  const auto it = pitches_.find(snd);
  return it == pitches_.end() ? 1.0 : it->second;
}

void mixer::set_pitch(sound_id snd, double pitch) {
  if (snd < 0) return;
  // Clamping would let a NaN through, and a voice's position would then become NaN too. Infinities
  // are turned away here as well, not held to the range.
  if (!std::isfinite(pitch)) {
    log_line("audio: pitch of sound " + std::to_string(snd) + " is not a number, kept");
    return;
  }
  pitch = std::clamp(pitch, min_pitch, max_pitch);
  pitches_[snd] = pitch;
  // Voices hold their own copy of the pitch, so those already sounding change speed from where
  // they are.
  for (auto& s : slots_) {
    if (s.id != no_voice && s.snd == snd) s.pitch = pitch;
  }
}

double mixer::pitch(sound_id snd) const { return pitch_of(snd); }

void mixer::set_master_gain(double g) {
  if (!std::isfinite(g)) {
    log_line("audio: master gain is not a number, kept");
    return;
  }
  master_gain_ = std::max(0.0, g);
}

void mixer::set_channels(int n) {
  n = std::clamp(n, 0, max_channels);
  std::vector<voice> kept;
  for (const auto& s : slots_) {
    if (s.id != no_voice) kept.push_back(s);
  }
  // Cutting slots of priority 5 (id 2), 3 (id 6) and 3 (id 8) down to two keeps ids 2 and 8.
  // Voices may change slots here, so only ids, not slot pointers, stay good across this call.
  std::sort(kept.begin(), kept.end(), [](const voice& a, const voice& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.id > b.id;
  });
  kept.resize(std::size_t(n));  // drops the lowest, or adds free slots
  slots_ = std::move(kept);
}

int mixer::voices_playing() const {
  return int(
      std::count_if(slots_.begin(), slots_.end(), [](const voice& s) { return s.id != no_voice; }));
}

bool mixer::move_on(voice& v, double step) {
  const auto size = double(v.data.size());
  v.pos += step;
  if (v.pos < size) return true;
  if (!v.loop) return false;
  // One step can cross a short loop several times: size 100, position 90 and step 250 give 340,
  // which wraps to 40. The size must not be 0, which play ensures by giving empty sounds no slot.
  v.pos = std::fmod(v.pos, size);
  return true;
}

// Linear interpolation between neighbours: position 2.25 between samples 0.4 and 0.8 gives 0.5.
// The position must be below the size, as move_on leaves it whenever it returns true.
float mixer::sample_at(const voice& v) {
  const auto i = std::size_t(v.pos);
  const double frac = v.pos - double(i);
  const float a = v.data[i];
  // Past the last sample a loop runs on into its start; a one-shot into silence.
  const float b = i + 1 < v.data.size() ? v.data[i + 1] : (v.loop ? v.data[0] : 0.0f);
  return float(a + (b - a) * frac);
}

void mixer::mix(float* out, int frames, int out_channels) {
  if (frames <= 0 || out_channels <= 0) return;
  const auto total = std::size_t(frames) * std::size_t(out_channels);
  std::fill(out, out + total, 0.0f);
  // Voices sum into the first channel of each frame; the rest copy it after.
  for (auto& v : slots_) {
    if (v.id == no_voice) continue;
    for (int f = 0; f < frames; ++f) {
      out[std::size_t(f) * std::size_t(out_channels)] += sample_at(v);
      if (!move_on(v, v.pitch)) {
        v = voice{};
        // The freed slot has no data left, so another sample_at on it would read out of bounds.
        break;
      }
    }
  }
  const auto gain = float(master_gain_);
  for (int f = 0; f < frames; ++f) {
    float* frame = out + std::size_t(f) * std::size_t(out_channels);
    // The clamp comes after the gain, so two voices at 0.8 under a gain of 0.5 come out at 0.8,
    // not cut at 1 first.
    const float value = std::clamp(frame[0] * gain, -1.0f, 1.0f);
    std::fill(frame, frame + out_channels, value);
  }
}

void mixer::advance(std::int64_t frames) {
  if (frames <= 0) return;
  for (auto& v : slots_) {
    if (v.id != no_voice && !move_on(v, v.pitch * double(frames))) v = voice{};
  }
}

}  // namespace vm
