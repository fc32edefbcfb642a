// The sounds and the two music loops of an attempt of play, synthesised from notes and noise.
#include "art/play_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/shapes.h"
#include "art/sound_kit.h"
#include "platform/art.h"
#include "platform/numbers.h"
#include "platform/synth.h"

namespace vm::art {
namespace {

// Turns a seamless loop so it starts at a quiet zero crossing near its end: it stays
// seamless, and starting or stopping it clicks no more than a sound that fades in.
void start_at_zero(pcm& p) {
  std::vector<float>& s = p.samples;
  const std::size_t n = s.size();
  // This also keeps an empty buffer away from the `% n` below, where n would be 0.
  if (n < 4) return;
  // The window is capped at n - 1, so k starts at 1 or later even when the loop is shorter than 30
  // ms.
  const std::size_t window = std::min(n - 1, std::size_t(synth::samples_for(0.03)));
  std::size_t best = 0;
  double quietest = 1e9;
  // k runs up to n itself, which stands for the present seam (last sample, then first), so a start
  // that is already quiet can win and stay.
  for (std::size_t k = n - window; k <= n; ++k) {
    const float before = s[(k + n - 1) % n];
    const float after = s[k % n];
    // Zero counts with the negatives, so a step from -0.1 to 0 shows no change of sign; the test
    // on `after` catches it. If no crossing turns up, best stays 0 and the loop is not turned.
    if ((before <= 0) != (after <= 0) || after == 0) {
      const double loud = std::fabs(before) + std::fabs(after);
      if (loud < quietest) {
        quietest = loud;
        best = k % n;
      }
    }
  }
  // Rotation keeps the circular order of the samples, so the old seam becomes an ordinary pair of
  // neighbours inside the loop.
  std::rotate(s.begin(), s.begin() + std::ptrdiff_t(best), s.end());
}

// Noise that loops: the tail is cross-faded into the head, so the last sample leads on
// into the first exactly as it did in the longer take.
pcm looped(pcm longer, double seconds, double fade) {
  const std::size_t n = std::size_t(synth::samples_for(seconds));
  const std::size_t f = std::size_t(synth::samples_for(fade));
  // A take shorter than loop plus fade is padded with silence, and a longer one is cut. The fade
  // must not be longer than the loop, because the loop below writes f samples into out.
  longer.samples.resize(n + f, 0.0f);
  pcm out;
  out.samples.assign(longer.samples.begin(), longer.samples.begin() + std::ptrdiff_t(n));
  for (std::size_t i = 0; i < f; ++i) {
    // At i = 0 the weight is 0, so out starts with longer[n], the sample that followed longer[n -
    // 1], which is now the last one. The square roots keep the power of unrelated noise level:
    // halfway, 0.5 + 0.5 = 1, where plain weights would give 0.25 + 0.25 and a dip.
    const double w = double(i) / double(f);
    out.samples[i] =
        float(longer.samples[i] * std::sqrt(w) + longer.samples[n + i] * std::sqrt(1 - w));
  }
  return out;
}

// Note 69 is 440 Hz and twelve steps double the pitch, so 81 gives 880 and 60 about 261.6.
double note_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

// A rising sweep leads into a major chord whose notes enter 60 ms apart. Each length is 1.05 - at,
// so the notes stop together: the last enters at 0.44 s and lasts 0.61 s. The shimmer, 0.6 s from
// 0.45, ends there too.
pcm connection_sound() {
  pcm out;
  pcm rise = synth::sweep(synth::wave::square, 180, 1400, 0.32, 0.3);
  synth::low_pass(rise, 3000);
  synth::envelope(rise, {0.01, 0.1, 0.8, 0.1});
  synth::mix_into(out, rise, 0);
  const double chord[] = {60, 64, 67, 72, 76};
  for (int i = 0; i < 5; ++i) {
    const double hz = note_hz(chord[i]);
    const double at = 0.2 + 0.06 * i;
    const double len = 1.05 - at;
    // The second saw is 0.6% sharp, so the pair beats slowly, about 1.6 times a second on the
    // lowest note, which thickens the tone.
    pcm n = synth::mix({synth::tone(synth::wave::saw, hz, len, 0.35),
                        synth::tone(synth::wave::saw, hz * 1.006, len, 0.3),
                        synth::tone(synth::wave::triangle, hz * 2, len, 0.25)});
    synth::low_pass(n, 4200);
    synth::envelope(n, {0.008, 0.2, 0.55, 0.45});
    synth::mix_into(out, n, at);
  }
  pcm shimmer = render(0.6, [](double t) {
    return 0.18 * std::sin(2 * pi * 2093 * t) * (0.5 + 0.5 * std::sin(2 * pi * 14 * t));
  });
  synth::envelope(shimmer, {0.1, 0.1, 0.8, 0.35});
  synth::mix_into(out, shimmer, 0.45);
  synth::normalise(out, 0.8);
  return out;
}

pcm failure_sound() {
  pcm fall = synth::oscillate(
      synth::wave::saw, 0.95,
      [](double t) {
        // The pitch falls by equal ratios in equal times: 620 Hz at the start, about 208 halfway,
        // 70 at 0.95 s. The last factor adds a wobble of 2% either way, seven times a second.
        return 620 * std::pow(70.0 / 620.0, t / 0.95) * (1 + 0.02 * std::sin(2 * pi * 7 * t));
      },
      0.5);
  synth::low_pass(fall, 2400);
  synth::envelope(fall, {0.01, 0.2, 0.7, 0.45});
  pcm out = fall;
  const double notes[] = {67, 63, 60, 55};
  for (int i = 0; i < 4; ++i) {
    const double hz = note_hz(notes[i]);
    pcm n = synth::sweep(synth::wave::triangle, hz, hz * 0.96, 0.3, 0.45);
    synth::envelope(n, {0.005, 0.08, 0.5, 0.18});
    synth::mix_into(out, n, 0.16 * i);
  }
  // The thud enters at 0.7 s, after the last of the four falling notes has begun at 0.48 s, and
  // outlasts the fall by 50 ms.
  pcm thud = synth::sweep(synth::wave::sine, 110, 38, 0.3, 0.8);
  synth::envelope(thud, {0.004, 0.1, 0.4, 0.18});
  synth::mix_into(out, thud, 0.7);
  synth::normalise(out, 0.75);
  return out;
}

pcm switch_sound() {
  pcm zap = synth::sweep(synth::wave::square, 2200, 140, 0.26, 0.5);
  synth::low_pass(zap, 6000);
  synth::envelope(zap, {0.002, 0.06, 0.5, 0.18});
  pcm crackle = synth::tone(synth::wave::noise, 5000, 0.12, 0.5, 41);
  synth::envelope(crackle, {0.001, 0.04, 0.3, 0.07});
  pcm hum = synth::tone(synth::wave::saw, 90, 0.3, 0.3);
  synth::low_pass(hum, 900);
  synth::envelope(hum, {0.005, 0.05, 0.6, 0.2});
  pcm out = synth::mix({zap, crackle, hum});
  synth::normalise(out, 0.7);
  return out;
}

// The tally ticks every frame, so it is a round, quiet sine blip with no edge to it.
pcm tally_sound() {
  pcm p = render(0.032, [](double t) {
    // The level climbs for 1.5 ms and then dies with a 6.5 ms time constant. At 32 ms under 1% is
    // left, so the blip needs no fade at its end.
    const double env = std::min(1.0, t / 0.0015) * std::exp(-t / 0.0065);
    return env * (std::sin(2 * pi * 1250 * t) + 0.2 * std::sin(2 * pi * 2500 * t));
  });
  synth::normalise(p, 0.3);
  return p;
}

// A filtered scrape and a low rumble run for 0.62 s. The clunk and knock land together at 0.46 s,
// and the 0.16 s clunk ends with the slide.
pcm transition_sound() {
  pcm slide = synth::tone(synth::wave::noise, audio_rate, 0.62, 1, 51);
  synth::low_pass(slide, 700);
  synth::low_pass(slide, 1400);
  pcm grind = render(0.62, [](double t) {
    // The rumble's level swings between 0.3 and 1.0, 31 times a second, which makes it grind
    // rather than hum.
    const double chatter = 0.65 + 0.35 * std::sin(2 * pi * 31 * t);
    const double rumble = std::sin(2 * pi * 52 * t) + 0.4 * std::sin(2 * pi * 104 * t + 1);
    return chatter * 0.25 * rumble;
  });
  pcm out = synth::mix({slide, grind});
  synth::envelope(out, {0.06, 0.1, 0.8, 0.2});
  // The bed is levelled before the hits are mixed in, so their strength against it does not depend
  // on how loud the filtered noise came out. The second normalise sets the level of the sum.
  synth::normalise(out, 0.6);
  pcm clunk = synth::sweep(synth::wave::sine, 140, 45, 0.16, 1);
  synth::envelope(clunk, {0.002, 0.05, 0.3, 0.1});
  pcm knock = synth::tone(synth::wave::noise, audio_rate, 0.03, 0.6, 52);
  synth::low_pass(knock, 2500);
  synth::envelope(knock, {0.0005, 0.02, 0, 0});
  synth::mix_into(out, clunk, 0.46);
  synth::mix_into(out, knock, 0.46);
  synth::normalise(out, 0.8);
  return out;
}

pcm countdown_sound() {
  pcm p = synth::mix({synth::tone(synth::wave::sine, 880, 0.15, 0.8),
                      synth::tone(synth::wave::triangle, 1760, 0.15, 0.15)});
  synth::envelope(p, {0.003, 0.04, 0.6, 0.07});
  synth::normalise(p, 0.6);
  return p;
}

// A struck metal bar: a frequency-modulated tone whose brightness dies faster than its body.
pcm bell(double hz, double seconds, double decay, double ratio = 3.5, double index = 2.2) {
  return render(seconds, [=](double t) {
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
    // The modulation decays 2.5 times as fast as the body: at t = decay the body is at 37% and the
    // modulation at 8%. With ratio 2.0 the overtones fall on odd multiples of hz; the default 3.5
    // puts some between the harmonics, which sounds more metallic.
    const double mod = index * std::exp(-t / (decay * 0.4)) * std::sin(2 * pi * hz * ratio * t);
    // The last 20 ms fade to zero because a slow bell may still be ringing: 0.75 s at decay 0.3
    // leaves about 8%, which would click if cut.
    const double fade = std::min(1.0, (seconds - t) / 0.02);
    return env * fade * std::sin(2 * pi * hz * t + mod);
  });
}

// Four bells climb 80 ms apart over a softer one an octave below the first. Each is 80 ms shorter
// than the one before, so all four stop at 0.8 s.
pcm achievement_sound() {
  pcm out;
  const double notes[] = {88, 92, 95, 100};
  for (int i = 0; i < 4; ++i) {
    synth::mix_into(out, bell(note_hz(notes[i]), 0.8 - 0.08 * i, 0.22, 2.0, 1.4), 0.08 * i,
                    i == 3 ? 0.8 : 0.6);
  }
  synth::mix_into(out, bell(note_hz(76), 0.75, 0.3, 1.0, 0.6), 0, 0.5);
  synth::normalise(out, 0.75);
  return out;
}

pcm nitro_sound() {
  pcm hiss = synth::tone(synth::wave::noise, audio_rate, 1.3, 1, 61);
  pcm body = hiss;
  synth::low_pass(body, 5000);
  pcm low = body;
  synth::low_pass(low, 500);
  // Taking away most of what lies below 500 Hz from noise already cut at 5000 leaves an airy
  // middle band. low is a copy of body, so the two have equal lengths.
  for (std::size_t i = 0; i < body.samples.size(); ++i) body.samples[i] -= low.samples[i] * 0.8f;
  // Drop the filters' warm-up, then fold the take into a seamless second.
  body.samples.erase(body.samples.begin(), body.samples.begin() + synth::samples_for(0.1));
  // The 1.3 s take has lost 0.1 s; the loop and its fade use 1.12 s of the remaining 1.2.
  pcm out = looped(body, 1.0, 0.12);
  // The rush swells three times a second: whole cycles, so the seam stays hidden.
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    const double t = double(i) / audio_rate;
    out.samples[i] = float(out.samples[i] * (0.7 + 0.3 * std::cos(2 * pi * 3 * t)));
  }
  // This must follow the swell and the fold, since both change the samples it inspects. The
  // normalise after it only scales, so the zero crossing stays at the start.
  start_at_zero(out);
  synth::normalise(out, 0.55);
  return out;
}

// Eight square waves, each with its own pitch, vibrato and flutter, drift against one another and
// blend into a swarm instead of pulsing as one.
pcm nanobots_sound() {
  struct voice {
    double hz, vib_hz, vib_phase, flutter_hz;
  };
  std::array<voice, 8> voices{};
  for (int i = 0; i < 8; ++i) {
    voices[std::size_t(i)] = {170 + 110 * hash01(i, 71), 6 + 6 * hash01(i, 72),
                              2 * pi * hash01(i, 73), 11 + 9 * hash01(i, 74)};
  }
  std::array<double, 8> phase{};
  pcm p;
  const int n = synth::samples_for(1.0);
  p.samples.resize(std::size_t(n));
  for (int k = 0; k < n; ++k) {
    const double t = double(k) / audio_rate;
    double v = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
      const voice& vc = voices[i];
      // Phase is counted in cycles and advanced by the current pitch for each sample, so the
      // vibrato bends the tone without jumps. Taking the floor off keeps it in 0 to 1 for the
      // half-cycle test below.
      phase[i] += vc.hz * (1 + 0.04 * std::sin(2 * pi * vc.vib_hz * t + vc.vib_phase)) / audio_rate;
      phase[i] -= std::floor(phase[i]);
      const double sq = phase[i] < 0.5 ? 1 : -1;
      v += sq * (0.6 + 0.4 * std::sin(2 * pi * vc.flutter_hz * t + double(i)));
    }
    // Each voice stays within 1 in size, so dividing by their number keeps the sum within -1 to 1
    // before filtering.
    p.samples[std::size_t(k)] = float(v / 8);
  }
  synth::low_pass(p, 2200);
  synth::low_pass(p, 4000);
  synth::envelope(p, {0.12, 0.2, 0.85, 0.3});
  synth::normalise(p, 0.6);
  return p;
}

pcm time_sound() {
  pcm out;
  double at = 0;
  for (int i = 0; i < 9; ++i) {
    pcm click = synth::tone(synth::wave::noise, audio_rate, 0.012, 0.6, std::uint32_t(80 + i));
    synth::low_pass(click, 5000);
    synth::envelope(click, {0.0005, 0.01, 0, 0});
    pcm tick = synth::tone(synth::wave::sine, 1800 + 120 * i, 0.02, 0.5);
    synth::envelope(tick, {0.0005, 0.018, 0, 0});
    synth::mix_into(out, synth::mix({click, tick}), at);
    // The gaps shrink from 42 ms after the first tick to 30 ms after the ninth, so the ticking
    // speeds up. The gaps add up to 0.324 s, which puts the closing bell at 0.334 s.
    at += 0.042 - 0.0015 * i;
  }
  synth::mix_into(out, bell(note_hz(91), 0.2, 0.07, 2.0, 1.0), at + 0.01, 0.7);
  synth::normalise(out, 0.7);
  return out;
}

// A short noise and a falling thump make the strike; three bells follow at 60, 75 and 120 ms, each
// higher, shorter and quieter than the last.
pcm buy_sound() {
  pcm ka = synth::tone(synth::wave::noise, audio_rate, 0.03, 1, 91);
  synth::low_pass(ka, 3000);
  synth::envelope(ka, {0.0005, 0.025, 0, 0});
  pcm thump = synth::sweep(synth::wave::sine, 220, 80, 0.06, 0.7);
  synth::envelope(thump, {0.001, 0.05, 0, 0});
  pcm out = synth::mix({ka, thump});
  synth::mix_into(out, bell(2637, 0.42, 0.12, 1.5, 1.2), 0.06, 0.7);
  synth::mix_into(out, bell(3951, 0.36, 0.1, 1.5, 1.0), 0.075, 0.5);
  synth::mix_into(out, bell(5274, 0.3, 0.08, 1.5, 0.8), 0.12, 0.35);
  synth::normalise(out, 0.75);
  return out;
}

// Seven bells zigzag upwards 45 ms apart, growing from 0.4 to 0.7 in gain, over a rising glide.
pcm item_sound() {
  pcm out;
  const double notes[] = {84, 91, 88, 96, 93, 100, 103};
  for (int i = 0; i < 7; ++i) {
    synth::mix_into(out, bell(note_hz(notes[i]), 0.2, 0.05, 2.0, 0.8), 0.045 * i, 0.4 + 0.05 * i);
  }
  pcm glide = synth::sweep(synth::wave::sine, 900, 2600, 0.4, 0.2);
  synth::envelope(glide, {0.05, 0.1, 0.6, 0.2});
  synth::mix_into(out, glide, 0);
  synth::normalise(out, 0.7);
  return out;
}

// ---------------------------------------------------------------------------
// Music: a loop of whole bars, rendered note by note. Notes that ring past the end wrap
// round to the start, so the loop has no seam.

class loop_track final {
 public:
  // Tempos are chosen so a sixteenth is a whole number of samples: the loop then holds
  // exactly its bars and every note starts on its sample.
  loop_track(int sixteenth_samples, int bars)
      : step_(sixteenth_samples),
        buf_(std::size_t(sixteenth_samples) * 16 * std::size_t(bars), 0.0) {}

  // The result is not wrapped; add does that. step_at(1) is the length of a sixteenth and
  // step_at(16) that of a bar, which play_part relies on.
  std::size_t step_at(int sixteenth) const { return std::size_t(sixteenth) * std::size_t(step_); }
  double step_seconds() const { return double(step_) / audio_rate; }
  std::size_t size() const { return buf_.size(); }
  // Notes accumulate, and a position past the end lands at the start: this is what lets tails ring
  // across the seam. The track must hold at least one sample, or the remainder has no meaning.
  void add(std::size_t at, double v) { buf_[at % buf_.size()] += v; }
  double at(std::size_t i) const { return buf_[i % buf_.size()]; }
  std::vector<double>& samples() { return buf_; }
  const std::vector<double>& samples() const { return buf_; }

  // An echo that wraps round too: each repeat lands `delay` later at `feedback` of the level.
  void echo(std::size_t delay, double feedback) {
    const std::size_t n = buf_.size();
    // The dry copy is needed because buf_ is overwritten in place; without it each pass would add
    // the notes again.
    const std::vector<double> dry = buf_;
    // Within a pass, buf_[i - delay] already holds its own echoes, so repeats build up: at 0.38
    // they come at 0.38, 0.14, 0.05. The first `delay` samples read the end of the track as the
    // previous pass left it, so further passes carry echoes over the seam. The delay must not
    // exceed the track length, or the unsigned index goes wrong.
    for (int pass = 0; pass < 3; ++pass) {
      for (std::size_t i = 0; i < n; ++i) buf_[i] = dry[i] + feedback * buf_[(i + n - delay) % n];
    }
  }

  void mix_into(loop_track& dst, double gain) const {
    for (std::size_t i = 0; i < buf_.size() && i < dst.buf_.size(); ++i)
      dst.buf_[i] += gain * buf_[i];
  }

 private:
  int step_;
  // Sums of overlapping notes may go well beyond 1 here; finish brings them back into range.
  std::vector<double> buf_;
};

// A saw with its step smoothed over one sample, so high notes do not alias into hiss.
double soft_saw(double phase, double dt) {
  // phase must lie in 0 to 1, and dt, the phase step per sample, must be under a half so that the
  // two corrected zones do not overlap.
  double v = 2 * phase - 1;
  // The correction pulls the value to 0 at the jump and fades to nothing one step away on either
  // side: at phase 0, -1 becomes 0; at phase dt the correction is 1 + 1 - 1 - 1 = 0.
  if (phase < dt) {
    const double t = phase / dt;
    v -= t + t - t * t - 1;
  } else if (phase > 1 - dt) {
    const double t = (phase - 1) / dt;
    v -= t * t + t + t + 1;
  }
  return v;
}

// Keeps an oscillator's phase in 0 to 1, as soft_saw requires, and stops it losing precision as it
// grows.
double wrap(double phase) { return phase - std::floor(phase); }

// A xorshift generator with values from about -1 to 1. The state must not start at 0, because the
// shifts would keep it there and the output would be a constant -1; hat and clap add a constant to
// the scaled seed so that seed 0 works.
struct noise_gen {
  std::uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / double(UINT32_MAX) * 2 - 1;
  }
};

// The weight for `y += a * (x - y)`. It lies between 0 and 1 for any positive cutoff, so the
// filter cannot run away.
double one_pole(double cutoff_hz) { return 1 - std::exp(-2 * pi * cutoff_hz / audio_rate); }

// A warm pad: two detuned saws through a gentle two-pole filter, swelling in and out.
void pad(loop_track& L, std::size_t at, double len, double hz, double gain, double cutoff = 1100) {
  const double attack = 0.7, release = 1.6;
  // The release is played after len, so a pad lasting a bar overlaps the next chord by 1.6 s.
  const int n = synth::samples_for(len + release);
  const double a = one_pole(cutoff);
  const double d1 = hz * 1.0035 / audio_rate, d2 = hz * 0.9965 / audio_rate,
               d3 = hz * 0.5 / audio_rate;
  // The second saw starts at 0.31 of a cycle so that the two do not jump together at the start of
  // the note.
  double p1 = 0, p2 = 0.31, p3 = 0, f1 = 0, f2 = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    // The release starts from the level the attack reached. A pad with len 0.35 gets only to 0.5
    // and falls from there, without a jump to full level.
    const double env = t < len ? std::min(1.0, t / attack)
                               : std::min(1.0, len / attack) * (1 - (t - len) / release);
    const double v = soft_saw(p1, d1) + soft_saw(p2, d2) + 0.6 * std::sin(2 * pi * p3);
    f1 += a * (v - f1);
    f2 += a * (f1 - f2);
    L.add(at + std::size_t(i), gain * env * f2);
    p1 = wrap(p1 + d1);
    p2 = wrap(p2 + d2);
    p3 = wrap(p3 + d3);
  }
}

// A soft mallet pluck: a sine with a little of its octave and twelfth, dying away.
void pluck(loop_track& L, std::size_t at, double hz, double gain, double decay) {
  // After six decay times about 0.25% is left, and the fade over the last 200 samples in env
  // removes even that.
  const int n = synth::samples_for(decay * 6);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    const double env =
        std::min(1.0, t / 0.004) * std::exp(-t / decay) * std::min(1.0, (n - i) / 200.0);
    const double s = std::sin(2 * pi * hz * t);
    const double c = std::cos(2 * pi * hz * t);
    // The double and triple angle formulas give the octave and twelfth from s and c, saving two
    // more sine calls for each sample.
    const double s2 = 2 * s * c;
    const double s3 = s * (3 - 4 * s * s);
    L.add(at + std::size_t(i),
          gain * env * (s + 0.3 * s2 * std::exp(-t / (decay * 0.3)) + 0.1 * s3));
  }
}

void bass(loop_track& L, std::size_t at, double len, double hz, double gain, double bite) {
  // The extra 10 ms hold the closing ramp, which starts at len.
  const int n = synth::samples_for(len + 0.01);
  double p = 0, sub = 0, f1 = 0, f2 = 0;
  const double dt = hz / audio_rate;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    const double env = std::min(1.0, t / 0.003) * (t < len ? 1 : 1 - (t - len) / 0.01);
    // The filter opens at 220 + bite and closes towards 220 Hz within a few tens of milliseconds,
    // so bite sets how sharp the attack sounds: the menu's 300 opens at 520 Hz, the play loop's
    // 1800 at 2020.
    const double cutoff = 220 + bite * std::exp(-t / 0.07);
    const double a = 2 * pi * cutoff / audio_rate;
    const double v = soft_saw(p, dt) + 0.7 * std::sin(2 * pi * sub);
    f1 += a * (v - f1);
    f2 += a * (f1 - f2);
    L.add(at + std::size_t(i), gain * env * f2);
    p = wrap(p + dt);
    sub = wrap(sub + dt * 0.5);
  }
}

void kick(loop_track& L, std::size_t at, double gain) {
  const int n = synth::samples_for(0.42);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    // The pitch drops from 166 Hz towards 46 in a few hundredths of a second, which gives the drum
    // its knock. The phase is summed step by step so the fall stays smooth, and it starts at 0, so
    // no attack ramp is needed.
    const double hz = 46 + 120 * std::exp(-t / 0.03);
    const double env = std::exp(-t / 0.16) * std::min(1.0, (n - i) / 400.0);
    L.add(at + std::size_t(i), gain * env * std::sin(2 * pi * phase));
    phase = wrap(phase + hz / audio_rate);
  }
}

void hat(loop_track& L, std::size_t at, double gain, double decay, std::uint32_t seed) {
  const int n = synth::samples_for(decay * 6);
  // The multiplier is odd, so different seeds give different states and neighbouring hats do not
  // repeat the same noise.
  noise_gen noise{seed * 2654435761u + 1};
  const double a = one_pole(6500);
  double low = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    const double x = noise.next();
    // Subtracting this low-passed copy below leaves the noise above roughly 6500 Hz.
    low += a * (x - low);
    L.add(at + std::size_t(i),
          gain * std::exp(-t / decay) * std::min(1.0, (n - i) / 100.0) * (x - low));
  }
}

void clap(loop_track& L, std::size_t at, double gain, std::uint32_t seed) {
  const int n = synth::samples_for(0.3);
  noise_gen noise{seed * 2246822519u + 7};
  const double a_low = one_pole(2600), a_high = one_pole(700);
  double low = 0, high = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    // Three quick slaps then the tail: the shape of hands meeting.
    double env = std::exp(-t / 0.06);
    for (const double s : {0.0, 0.011, 0.022}) {
      // Each slap dies with a 4 ms time constant, down to about 6% when the next arrives 11 ms
      // later, so the three are heard apart.
      if (t >= s) env += 0.6 * std::exp(-(t - s) / 0.004);
    }
    const double x = noise.next();
    low += a_low * (x - low);
    // high follows low at 700 Hz, so low - high keeps a band from roughly 700 to 2600 Hz.
    high += a_high * (low - high);
    const double body = 0.3 * std::sin(2 * pi * 185 * t) * std::exp(-t / 0.04);
    L.add(at + std::size_t(i), gain * (env * (low - high) + body) * std::min(1.0, (n - i) / 200.0));
  }
}

void lead(loop_track& L, std::size_t at, double len, double hz, double gain) {
  const int n = synth::samples_for(len + 0.05);
  double p1 = 0, p2 = 0.5, f1 = 0;
  const double d1 = hz / audio_rate, d2 = hz * 1.007 / audio_rate;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / audio_rate;
    const double env =
        std::min(1.0, t / 0.003) * std::exp(-t / 0.12) * (t < len ? 1 : 1 - (t - len) / 0.05);
    const double a = 2 * pi * (600 + 3200 * std::exp(-t / 0.05)) / audio_rate;
    // Subtracting a saw that starts half a cycle away gives a hollow, pulse-like tone, and the
    // 0.7% detune slowly shifts its shape.
    const double v = soft_saw(p1, d1) - 0.6 * soft_saw(p2, d2);
    f1 += a * (v - f1);
    L.add(at + std::size_t(i), gain * env * f1);
    p1 = wrap(p1 + d1);
    p2 = wrap(p2 + d2);
  }
}

// Rounds off the loudest peaks (a higher drive rounds off more), starts the loop at a quiet
// zero crossing and sets its level.
// Plays one part of a loop into a track of its own and mixes it in at `gain`: parts are
// played one after another, so only one part's samples are held beside the mix.
template <class Play>
void play_part(loop_track& mix, double gain, const Play& play) {
  // The part gets the mix's own step and number of bars, so both have the same length and wrap at
  // the same place; for the menu that is 7875 and 1008000 / 126000 = 8. An echo applied inside
  // play therefore touches this part alone.
  loop_track part(int(mix.step_at(1)), int(mix.size() / mix.step_at(16)));
  play(part);
  part.mix_into(mix, gain);
}

pcm finish(const loop_track& mix, double drive) {
  double loudest = 0;
  for (const double v : mix.samples()) loudest = std::max(loudest, std::fabs(v));
  pcm out;
  out.samples.resize(mix.size());
  // A silent mix is returned as zeros of full length, which avoids dividing by zero below.
  if (loudest <= 0) return out;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // Dividing by tanh(drive) maps the loudest sample to exactly 1. Half of the peak comes out at
    // 0.54 with drive 0.6 and at 0.68 with 1.4, so a higher drive also lifts the quieter notes.
    out.samples[i] = float(std::tanh(drive * mix.at(i) / loudest) / std::tanh(drive));
  }
  start_at_zero(out);
  synth::normalise(out, 0.6);
  return out;
}

pcm menu_music() {
  // 84 beats a minute: a sixteenth is 7875 samples; eight bars make 22.9 seconds.
  constexpr int step = 7875;
  constexpr int bars = 8;
  loop_track mix(step, bars);
  struct chord {
    int root;
    std::array<int, 4> tones;
  };
  const std::array<chord, bars> chords{{{45, {57, 60, 64, 71}},
                                        {41, {53, 57, 60, 64}},
                                        {48, {55, 60, 64, 71}},
                                        {40, {55, 59, 62, 64}},
                                        {45, {57, 60, 64, 71}},
                                        {38, {53, 57, 60, 64}},
                                        {41, {53, 57, 60, 67}},
                                        {40, {52, 57, 59, 64}}}};
  const double bar_s = 16 * mix.step_seconds();
  // Indices 0 to 3 pick a chord tone an octave up, and 4 means the lowest tone two octaves up.
  // Over the first chord this plays 69, 76, 72, 83, 76, 81, 83, 72.
  const int arp[8] = {0, 2, 1, 3, 2, 4, 3, 1};
  play_part(mix, 1.0, [&](loop_track& pads) {
    for (const chord& c : chords) {
      // The bar number comes from the element's address, so c must stay a reference into chords; a
      // copy would give a meaningless difference.
      const std::size_t b = std::size_t(&c - chords.data());
      for (const int t : c.tones)
        pad(pads, pads.step_at(int(b) * 16), bar_s, note_hz(t), 0.16, 900);
    }
    // Twelve sixteenths are three beats, so the pads' echo falls on the beat.
    pads.echo(pads.step_at(12), 0.25);
  });
  play_part(mix, 0.9, [&](loop_track& keys) {
    for (int b = 0; b < bars; ++b) {
      const chord& c = chords[std::size_t(b)];
      for (int k = 0; k < 8; ++k) {
        const int idx = arp[k];
        const int tone = idx < 4 ? c.tones[std::size_t(idx)] + 12 : c.tones[0] + 24;
        pluck(keys, keys.step_at(b * 16 + 2 * k), note_hz(tone), k % 2 == 0 ? 0.22 : 0.15, 0.22);
      }
      // A far-off bell answers every other bar.
      if (b % 2 == 1) {
        pluck(keys, keys.step_at(b * 16 + 10), note_hz(c.tones[3] + 24), 0.1, 0.5);
      }
    }
    // Six sixteenths are three of the arpeggio's eighth-note steps, so each repeat lands on a
    // later pluck.
    keys.echo(keys.step_at(6), 0.38);
  });
  play_part(mix, 0.7, [&](loop_track& low) {
    for (int b = 0; b < bars; ++b)
      bass(low, low.step_at(b * 16), bar_s * 0.9, note_hz(chords[std::size_t(b)].root), 0.5, 300);
  });
  return finish(mix, 0.6);
}

pcm play_music() {
  // 126 beats a minute: a sixteenth is 5250 samples; twelve bars make 22.9 seconds.
  constexpr int step = 5250;
  constexpr int bars = 12;
  loop_track mix(step, bars);
  struct chord {
    int root;
    std::array<int, 3> tones;
  };
  const chord dm{38, {62, 65, 69}}, bb{34, {58, 62, 65}}, cm{36, {60, 64, 67}},
      gm{43, {55, 58, 62}}, am{45, {57, 61, 64}};
  // Each chord holds for two bars, and the index is the bar number, at / 16.
  const std::array<chord, bars> chords{dm, dm, bb, bb, cm, cm, dm, dm, gm, gm, am, am};
  const double sixteenth_s = mix.step_seconds();
  const double bar_s = 16 * sixteenth_s;
  // Semitones above the chord's root: 12 is the octave, and the closing 10 is a minor seventh. The
  // entries at 0, 4, 8 and 12 are not played, because the beats are left to the kick.
  const int bass_line[16] = {0, 0, 12, 0, 0, 12, 0, 0, 0, 0, 12, 0, 0, 12, 0, 10};
  // Values from 3 up start the chord again an octave higher: over the first chord 3 gives 74 and 4
  // gives 77.
  const int arp_line[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3};
  play_part(mix, 1.0, [&](loop_track& drums) {
    for (int at = 0; at < bars * 16; ++at) {
      const int s = at % 16;
      if (s % 4 == 0) kick(drums, drums.step_at(at), 0.9);
      // Claps fall on the second and fourth beats; the step number serves as the seed, so each has
      // its own noise.
      if (s == 4 || s == 12) clap(drums, drums.step_at(at), 0.45, std::uint32_t(at));
      // Step 14 rings about four times as long as the others, like an open hat just before the
      // next bar.
      const bool open = s == 14;
      hat(drums, drums.step_at(at), s % 2 == 1 ? 0.22 : 0.11, open ? 0.09 : 0.022,
          std::uint32_t(at));
    }
  });
  play_part(mix, 0.9, [&](loop_track& low) {
    for (int at = 0; at < bars * 16; ++at) {
      const int s = at % 16;
      // The bass leaves room for the kick on the beat.
      if (s % 4 != 0) {
        bass(low, low.step_at(at), sixteenth_s * 0.7,
             note_hz(chords[std::size_t(at / 16)].root + bass_line[s]), s % 4 == 2 ? 0.55 : 0.42,
             1800);
      }
    }
  });
  play_part(mix, 0.8, [&](loop_track& arp) {
    // In the first two bars the lead plays only their second halves.
    for (int at = 8; at < bars * 16; ++at) {
      if (at / 16 < 2 && at % 16 < 8) continue;
      const chord& c = chords[std::size_t(at / 16)];
      const int idx = arp_line[at % 16];
      const int tone = idx < 3 ? c.tones[std::size_t(idx)] : c.tones[std::size_t(idx - 3)] + 12;
      lead(arp, arp.step_at(at), sixteenth_s * 0.6, note_hz(tone), 0.16);
    }
    // An echo of three sixteenths falls between the beats and weaves into the even run of notes.
    arp.echo(arp.step_at(3), 0.3);
  });
  play_part(mix, 1.0, [&](loop_track& pads) {
    for (int b = 0; b < bars; ++b) {
      for (const int t : chords[std::size_t(b)].tones)
        pad(pads, pads.step_at(b * 16), bar_s, note_hz(t - 12), 0.07, 700);
    }
  });
  return finish(mix, 1.4);
}

}  // namespace

// The sound functions are handed over by name, not called here. The last value is true for the two
// music loops only.
void register_play_sounds() {
  auto& reg = art_registry::get();
  reg.add_sound({"snd_connection", connection_sound, false});
  reg.add_sound({"snd_failure", failure_sound, false});
  reg.add_sound({"snd_switch", switch_sound, false});
  reg.add_sound({"snd_tally", tally_sound, false});
  reg.add_sound({"snd_transition", transition_sound, false});
  reg.add_sound({"snd_countdown", countdown_sound, false});
  reg.add_sound({"snd_achievement", achievement_sound, false});
  reg.add_sound({"snd_nitro", nitro_sound, false});
  reg.add_sound({"snd_nanobots", nanobots_sound, false});
  reg.add_sound({"snd_time", time_sound, false});
  reg.add_sound({"snd_buy", buy_sound, false});
  reg.add_sound({"snd_item", item_sound, false});
  reg.add_sound({"music_menu", menu_music, true});
  reg.add_sound({"music_play", play_music, true});
}

}  // namespace vm::art
