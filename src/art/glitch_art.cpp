// Background cells are painted in greys so that the tint alone gives them their colour;
// the hum is built of whole cycles so it loops without a seam.
#include "art/glitch_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "art/sound_kit.h"
#include "platform/art.h"
#include "platform/image.h"
#include "platform/numbers.h"
#include "platform/synth.h"

namespace vm::art {
namespace {

// A background cell is a flat-topped hexagon: the playground's columns stand 160 apart
// and its rows 190, which such hexagons of this size tile with a thin dark seam.
constexpr int cell_w = 224;
constexpr int cell_h = 200;
constexpr double hex_r = 104;

std::vector<point> hexagon(double cx, double cy, double r) {
  std::vector<point> pts;
  for (int i = 0; i < 6; ++i) {
    const double a = deg_to_rad(60.0 * i);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

void outline(image& img, const std::vector<point>& pts, double width, colour c, double alpha) {
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const point a = pts[i], b = pts[(i + 1) % pts.size()];
    img.line(a.x, a.y, b.x, b.y, width, c, alpha);
  }
}

colour grey(int v) { return colour{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; }

void paint_backg_cell(image& img, int frame) {
  const double cx = cell_w / 2.0, cy = cell_h / 2.0;
  const std::vector<point> hex = hexagon(cx, cy, hex_r);
  img.fill_polygon(hex, grey(16));
  img.glow(cx, cy, hex_r * 0.95, grey(14), 1);
  switch (frame) {
    case 0:
      // Nested rims, as of a cell cut deeper into the floor.
      outline(img, hexagon(cx, cy, hex_r * 0.72), 1.2, grey(36), 1);
      outline(img, hexagon(cx, cy, hex_r * 0.44), 1, grey(36), 1);
      img.ring(cx, cy, 9, 1.4, grey(40));
      break;
    case 1:
      // Circuit traces from the centre to three of the sides, ending in pads.
      for (int k = 0; k < 3; ++k) {
        const double a = deg_to_rad(30.0 + 120.0 * k);
        const double bend = deg_to_rad(30.0 + 120.0 * k + 40);
        const point mid{cx + 40 * std::cos(a), cy + 40 * std::sin(a)};
        const point end{mid.x + 34 * std::cos(bend), mid.y + 34 * std::sin(bend)};
        img.line(cx, cy, mid.x, mid.y, 2, grey(34));
        img.line(mid.x, mid.y, end.x, end.y, 2, grey(34));
        img.fill_circle(end.x, end.y, 4, grey(44));
        img.fill_circle(end.x, end.y, 2, grey(20));
      }
      img.fill_circle(cx, cy, 7, grey(40));
      break;
    default:
      // A honeycomb of small cells around the middle.
      outline(img, hexagon(cx, cy, 22), 1, grey(34), 1);
      for (int k = 0; k < 6; ++k) {
        const double a = deg_to_rad(30.0 + 60.0 * k);
        outline(img, hexagon(cx + 38 * std::cos(a), cy + 38 * std::sin(a), 22), 1, grey(28), 1);
      }
      break;
  }
  // The rim: a soft light inside a bright edge.
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const point a = hex[i], b = hex[(i + 1) % hex.size()];
    img.glow_line(a.x, a.y, b.x, b.y, 7, grey(50), 0.45);
  }
  outline(img, hex, 1.4, grey(104), 1);
  outline(img, hexagon(cx, cy, hex_r - 4), 1, grey(44), 0.8);
}

// Repeatable noise for the appear sound's grit.
double hash01(int a) {
  std::uint32_t h = std::uint32_t(a) * 0x9E3779B1u ^ 0x5BD1E995u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return double(h & 0xFFFFFFu) / double(0x1000000u);
}

pcm glitch_hum_sound() {
  // Two seconds of whole cycles: a mains-like buzz at 90 Hz with its octave, throbbing
  // seven times a second and stuttering on a fixed pattern of 16 steps.
  static constexpr int pattern = 0b1011011101101111;
  pcm p = render(2.0, [](double t) {
    const double buzz = std::sin(2 * pi * 90 * t) + 0.5 * std::sin(2 * pi * 180 * t) +
                        0.25 * std::sin(2 * pi * 270 * t) + 0.12 * std::sin(2 * pi * 630 * t);
    const double throb = 0.65 + 0.35 * std::cos(2 * pi * 7 * t);
    const int step = std::min(15, int(t * 8));
    const double local = t * 8 - step;
    // Each step fades over a few milliseconds, so the stutter never clicks.
    const double edge = std::min({1.0, local / 0.03, (1 - local) / 0.03});
    const double gate = ((pattern >> step) & 1) ? 1.0 : 0.35 + 0.65 * (1 - edge);
    return buzz * throb * gate;
  });
  synth::normalise(p, 0.4);
  return p;
}

pcm glitch_appear_sound() {
  // A rising zap broken into bit-crushed shards.
  pcm zap = synth::sweep(synth::wave::saw, 180, 1500, 0.22, 0.6);
  for (std::size_t i = 0; i < zap.samples.size(); ++i) {
    const int shard = int(i / 400);
    const float level = hash01(shard) < 0.3 ? 0.15f : 1.0f;
    zap.samples[i] = float(std::nearbyint(zap.samples[i] * 5) / 5) * level;
  }
  synth::envelope(zap, {0.002, 0.08, 0.5, 0.12});
  synth::low_pass(zap, 5200);
  pcm blip = synth::tone(synth::wave::square, 1200, 0.05, 0.3);
  synth::envelope(blip, {0.001, 0.04, 0, 0});
  pcm out = synth::mix({zap});
  synth::mix_into(out, blip, 0.16);
  synth::normalise(out, 0.6);
  return out;
}

}  // namespace

void register_glitch_art() {
  auto& reg = art_registry::get();
  reg.add_picture({"backg_cell", cell_w, cell_h, cell_w / 2.0, cell_h / 2.0, 3, paint_backg_cell});
  reg.add_sound({"snd_glitch_hum", glitch_hum_sound, false});
  reg.add_sound({"snd_glitch_appear", glitch_appear_sound, false});
}

}  // namespace vm::art
