// Small synthesis helpers for making the game's sounds in code: oscillators, envelopes, filters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/art.h"

namespace vm::synth {

// Every helper works on mono pcm at audio_rate. Lengths are in seconds and
// round to the nearest sample; negative or non-finite lengths make no samples.
int samples_for(double seconds);
double seconds_of(const pcm& p);

enum class wave { sine, square, saw, triangle, noise };

// One oscillator. Each starts at phase 0 (sine and saw at 0, square at +1,
// triangle at -1). Noise holds a new random value for each cycle, so at
// audio_rate or above it is white and lower it sounds pitched and gritty;
// it is the same for the same seed.
pcm tone(wave w, double freq_hz, double seconds, double amplitude = 1.0, std::uint32_t seed = 1);

// An oscillator whose frequency glides from one value to another over the
// sound; exponential glides sound even across octaves, linear ones rush at
// the low end.
enum class glide { linear, exponential };
pcm sweep(wave w, double from_hz, double to_hz, double seconds, double amplitude = 1.0,
          glide shape = glide::exponential, std::uint32_t seed = 1);

// The general oscillator: frequency in Hz as a function of time in seconds,
// integrated so the phase never jumps when the frequency changes.
pcm oscillate(wave w, double seconds, const std::function<double(double t)>& freq_hz,
              double amplitude = 1.0, std::uint32_t seed = 1);

pcm silence(double seconds);

// Attack rises from 0 to 1, decay falls to the sustain level, which holds
// until the release brings it to 0 at the sound's end. When the sound is
// shorter than attack + decay + release, the release still ends it at 0 and
// the earlier stages are cut where the release begins. A release of 0 holds
// the last level to the end.
struct adsr {
  double attack = 0.01;
  double decay = 0.05;
  double sustain = 0.7;  // a level 0..1, not a time
  double release = 0.1;
};
void envelope(pcm& p, const adsr& env);
// The envelope's level at time t of a sound `length` seconds long.
double envelope_at(const adsr& env, double t, double length);

// Multiplies every sample.
void scale(pcm& p, double gain);
// Scales so the loudest sample reaches `peak`; a silent sound stays silent.
void normalise(pcm& p, double peak = 1.0);
// Cuts samples to -1..1.
void clamp(pcm& p);

// One-pole low-pass: softens what lies above cutoff_hz by 6 dB an octave.
void low_pass(pcm& p, double cutoff_hz);

// Layers sounds on one another from their starts; the result is as long as
// the longest. Sums are not clamped: normalise or clamp afterwards.
pcm mix(const std::vector<pcm>& layers);
// Adds `layer`, scaled by gain, into dst starting at `at_seconds`, making
// dst longer when the layer runs past its end.
void mix_into(pcm& dst, const pcm& layer, double at_seconds, double gain = 1.0);
// Plays sounds one after another.
pcm concat(const std::vector<pcm>& parts);

}  // namespace vm::synth
