// The deploy bar's picture is a dim launch chevron, so the bar reads as waiting for a power-up.
#include "art/pause_art.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/shapes.h"
#include "platform/art.h"

namespace vm::art {
namespace {

constexpr colour dim_cyan{40, 150, 170};

void paint_deploy_bar(image& img, int) {
  img.fill_circle(32, 32, 29, colour{6, 16, 24}, 0.78);
  edge_glow(img, ring_f(32, 32, 27, 1.5), 5, dim_cyan, 0.45);
  img.ring(32, 32, 27, 2, dim_cyan);
  // Two stacked chevrons: the power-up goes up and out.
  neon(img, {{20, 38}, {32, 26}, {44, 38}}, dim_cyan, 4.5, 8, 0.5);
  neon(img, {{22, 47}, {32, 37}, {42, 47}}, dim_cyan, 3, 6, 0.35);
}

// The round button's size; its icons are drawn about its centre.
constexpr int button_size = 130;
constexpr double mid = button_size / 2.0;
constexpr colour icon_neon{0, 225, 255};

std::vector<point> ring_arc(double r, double from, double to, int steps = 28) {
  std::vector<point> out;
  for (int i = 0; i <= steps; ++i) {
    const point u = along(from + (to - from) * i / steps);
    out.push_back({mid + r * u.x, mid + r * u.y});
  }
  return out;
}

// Round and back to the start: an arrow running almost all the way round a "play" triangle,
// so it is not taken for the HUD's rotate buttons.
void paint_retry(image& img, int) {
  neon(img, ring_arc(24, 70, 380), icon_neon, 4.5, 8);
  const point tip = at_angle({mid, mid}, 24, 70);
  neon(img, {{tip.x - 11, tip.y - 7}, tip, {tip.x - 4, tip.y + 12}}, icon_neon, 4.5, 8);
  neon(img, {{mid - 5, mid - 9}, {mid + 9, mid}, {mid - 5, mid + 9}, {mid - 5, mid - 9}}, icon_neon,
       3.5, 6);
}

// A light bulb: the idea the solver gives.
void paint_hint(image& img, int) {
  const point l = at_angle({mid, mid - 6}, 17, 230), r = at_angle({mid, mid - 6}, 17, -50);
  std::vector<point> glass = ring_arc(17, -50, 230);
  for (point& p : glass) p.y -= 6;
  neon(img, glass, icon_neon, 4.5, 8);
  neon(img, {l, {l.x + 2, l.y + 9}}, icon_neon, 4, 7);
  neon(img, {r, {r.x - 2, r.y + 9}}, icon_neon, 4, 7);
  for (const double dy : {0.0, 7.0}) {
    neon(img, {{mid - 9, l.y + 12 + dy}, {mid + 9, l.y + 12 + dy}}, icon_neon, 3.5, 6);
  }
}

}  // namespace

void register_pause_art() {
  auto& reg = art_registry::get();
  reg.add_picture({deploy_bar, 64, 64, 32, 32, 1, paint_deploy_bar});
  reg.add_picture({icon_retry, button_size, button_size, mid, mid, 1, paint_retry});
  reg.add_picture({icon_hint, button_size, button_size, mid, mid, 1, paint_hint});
}

}  // namespace vm::art
