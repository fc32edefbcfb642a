// The shared drawing kit: distance-field shapes, their fills, strokes, glows and bevels, and small
// parts.
#include "art/shapes.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/art.h"
#include "platform/numbers.h"

namespace vm::art {
namespace {

double salted_hash01(std::uint32_t salt, int a, int b, int c) {
  // The casts make the products wrap modulo 2^32, so negative coordinates are fine. Each argument
  // has its own multiplier, so swapping a and b gives a different value.
  std::uint32_t h = std::uint32_t(a) * 0x9E3779B1u ^ std::uint32_t(b) * 0x85EBCA77u ^
                    std::uint32_t(c) * 0xC2B2AE3Du ^ salt;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Only the low 24 bits are kept, and the largest result is 0xFFFFFF / 0x1000000, so 1 is never
  // returned.
  return double(h & 0xFFFFFFu) / double(0x1000000u);
}

// Most shapes touch few of a picture's pixels: the painters walk it in blocks and sample the
// field once at each block's centre, which tells them whether the block can be skipped
// (or, deep inside, painted without asking the field about every pixel).
constexpr int block = 8;

// Blocks are of real pixels; the field is asked at design coordinates (a real pixel's centre
// divided by the picture's scale), and `visit` gets the real pixel, its design point and the
// block's centre value. Distances stay in design units; one design unit is `scale` pixels.
template <class Visit>
void each_block(const image& img, const field& f, const Visit& visit) {
  const double s = img.scale();
  for (int by = 0; by < img.height(); by += block) {
    for (int bx = 0; bx < img.width(); bx += block) {
      // Blocks at the right and bottom are cut to the picture, and the centre follows the cut: at
      // width 20 the last block spans 16 to 20 and is sampled at 18.
      const int x1 = std::min(bx + block, img.width());
      const int y1 = std::min(by + block, img.height());
      visit(bx, by, x1, y1, f((bx + x1) / 2.0 / s, (by + y1) / 2.0 / s));
    }
  }
}

// Visits the pixels whose field value may lie in [lo, hi]. The fields here change by at
// most one a design pixel, so the centre's value bounds the whole block; the margin of one
// pixel keeps the bound safe for the fields that are only close to a true distance.
template <class Visit>
void scan(const image& img, const field& f, double lo, double hi, const Visit& visit) {
  const double s = img.scale();
  // The farthest pixel centre in a full block is 3.5 pixels from the middle on both axes, about
  // 4.95 diagonally. With the margin that makes 5.95 pixels, divided by the scale to match the
  // field's design units.
  const double reach = (std::sqrt(2.0) * (block - 1) / 2 + 1) / s;
  each_block(img, f, [&](int bx, int by, int x1, int y1, double d) {
    // A block is dropped only when its whole possible range misses [lo, hi]; the pixels of the
    // others are still tested one by one below. A field steeper than one per design pixel would
    // lose blocks here.
    if (d - reach > hi || d + reach < lo) return;
    for (int y = by; y < y1; ++y) {
      for (int x = bx; x < x1; ++x) {
        const double px = (x + 0.5) / s;
        const double py = (y + 0.5) / s;
        const double v = f(px, py);
        if (v >= lo && v <= hi) visit(x, y, px, py, v);
      }
    }
  });
}

}  // namespace

colour shade(colour c, double k) {
  return k >= 0 ? merge_colour(c, c_white, std::min(k, 1.0))
                : merge_colour(c, c_black, std::min(-k, 1.0));
}

double hash01(int a, int b, int c) { return salted_hash01(0x165667B1u, a, b, c); }
double board_hash01(int a, int b, int c) { return salted_hash01(0x27D4EB2Fu, a, b, c); }

point along(double deg) { return {std::cos(deg_to_rad(deg)), -std::sin(deg_to_rad(deg))}; }

point at_angle(point c, double r, double deg) {
  const point u = along(deg);
  return {c.x + r * u.x, c.y + r * u.y};
}

// The cosine completes one turn over `frames`, so the last frame leads back into the first: with 8
// frames, frame 2 gives 0.5 and frame 4 gives 0. `frames` must not be zero.
double pulse(int frame, int frames) { return 0.5 + 0.5 * std::cos(2 * pi * frame / frames); }

// ---------------------------------------------------------------------------
// Shapes

field circle_f(double cx, double cy, double r) {
  return [=](double x, double y) { return mag(x - cx, y - cy) - r; };
}

field box_f(double cx, double cy, double hw, double hh, double round) {
  return [=](double x, double y) {
    // The box is shrunk by `round` and the result grown back by it, which rounds the corners. With
    // half sizes 10 and 5 and round 2, a point 13 right of the centre has qx 5 and qy -3, giving 5
    // + 0 - 2 = 3; the centre gives 0 - 3 - 2 = -5.
    const double qx = std::fabs(x - cx) - (hw - round);
    const double qy = std::fabs(y - cy) - (hh - round);
    return mag(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - round;
  };
}

field rect_f(double x0, double y0, double x1, double y1, double round) {
  return box_f((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, round);
}

field ring_f(double cx, double cy, double r, double half) {
  return [=](double x, double y) { return std::fabs(mag(x - cx, y - cy) - r) - half; };
}

field strip_f(double cx, double cy, double deg, double half) {
  const point u = along(deg);
  // (-u.y, u.x) is the unit normal of the direction, so the dot product is the true distance from
  // the centre line.
  return [=](double x, double y) { return std::fabs((x - cx) * -u.y + (y - cy) * u.x) - half; };
}

field polygon_f(std::vector<point> pts) {
  return [pts = std::move(pts)](double px, double py) { return polygon_distance(pts, px, py); };
}

field ellipse_f(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    // Scaling by the smaller radius keeps the slope at or below one, which the block skipping
    // relies on. Along the longer axis the distance reads short: with radii 20 and 10, a point 10
    // beyond the long end gives 5. Neither radius may be zero.
    return (mag((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
  };
}

field arc_f(double cx, double cy, double r, double width, double a0, double a1) {
  const double span = wrap(a1 - a0, 360);
  const point e0 = at_angle({cx, cy}, r, a0);
  const point e1 = at_angle({cx, cy}, r, a1);
  return [=](double x, double y) {
    // Angles are taken relative to a0, so an arc across zero needs no special case: from 350 to 10
    // the span is 20, and a point at 5 has rel 15.
    const double rel = wrap(point_direction(cx, cy, x, y) - a0, 360);
    // The distance to the two end points counts everywhere, the distance to the circle only within
    // the sweep. Taking off half the width afterwards turns the end points into round caps.
    double d = std::min(mag(x - e0.x, y - e0.y), mag(x - e1.x, y - e1.y));
    if (rel <= span) d = std::min(d, std::fabs(mag(x - cx, y - cy) - r));
    return d - width / 2;
  };
}

field unite(std::vector<field> parts) {
  return [parts = std::move(parts)](double x, double y) {
    // An empty list leaves this huge distance, so the union of nothing lies outside everywhere and
    // paints nothing.
    double d = 1e300;
    for (const field& p : parts) d = std::min(d, p(x, y));
    return d;
  };
}

field cut(field a, field b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) {
    // Negating b swaps its inside and outside, so the larger value is negative only where the
    // point is in a and not in b.
    return std::max(a(x, y), -b(x, y));
  };
}

field intersect(field a, field b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) {
    return std::max(a(x, y), b(x, y));
  };
}

field mirrored(field f, double axis2) {
  return [f = std::move(f), axis2](double x, double y) { return f(axis2 - x, y); };
}

// ---------------------------------------------------------------------------
// Painting fields

void fill(image& img, const field& f, const paint_fn& paint, double alpha) {
  constexpr double deep = 8;
  const double s = img.scale();
  // Here the reach goes to the block's corners, about 6.66 pixels with the margin, so `centre +
  // reach` is an upper bound for every pixel in the block.
  const double reach = (std::sqrt(2.0) * block / 2 + 1) / s;
  // The soft edge is one real pixel wide.
  const double edge = 0.5 / s;
  each_block(img, f, [&](int bx, int by, int x1, int y1, double centre) {
    if (centre - reach > edge) return;
    // Such a block is fully covered and gets one shared distance below -8. A painter that varies
    // with distance deeper than 8, such as a bevel with a larger depth, would show the blocks as
    // steps.
    const bool inside = centre + reach < -deep;
    for (int y = by; y < y1; ++y) {
      for (int x = bx; x < x1; ++x) {
        const double px = (x + 0.5) / s;
        const double py = (y + 0.5) / s;
        const double d = inside ? centre + reach : f(px, py);
        // Coverage is one half on the edge itself and runs from 1 to 0 across one real pixel: at
        // scale 2, a distance of 0.1 gives 0.5 - 0.2 = 0.3.
        if (d <= edge) img.blend(x, y, paint(px, py, d), alpha * clamp01(0.5 - d * s));
      }
    }
  });
}

void fill(image& img, const field& f, colour c, double alpha) {
  fill(
      img, f, [c](double, double, double) { return c; }, alpha);
}

void stroke(image& img, const field& f, double inset, double width, colour c, double alpha,
            const field& clip) {
  const double s = img.scale();
  // The scan takes in half a real pixel beyond each side of the line for its soft edges. With
  // inset 2, width 1 and scale 1 it covers distances -3 to -1, with full coverage at -2 and half
  // at -1.5.
  const double reach = width / 2 + 0.5 / s;
  scan(img, f, -inset - reach, -inset + reach, [&](int x, int y, double px, double py, double d) {
    double cov = clamp01(0.5 - (std::fabs(d + inset) - width / 2) * s);
    // An empty `clip` tests false and means no limit; calling it would throw, so the test has to
    // come first.
    if (cov > 0 && clip) cov *= clamp01(0.5 - clip(px, py) * s);
    if (cov > 0) img.blend(x, y, c, alpha * cov);
  });
}

void edge_glow(image& img, const field& f, double r, colour c, double strength, side s,
               const field& clip) {
  const double lo = s == side::outside ? 0 : -r;
  const double hi = s == side::inside ? 0 : r;
  scan(img, f, lo, hi, [&](int x, int y, double px, double py, double d) {
    const double t = std::fabs(d) / r;
    // The fall-off is squared: halfway out, a quarter of the strength is left. `r` is a divisor
    // and must be above zero.
    double amount = strength * (1 - t) * (1 - t);
    if (clip) amount *= clamp01(0.5 - clip(px, py) * img.scale());
    if (amount > 0) img.add(x, y, c, amount);
  });
}

colour bevel(const field& f, colour base, double x, double y, double d, double depth,
             double strength) {
  // The rim weight is 1 at the edge and 0 at `depth` inside, so 1.75 in at depth 3.5 gives 0.5.
  // Returning at zero spares the interior four more field calls.
  const double rim = clamp01(1 + d / depth);
  if (rim <= 0) return base;
  const double gx = f(x + 0.5, y) - f(x - 0.5, y);
  const double gy = f(x, y + 0.5) - f(x, y - 0.5);
  const double len = mag(gx, gy);
  // The slope points out of the shape, and this is its cosine with the up-left direction: 1 on a
  // top-left edge, about 0.71 on a top edge, -1 at bottom right. Where the slope vanishes there is
  // no direction, and dividing by `len` would fail.
  const double facing = len > 1e-9 ? (-gx - gy) / (len * std::sqrt(2.0)) : 0;
  return shade(base, strength * facing * rim);
}

void metal(image& img, const field& f, colour base, double strength) {
  fill(img, f, [&](double x, double y, double d) {
    // The shade runs from +0.12 at y 0 to -0.08 at y 64, measured from the picture's top and not
    // from the shape's.
    return bevel(f, shade(base, 0.12 - y / 320.0), x, y, d, 3.5, strength);
  });
}

void plate(image& img, const field& f, colour base, double y0, double y1, double strength,
           double depth, double grain) {
  fill(img, f, [&](double x, double y, double d) {
    const double t = clamp01((y - y0) / std::max(1.0, y1 - y0));
    // The first term is constant along a row and makes the horizontal streaks; the second adds
    // speckle at half the strength. Together they stay within 0.75 of `grain` either way, 0.0375
    // for a grain of 0.05.
    const double brushed =
        grain * (hash01(int(y), 7) - 0.5) + 0.5 * grain * (hash01(int(x), int(y)) - 0.5);
    return bevel(f, shade(base, 0.12 - 0.24 * t + brushed), x, y, d, depth, strength);
  });
}

void punch(image& img, const field& f) {
  const double s = img.scale();
  const double reach = (std::sqrt(2.0) * block / 2 + 1) / s;
  const double edge = 0.5 / s;
  auto clear = [&img](int x, int y, double keep) {
    std::uint8_t* p = img.data() + (std::size_t(y) * std::size_t(img.width()) + std::size_t(x)) * 4;
    p[3] = std::uint8_t(std::lround(p[3] * keep));
    if (p[3] == 0) p[0] = p[1] = p[2] = 0;
  };
  each_block(img, f, [&](int bx, int by, int x1, int y1, double d) {
    if (d - reach > edge) return;
    // Blocks deep inside are cleared without asking the field about every pixel.
    const bool inside = d + reach < -edge;
    for (int y = by; y < y1; ++y) {
      // The share kept is the complement of the coverage in `fill`, so a punched edge matches a
      // filled one. It scales the alpha already there, so punching must come after the drawing it
      // clears.
      for (int x = bx; x < x1; ++x)
        clear(x, y, inside ? 0 : clamp01(f((x + 0.5) / s, (y + 0.5) / s) * s + 0.5));
    }
  });
}

// ---------------------------------------------------------------------------
// Strokes and small parts

void arc(image& img, double cx, double cy, double r, double width, double a0, double a1, colour c,
         double alpha) {
  fill(img, arc_f(cx, cy, r, width, a0, a1), c, alpha);
}

void glow_polyline(image& img, const std::vector<point>& pts, double r, colour c, double strength) {
  // Writing the test as `i + 1 < size` keeps an empty list from wrapping the unsigned size; fewer
  // than two points draw nothing.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    img.glow_line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, r, c, strength);
  }
}

void polyline(image& img, const std::vector<point>& pts, double width, colour c, double alpha) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    img.line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, width, c, alpha);
  }
}

void neon(image& img, const std::vector<point>& pts, colour c, double width, double glow,
          double strength) {
  glow_polyline(img, pts, glow, c, strength);
  polyline(img, pts, width, merge_colour(c, c_white, 0.35));
  // The core goes last, over the body, and never gets thinner than 1: width 3 gives 1.2, width 2
  // gives 1 and not 0.8.
  polyline(img, pts, std::max(1.0, width * 0.4), merge_colour(c, c_white, 0.8));
}

void sector(image& img, point c, double r, double from, double sweep, colour col) {
  std::vector<point> fan{c};
  // The rim gets a point about every 4 degrees: a sweep of 90 makes 22 steps, so 23 rim points
  // after the centre. Two steps are the least, so a thin sector still has an area.
  const int steps = std::max(2, int(sweep / 4));
  for (int i = 0; i <= steps; ++i) fan.push_back(at_angle(c, r, from + sweep * i / steps));
  img.fill_polygon(fan, col);
}

void rivet(image& img, double x, double y, double r) {
  // The shadow falls to the lower right and the highlight sits to the upper left, matching the
  // light in `bevel`.
  img.fill_circle(x + 0.6, y + 0.8, r, c_black, 0.5);
  img.fill_circle(x, y, r, colour{92, 116, 136});
  img.fill_circle(x - r * 0.3, y - r * 0.3, r * 0.45, colour{170, 196, 214}, 0.8);
}

void flare(image& img, double x, double y, double r, colour c) {
  img.glow(x, y, r, c, 0.8);
  img.glow(x, y, r * 0.45, merge_colour(c, c_white, 0.5), 0.9);
  for (int i = 0; i < 4; ++i) {
    const point u = along(45 + 90 * i);
    img.glow_line(x - u.x * r * 0.9, y - u.y * r * 0.9, x + u.x * r * 0.9, y + u.y * r * 0.9, 2.5,
                  c_white, 0.35);
  }
  img.fill_circle(x, y, r * 0.16, c_white);
}

void stamp(image& img, const char* name, int frame, double cx, double cy, double scale, double deg,
           bool mirror) {
  const art_registry& reg = art_registry::get();
  const picture_def* def = reg.picture_at(reg.picture(name));
  if (def == nullptr || !def->paint || def->width <= 0 || def->height <= 0) return;
  // The stamped picture is painted at the scale of the one it goes into, so it stays as sharp.
  const double k = img.scale();
  image src = image::scaled(def->width, def->height, k);
  // The whole source picture is painted anew on every call, and `frame` reaches its painter
  // unchecked.
  def->paint(src, frame);
  const double cs = std::cos(deg_to_rad(deg));
  const double sn = std::sin(deg_to_rad(deg));
  // This is the distance from the origin to the farthest corner, plus a margin of 2, so the box
  // holds the picture at any angle: 64 by 64 with its origin at 32, 32 gives about 47.3 at scale
  // 1.
  const double reach = scale * mag(std::max(def->xorigin, def->width - def->xorigin),
                                   std::max(def->yorigin, def->height - def->yorigin)) +
                       2;
  auto texel = [&](int x, int y, double w, double acc[4]) {
    if (x < 0 || y < 0 || x >= src.width() || y >= src.height() || w <= 0) return;
    const std::uint32_t p = src.pixel(x, y);
    // Colours are summed weighted by alpha, so transparent neighbours do not tint the edges.
    // Texels outside the source add nothing, which fades its border.
    const double a = (p & 255) / 255.0 * w;
    acc[0] += (p >> 24 & 255) * a;
    acc[1] += (p >> 16 & 255) * a;
    acc[2] += (p >> 8 & 255) * a;
    acc[3] += a;
  };
  const int x0 = std::max(0, int(cx * k - reach * k));
  const int x1 = std::min(img.width(), int(cx * k + reach * k) + 1);
  const int y0 = std::max(0, int(cy * k - reach * k));
  const int y1 = std::min(img.height(), int(cy * k + reach * k) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Each target pixel is turned back into the source, so no holes appear. At 90 degrees the
      // pixel one above the centre reads the source point one to the right of the origin. `scale`
      // is a divisor and must not be zero.
      const double dx = (x + 0.5) / k - cx;
      const double dy = (y + 0.5) / k - cy;
      // The source point in design units, then in the source's own pixels.
      double sx = (dx * cs - dy * sn) / scale;
      const double sy = ((dx * sn + dy * cs) / scale + def->yorigin) * k - 0.5;
      // The flip comes before the origin is added, so the picture mirrors about its origin and is
      // then turned.
      if (mirror) sx = -sx;
      sx = sx * k + (def->xorigin * k - 0.5);
      // Floor, not a plain cast, is needed left of the first texel: -0.3 must give index -1 and
      // fraction 0.7, where a cast would give 0 and a negative weight.
      const int ix = int(std::floor(sx));
      const int iy = int(std::floor(sy));
      const double fx = sx - ix;
      const double fy = sy - iy;
      double acc[4] = {0, 0, 0, 0};
      texel(ix, iy, (1 - fx) * (1 - fy), acc);
      texel(ix + 1, iy, fx * (1 - fy), acc);
      texel(ix, iy + 1, (1 - fx) * fy, acc);
      texel(ix + 1, iy + 1, fx * fy, acc);
      // Skipping nearly clear samples also keeps the divisions below away from zero.
      if (acc[3] <= 1e-4) continue;
      const colour c{std::uint8_t(std::clamp(acc[0] / acc[3], 0.0, 255.0)),
                     std::uint8_t(std::clamp(acc[1] / acc[3], 0.0, 255.0)),
                     std::uint8_t(std::clamp(acc[2] / acc[3], 0.0, 255.0))};
      img.blend(x, y, c, acc[3]);
    }
  }
}

}  // namespace vm::art
