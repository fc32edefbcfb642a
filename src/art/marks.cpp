// The maker's mark and the basic glows, drawn and synthesised in code.
#include "art/marks.h"

#include <cmath>
#include <vector>

#include "platform/art.h"
#include "platform/numbers.h"
#include "platform/synth.h"

namespace vm::art {
namespace {

void paint_logo(image& img, int) {
  const double cx = img.design_width() / 2.0;
  const double cy = img.design_height() / 2.0;
  const double r = img.design_width() * 0.36;
  std::vector<point> hex;
  // The corners stand at 30, 90, 150 degrees and so on, which puts one at the top; the sine is
  // subtracted because y grows downwards.
  for (int i = 0; i < 6; ++i) {
    const double a = deg_to_rad(30 + 60 * i);
    hex.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  // With a width of 256, r is 92.16 and this glow reaches 124.4, just inside the half width of
  // 128.
  img.glow(cx, cy, r * 1.35, colour{0, 120, 160}, 0.5);
  img.fill_polygon(hex, colour{6, 18, 30}, 1);
  for (int i = 0; i < 6; ++i) {
    const point& a = hex[std::size_t(i)];
    // The remainder joins corner 5 back to corner 0, closing the outline.
    const point& b = hex[std::size_t((i + 1) % 6)];
    img.glow_line(a.x, a.y, b.x, b.y, 10, c_cyan, 0.8);
    img.line(a.x, a.y, b.x, b.y, 3, colour{200, 255, 255}, 1);
  }
  // A bolt across the hexagon: the mender's spark.
  const std::vector<point> bolt{{cx - r * 0.25, cy - r * 0.6},
                                {cx + r * 0.1, cy - r * 0.05},
                                {cx - r * 0.1, cy + r * 0.05},
                                {cx + r * 0.25, cy + r * 0.6}};
  for (std::size_t i = 0; i + 1 < bolt.size(); ++i) {
    img.glow_line(bolt[i].x, bolt[i].y, bolt[i + 1].x, bolt[i + 1].y, 12, colour{255, 200, 60},
                  0.9);
    img.line(bolt[i].x, bolt[i].y, bolt[i + 1].x, bolt[i + 1].y, 4, colour{255, 250, 220}, 1);
  }
}

void paint_glow(image& img, int) {
  img.glow(img.design_width() / 2.0, img.design_height() / 2.0, img.design_width() / 2.0, c_white,
           1);
}

pcm click_sound() {
  pcm p = synth::sweep(synth::wave::square, 2400, 900, 0.035, 0.5);
  synth::envelope(p, {0.001, 0.01, 0.4, 0.02});
  synth::low_pass(p, 5000);
  return p;
}

// Each note is a triangle tone with a quieter sine an octave above it. Starts are 0.13 apart and
// the first three notes last 0.16, so neighbours overlap by 0.03; the fourth starts at 0.39 and
// lasts 0.7.
pcm jingle_sound() {
  // Three rising notes with a bright shimmer over the last.
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  pcm out;
  for (int i = 0; i < 4; ++i) {
    const double len = i == 3 ? 0.7 : 0.16;
    pcm n = synth::mix({synth::tone(synth::wave::triangle, notes[i], len, 0.6),
                        synth::tone(synth::wave::sine, notes[i] * 2, len, 0.2)});
    synth::envelope(n, {0.005, 0.05, 0.6, i == 3 ? 0.5 : 0.06});
    synth::mix_into(out, n, 0.13 * i);
  }
  // Overlapping notes add up, so the level is set once, after the last is mixed in.
  synth::normalise(out, 0.8);
  return out;
}

}  // namespace

// Hands over the painting and sound functions themselves; both origins are the pictures' centres.
void register_marks() {
  auto& reg = art_registry::get();
  reg.add_picture({"maker_logo", 256, 256, 128, 128, 1, paint_logo});
  reg.add_picture({"glow_dot", 64, 64, 32, 32, 1, paint_glow});
  reg.add_sound({"click", click_sound, false});
  reg.add_sound({"jingle", jingle_sound, false});
}

}  // namespace vm::art
