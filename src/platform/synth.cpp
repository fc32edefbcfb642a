// Synthesis helpers: phase-integrated oscillators, envelopes, a one-pole filter, mixing.
#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vm::synth {

namespace {
// Makes sounds as buffers of float samples at one fixed rate and reshapes them. Tones and sweeps
// both go through oscillate, which steps a waveform sample by sample; the envelope, gain and
// filter functions then change a buffer in place, while mix and concat build a new one. Durations
// become sample counts through samples_for. Mixing does not limit levels, so sums can pass 1 until
// the buffer is scaled or clamped.
constexpr double rate = audio_rate;

// xorshift32: tiny, deterministic on every platform, plenty for noise.
struct noise_source {
  std::uint32_t state;
  // Shifts and xors turn a zero state into zero again, which would give -1 for ever, so a zero
  // seed is replaced.
  explicit noise_source(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(double(state) / double(UINT32_MAX) * 2.0 - 1.0);
  }
};

// Expects a phase from 0 up to but not including 1. Noise ignores the phase and returns the value
// the caller holds.
float wave_at(wave w, double phase, float held_noise) {
  switch (w) {
    case wave::sine:
      return float(std::sin(2 * std::numbers::pi * phase));
    case wave::square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case wave::saw:
      // Starts at 0 like the sine, so a saw begins without a click.
      return float(phase < 0.5 ? 2 * phase : 2 * phase - 2);
    case wave::triangle:
      return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case wave::noise:
      return held_noise;
  }
  return 0;
}
}  // namespace

int samples_for(double seconds) {
  // Negative, zero, infinite and NaN lengths all become no samples, so callers can size buffers
  // with the result unchecked.
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return int(std::lround(seconds * rate));
}

double seconds_of(const pcm& p) { return double(p.samples.size()) / rate; }

// Adds up the frequency's steps in phase instead of multiplying frequency by time, so the wave
// stays continuous while the pitch changes.
pcm oscillate(wave w, double seconds, const std::function<double(double t)>& freq_hz,
              double amplitude, std::uint32_t seed) {
  pcm out;
  const int n = samples_for(seconds);
  out.samples.resize(std::size_t(n));
  noise_source noise(seed);
  float held = noise.next();
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    out.samples[std::size_t(i)] = float(amplitude * wave_at(w, phase, held));
    double f = freq_hz(i / rate);
    // One NaN or infinity would spoil the phase for the rest of the sound; a frequency of 0 just
    // holds it for this sample.
    if (!std::isfinite(f)) f = 0;
    phase += f / rate;
    // Wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75. Noise draws a new value at each
    // wrap, so the frequency sets how often it changes.
    if (phase >= 1 || phase < 0) {
      phase -= std::floor(phase);
      held = noise.next();
    }
  }
  return out;
}

pcm tone(wave w, double freq_hz, double seconds, double amplitude, std::uint32_t seed) {
  return oscillate(
      w, seconds, [freq_hz](double) { return freq_hz; }, amplitude, seed);
}

pcm sweep(wave w, double from_hz, double to_hz, double seconds, double amplitude, glide shape,
          std::uint32_t seed) {
  const double length = std::max(seconds, 1e-9);
  // An exponential glide needs both ends above 0; otherwise it glides linearly.
  if (shape == glide::exponential && from_hz > 0 && to_hz > 0) {
    // From 100 to 400 Hz the ratio is 4, so halfway through the pitch is 200 Hz, where a linear
    // glide would be at 250.
    const double ratio = to_hz / from_hz;
    return oscillate(
        w, seconds, [=](double t) { return from_hz * std::pow(ratio, t / length); }, amplitude,
        seed);
  }
  return oscillate(
      w, seconds, [=](double t) { return from_hz + (to_hz - from_hz) * (t / length); }, amplitude,
      seed);
}

pcm silence(double seconds) {
  pcm out;
  out.samples.assign(std::size_t(samples_for(seconds)), 0.0f);
  return out;
}

double envelope_at(const adsr& env, double t, double length) {
  const double attack = std::max(env.attack, 0.0);
  const double decay = std::max(env.decay, 0.0);
  const double sustain = std::clamp(env.sustain, 0.0, 1.0);
  // Capping the release at the length keeps its start from falling before 0. With attack 0.5,
  // release 0.5 and length 0.75, the release starts at 0.25 from level 0.5 and is down to 0.25 at
  // 0.5 s.
  const double release = std::clamp(env.release, 0.0, std::max(length, 0.0));
  const double release_start = length - release;
  const auto held = [=](double u) {
    // A zero attack or decay fails its comparison, so neither division can be by zero.
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1 - (1 - sustain) * (u / decay);
    return sustain;
  };
  t = std::max(t, 0.0);
  // Without a release the level is held to the end and does not drop to 0.
  if (release <= 0) return held(t);
  if (t < release_start) return held(t);
  if (t >= length) return 0;
  // The release falls from wherever the earlier stages had got to.
  return held(release_start) * (1 - (t - release_start) / release);
}

void envelope(pcm& p, const adsr& env) {
  const std::size_t n = p.samples.size();
  if (n == 0) return;
  // Measured to the last sample, so the last one lands exactly on the end.
  const double length = double(n - 1) / rate;
  for (std::size_t i = 0; i < n; ++i) {
    p.samples[i] = float(p.samples[i] * envelope_at(env, double(i) / rate, length));
  }
}

void scale(pcm& p, double gain) {
  for (auto& s : p.samples) s = float(s * gain);
}

void normalise(pcm& p, double peak) {
  float loudest = 0;
  for (const float s : p.samples) loudest = std::max(loudest, std::abs(s));
  // A silent buffer has no peak to divide by and stays as it is.
  if (loudest == 0 || !std::isfinite(peak)) return;
  scale(p, peak / loudest);
}

void clamp(pcm& p) {
  for (auto& s : p.samples) s = std::clamp(s, -1.0f, 1.0f);
}

void low_pass(pcm& p, double cutoff_hz) {
  // Written as a negation so that NaN is caught along with zero and negative cutoffs; all of them
  // give silence.
  if (!(cutoff_hz > 0)) {
    std::fill(p.samples.begin(), p.samples.end(), 0.0f);
    return;
  }
  const double dt = 1 / rate;
  const double rc = 1 / (2 * std::numbers::pi * cutoff_hz);
  const double alpha = dt / (rc + dt);
  double y = 0;
  for (auto& s : p.samples) {
    // Moves the output a fraction alpha of the way to each input, starting from 0. With alpha 0.5,
    // inputs 1 and 1 give 0.5 and 0.75.
    y += alpha * (s - y);
    s = float(y);
  }
}

void mix_into(pcm& dst, const pcm& layer, double at_seconds, double gain) {
  const std::size_t start = std::size_t(samples_for(at_seconds));
  const std::size_t end = start + layer.samples.size();
  // The buffer only ever grows, and any gap before the layer's start is filled with silence. A
  // negative start time counts as 0.
  if (dst.samples.size() < end) dst.samples.resize(end, 0.0f);
  for (std::size_t i = 0; i < layer.samples.size(); ++i) {
    dst.samples[start + i] += float(layer.samples[i] * gain);
  }
}

pcm mix(const std::vector<pcm>& layers) {
  pcm out;
  for (const auto& l : layers) mix_into(out, l, 0);
  return out;
}

pcm concat(const std::vector<pcm>& parts) {
  pcm out;
  std::size_t total = 0;
  for (const auto& p : parts) total += p.samples.size();
  out.samples.reserve(total);
  for (const auto& p : parts)
    out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
  return out;
}

}  // namespace vm::synth
