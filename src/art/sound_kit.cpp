// Rendering sounds sample by sample from formulas of time.
#include "art/sound_kit.h"

#include <cstddef>

#include "platform/synth.h"

namespace vm::art {

pcm render(double seconds, const std::function<double(double t)>& wave) {
  pcm p;
  const int n = synth::samples_for(seconds);
  p.samples.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) p.samples[std::size_t(i)] = float(wave(double(i) / audio_rate));
  return p;
}

}  // namespace vm::art
