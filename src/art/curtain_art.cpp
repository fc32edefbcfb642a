// The curtain over play: two heavy doors meeting at the view's centre.
#include "art/curtain_art.h"

#include <algorithm>
#include <cmath>

#include "art/shapes.h"
#include "platform/art.h"
#include "platform/numbers.h"

namespace vm::art {
namespace {

void paint_curtain(image& img, bool left) {
  constexpr double width = 720, height = 768;
  // u runs from the seam where the halves meet towards the outer edge.
  auto X = [left](double u) { return left ? width - u : u; };
  auto urect = [&](double u0, double y0, double u1, double y1, double round = 0) {
    return rect_f(std::min(X(u0), X(u1)), y0, std::max(X(u0), X(u1)), y1, round);
  };
  const double seam = X(0);
  // The door leaf; its outer edges lie beyond the picture, so only the seam gets a bevel.
  const field leaf = urect(0, -40, width + 40, height + 40);
  plate(img, leaf, colour{20, 27, 36}, 0, height, 0.5, 4, 0.06);
  // Panels: a recess with a raised, braced plate inside, riveted round.
  const double cols[2][2] = {{78, 388}, {412, 700}};
  const double rows[2][2] = {{30, 332}, {436, 738}};
  for (const auto& c : cols) {
    for (int r = 0; r < 2; ++r) {
      const double y0 = rows[r][0], y1 = rows[r][1];
      const field pocket = urect(c[0], y0, c[1], y1, 10);
      fill(img, pocket, [&](double x, double y, double d) {
        return bevel(pocket, shade(colour{11, 15, 21}, -0.1 * (y - y0) / (y1 - y0)), x, y, d, 5,
                     -0.55);
      });
      const field inner = urect(c[0] + 16, y0 + 16, c[1] - 16, y1 - 16, 6);
      plate(img, inner, colour{28, 37, 48}, y0, y1, 0.45, 3.5, 0.05);
      if (r == 0) {
        const double cx = (X(c[0] + 16) + X(c[1] - 16)) / 2, cy = (y0 + y1) / 2;
        const double deg = rad_to_deg(std::atan2(y1 - y0 - 32, c[1] - c[0] - 32));
        const field brace = intersect(unite({strip_f(cx, cy, deg, 13), strip_f(cx, cy, -deg, 13)}),
                                      urect(c[0] + 24, y0 + 24, c[1] - 24, y1 - 24, 3));
        plate(img, brace, colour{36, 47, 60}, y0, y1, 0.55, 3, 0.04);
        img.fill_circle(cx, cy, 16, colour{20, 27, 36});
        rivet(img, cx, cy, 6);
      } else {
        // Vents: long slots with a cool glow deep inside.
        for (int k = 0; k < 7; ++k) {
          const double y = y0 + 52 + k * 32;
          const field slot = urect(c[0] + 44, y, c[1] - 44, y + 12, 6);
          fill(img, slot, [&](double x, double yy, double d) {
            return bevel(slot, colour{3, 6, 9}, x, yy, d, 3, -0.7);
          });
          const field core = urect(c[0] + 60, y + 5, c[1] - 60, y + 7, 1);
          fill(img, core, colour{20, 90, 110}, 0.8);
        }
      }
      for (double u = c[0] + 26; u < c[1] - 20; u += 38) {
        rivet(img, X(u), y0 + 24);
        rivet(img, X(u), y1 - 24);
      }
      for (double y = y0 + 62; y < y1 - 40; y += 38) {
        rivet(img, X(c[0] + 24), y);
        rivet(img, X(c[1] - 24), y);
      }
    }
  }
  // Hazard stripes across the middle; the two halves make chevrons when shut.
  const double hy0 = 350, hy1 = 418;
  const field hazard = urect(46, hy0, width + 40, hy1, 0);
  fill(img, hazard, [&](double x, double y, double d) {
    const double u = left ? width - x : x;
    // Yellow for the first half of each 40 px period along u + y, black for the second,
    // with a one-pixel soft edge measured across the stripe.
    const double t = wrap(u + y, 40) / 40;
    const double to_edge = std::min({t, std::fabs(t - 0.5), 1 - t}) * 40 / std::sqrt(2.0);
    const double yellow_cov = clamp01(0.5 + (t < 0.5 ? to_edge : -to_edge));
    colour c = merge_colour(colour{22, 22, 24}, colour{236, 176, 22}, yellow_cov);
    c = shade(c, -0.18 * hash01(int(x / 3), int(y / 3), 3));
    return bevel(hazard, c, x, y, d, 3, 0.4);
  });
  for (const double y : {hy0 + 0.5, hy1 - 0.5}) {
    img.fill_rect(0, y - 1.5, width, 3, colour{10, 12, 14});
  }
  // The heavy seam beam, with its rivets and indicator slits.
  const field beam_f = urect(0, -40, 46, height + 40);
  plate(img, beam_f, colour{40, 54, 68}, 0, height, 0.6, 5, 0.04);
  img.fill_rect(std::min(X(46), X(48)), 0, 2, height, colour{8, 12, 16});
  for (double y = 24; y < height; y += 48) rivet(img, X(34), y, 2.6);
  for (double y = 72; y < height; y += 192) {
    if (std::fabs(y - 384) < 150) continue;
    const field slit = urect(12, y - 16, 20, y + 16, 3);
    fill(img, slit, colour{150, 248, 255});
    edge_glow(img, slit, 7, beam_cyan, 0.5, side::outside);
  }
  // Half of the lock: a disc that becomes whole when the doors close.
  const field lock = circle_f(seam, 384, 112);
  plate(img, lock, colour{46, 60, 76}, 272, 496, 0.6, 5, 0.03);
  img.ring(seam, 384, 94, 2.2, colour{10, 14, 18});
  img.ring(seam, 384, 96.5, 1, colour{90, 116, 138}, 0.8);
  for (int k = 0; k < 7; ++k) {
    const double a = (left ? 180 : 0) + (k - 3) * 24;
    const point p = at_angle({seam, 384}, 103, a);
    rivet(img, p.x, p.y, 3);
  }
  const field lit_ring = ring_f(seam, 384, 80, 1.6);
  edge_glow(img, lit_ring, 10, beam_cyan, 0.55);
  fill(img, lit_ring, colour{150, 250, 255});
  const field hub = circle_f(seam, 384, 52);
  fill(img, hub, [&](double x, double y, double d) {
    return bevel(hub, colour{16, 22, 30}, x, y, d, 4, -0.6);
  });
  for (int k = 0; k < 3; ++k) {
    const double a = (left ? 180 : 0) + (k - 1) * 45;
    const point p0 = at_angle({seam, 384}, 20, a);
    const point p1 = at_angle({seam, 384}, 44, a);
    neon(img, {p0, p1}, beam_cyan, 3, 7, 0.45);
  }
  // The seam itself glows where the halves meet.
  const field edge = urect(0, -40, 3, height + 40);
  edge_glow(img, urect(-40, -40, 0.5, height + 40), 30, beam_cyan, 0.5, side::outside);
  fill(img, edge, colour{170, 252, 255});
  fill(img, urect(0, -40, 1.2, height + 40), c_white);
}

}  // namespace

void register_curtain_art() {
  auto& reg = art_registry::get();
  reg.add_picture(
      {"curtain_left", 720, 768, 720, 384, 1, [](image& img, int) { paint_curtain(img, true); }});
  reg.add_picture(
      {"curtain_right", 720, 768, 0, 384, 1, [](image& img, int) { paint_curtain(img, false); }});
}

}  // namespace vm::art
