// The CPU painter behind every picture: anti-aliased shapes and additive light on RGBA pixels.
#include "platform/image.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry.h"
#include "platform/numbers.h"

namespace vm {
namespace {

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

std::uint8_t to_byte(double v) { return std::uint8_t(clamp01(v) * 255.0 + 0.5); }

// Pixel window [x0, x1) x [y0, y1) that a shape's bounds touch, clipped to the image.
struct span {
  int x0, y0, x1, y1;
};

span pixels_touching(double left, double top, double right, double bottom, int w, int h) {
  return {std::max(0, int(std::floor(left))), std::max(0, int(std::floor(top))),
          std::min(w, int(std::ceil(right)) + 1), std::min(h, int(std::ceil(bottom)) + 1)};
}

// Coverage of a pixel whose centre lies `d` outside an edge (negative inside): a one-pixel ramp.
double edge_coverage(double d) { return clamp01(0.5 - d); }

// Light falling off from full at the centre to nothing at t = 1, with no hard rim.
double glow_falloff(double t) {
  if (t >= 1) return 0;
  const double u = 1 - t;
  return u * u;
}

}  // namespace

image::image(int w, int h)
    : w_(std::max(0, w)),
      h_(std::max(0, h)),
      dw_(w_),
      dh_(h_),
      px_(std::size_t(w_) * std::size_t(h_) * 4, 0) {}

int image::scaled_size(int design, double scale) {
  if (design <= 0) return 0;
  return std::max(1, int(std::lround(design * scale)));
}

image image::scaled(int w, int h, double scale) {
  if (!(scale > 0)) scale = 1;
  image img(scaled_size(w, scale), scaled_size(h, scale));
  img.dw_ = std::max(0, w);
  img.dh_ = std::max(0, h);
  img.s_ = scale;
  return img;
}

void image::clear(colour c, double alpha) {
  const std::uint8_t a = to_byte(alpha);
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
    px_[i + 3] = a;
  }
}

void image::blend(int x, int y, colour c, double alpha) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const double sa = clamp01(alpha);
  if (sa <= 0) return;
  std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
  const double da = p[3] / 255.0;
  const double out_a = sa + da * (1 - sa);
  if (out_a <= 0) return;
  auto mix = [&](std::uint8_t src, std::uint8_t dst) {
    return (src / 255.0 * sa + dst / 255.0 * da * (1 - sa)) / out_a;
  };
  p[0] = to_byte(mix(c.r, p[0]));
  p[1] = to_byte(mix(c.g, p[1]));
  p[2] = to_byte(mix(c.b, p[2]));
  p[3] = to_byte(out_a);
}

// Light adds up in premultiplied terms, so a glow over black keeps its colour and over an
// opaque shape it brightens towards white. Opacity grows with the light's brightest channel:
// black light adds nothing at all, and the stored colour never exceeds full.
void image::add(int x, int y, colour c, double amount) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  if (amount <= 0) return;
  std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
  const double da = p[3] / 255.0;
  const double brightest = std::max({c.r, c.g, c.b}) / 255.0;
  const double out_a = std::min(1.0, da + amount * brightest);
  if (out_a <= 0) return;
  auto light = [&](std::uint8_t src, std::uint8_t dst) {
    const double premul = std::min(1.0, dst / 255.0 * da + src / 255.0 * amount);
    return premul / out_a;
  };
  p[0] = to_byte(light(c.r, p[0]));
  p[1] = to_byte(light(c.g, p[1]));
  p[2] = to_byte(light(c.b, p[2]));
  p[3] = to_byte(out_a);
}

std::uint32_t image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  const std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
         std::uint32_t(p[3]);
}

void image::fill_circle(double cx, double cy, double r, colour c, double alpha) {
  cx *= s_;
  cy *= s_;
  r *= s_;
  if (r <= 0) return;
  // A disc smaller than a pixel cannot cover more than its own area.
  const double cap = std::min(1.0, pi * r * r);
  const span s = pixels_touching(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, w_, h_);
  for (int y = s.y0; y < s.y1; ++y) {
    for (int x = s.x0; x < s.x1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r;
      const double cov = std::min(cap, edge_coverage(d));
      if (cov > 0) blend(x, y, c, alpha * cov);
    }
  }
}

void image::ring(double cx, double cy, double r, double width, colour c, double alpha) {
  cx *= s_;
  cy *= s_;
  r *= s_;
  width *= s_;
  if (r <= 0 || width <= 0) return;
  // Rings thinner than a pixel are drawn one pixel wide and dimmed instead of breaking up.
  const double half = std::max(width, 1.0) / 2;
  const double dim = std::min(width, 1.0);
  const double outer = r + half + 1;
  const span s = pixels_touching(cx - outer, cy - outer, cx + outer, cy + outer, w_, h_);
  for (int y = s.y0; y < s.y1; ++y) {
    for (int x = s.x0; x < s.x1; ++x) {
      const double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r) - half;
      const double cov = edge_coverage(d) * dim;
      if (cov > 0) blend(x, y, c, alpha * cov);
    }
  }
}

void image::line(double x1, double y1, double x2, double y2, double width, colour c, double alpha) {
  x1 *= s_;
  y1 *= s_;
  x2 *= s_;
  y2 *= s_;
  width *= s_;
  if (width <= 0) return;
  const double half = std::max(width, 1.0) / 2;
  const double dim = std::min(width, 1.0);
  const span s = pixels_touching(std::min(x1, x2) - half - 1, std::min(y1, y2) - half - 1,
                                 std::max(x1, x2) + half + 1, std::max(y1, y2) + half + 1, w_, h_);
  for (int y = s.y0; y < s.y1; ++y) {
    for (int x = s.x0; x < s.x1; ++x) {
      const double d = segment_distance(x + 0.5, y + 0.5, x1, y1, x2, y2) - half;
      const double cov = edge_coverage(d) * dim;
      if (cov > 0) blend(x, y, c, alpha * cov);
    }
  }
}

void image::fill_rect(double x, double y, double w, double h, colour c, double alpha) {
  x *= s_;
  y *= s_;
  w *= s_;
  h *= s_;
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  if (w <= 0 || h <= 0) return;
  const span s = pixels_touching(x, y, x + w, y + h, w_, h_);
  for (int py = s.y0; py < s.y1; ++py) {
    const double cov_y = std::max(0.0, std::min(y + h, py + 1.0) - std::max(y, double(py)));
    if (cov_y <= 0) continue;
    for (int px = s.x0; px < s.x1; ++px) {
      const double cov_x = std::max(0.0, std::min(x + w, px + 1.0) - std::max(x, double(px)));
      if (cov_x > 0) blend(px, py, c, alpha * cov_x * cov_y);
    }
  }
}

// Inside-ness by the non-zero winding rule, and a one-pixel ramp by the distance to the
// nearest edge, so concave and self-touching outlines fill as drawn.
void image::fill_polygon(const std::vector<point>& design_pts, colour c, double alpha) {
  const std::size_t n = design_pts.size();
  if (n < 3) return;
  std::vector<point> pts = design_pts;
  for (point& p : pts) {
    p.x *= s_;
    p.y *= s_;
  }
  double left = pts[0].x, right = pts[0].x, top = pts[0].y, bottom = pts[0].y;
  for (const point& p : pts) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const span s = pixels_touching(left - 1, top - 1, right + 1, bottom + 1, w_, h_);
  for (int y = s.y0; y < s.y1; ++y) {
    const double py = y + 0.5;
    for (int x = s.x0; x < s.x1; ++x) {
      const double px = x + 0.5;
      const double d = polygon_distance(pts, px, py);
      const double cov = edge_coverage(d);
      if (cov > 0) blend(x, y, c, alpha * cov);
    }
  }
}

void image::glow(double cx, double cy, double r, colour c, double strength) {
  cx *= s_;
  cy *= s_;
  r *= s_;
  if (r <= 0 || strength <= 0) return;
  const span s = pixels_touching(cx - r, cy - r, cx + r, cy + r, w_, h_);
  for (int y = s.y0; y < s.y1; ++y) {
    for (int x = s.x0; x < s.x1; ++x) {
      const double f = glow_falloff(std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r);
      if (f > 0) add(x, y, c, strength * f);
    }
  }
}

void image::glow_line(double x1, double y1, double x2, double y2, double r, colour c,
                      double strength) {
  x1 *= s_;
  y1 *= s_;
  x2 *= s_;
  y2 *= s_;
  r *= s_;
  if (r <= 0 || strength <= 0) return;
  const span s = pixels_touching(std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r,
                                 std::max(y1, y2) + r, w_, h_);
  for (int y = s.y0; y < s.y1; ++y) {
    for (int x = s.x0; x < s.x1; ++x) {
      const double f = glow_falloff(segment_distance(x + 0.5, y + 0.5, x1, y1, x2, y2) / r);
      if (f > 0) add(x, y, c, strength * f);
    }
  }
}

}  // namespace vm
