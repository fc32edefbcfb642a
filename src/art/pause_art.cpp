// The deploy bar's picture is a dim launch chevron, so the bar reads as waiting for a power-up.
#include "art/pause_art.h"

#include <functional>
#include <string>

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

}  // namespace

void register_pause_art() {
  art_registry::get().add_picture({deploy_bar, 64, 64, 32, 32, 1, paint_deploy_bar});
}

}  // namespace vm::art
