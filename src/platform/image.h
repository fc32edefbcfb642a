// A CPU-side RGBA picture that the art code paints into once at start-up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace vm {

// Straight (not premultiplied) RGBA, row-major, 4 bytes a pixel.
//
// A picture may be painted at a scale: its pixels are then design size x scale, and the shapes
// below take design coordinates, so a painter draws the same picture at any scale with edges
// one real pixel soft. The per-pixel calls (blend, add, pixel) address real pixels.
class image {
 public:
  image() = default;
  image(int w, int h);
  // Design size w x h painted at `scale`: lround(w * scale) x lround(h * scale) pixels.
  static image scaled(int w, int h, double scale);
  // The pixels painted for a design length at a scale (at least one for a length above 0).
  static int scaled_size(int design, double scale);

  int width() const { return w_; }
  int height() const { return h_; }
  int design_width() const { return dw_; }
  int design_height() const { return dh_; }
  // Real pixels a design pixel.
  double scale() const { return s_; }
  const std::uint8_t* data() const { return px_.data(); }
  std::uint8_t* data() { return px_.data(); }

  void clear(colour c = {0, 0, 0}, double alpha = 0);
  // Source-over blend of one pixel; points outside are ignored.
  void blend(int x, int y, colour c, double alpha);
  // Adds light (additive, clamped) — glows are built from this.
  void add(int x, int y, colour c, double amount);
  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA

  // Anti-aliased shapes in picture coordinates (pixel centres at +0.5).
  void fill_circle(double cx, double cy, double r, colour c, double alpha = 1);
  void ring(double cx, double cy, double r, double width, colour c, double alpha = 1);
  void line(double x1, double y1, double x2, double y2, double width, colour c, double alpha = 1);
  void fill_rect(double x, double y, double w, double h, colour c, double alpha = 1);
  void fill_polygon(const std::vector<point>& pts, colour c, double alpha = 1);
  // A soft radial light: full at the centre, fading to nothing at radius r.
  void glow(double cx, double cy, double r, colour c, double strength = 1);
  // A soft light along a segment.
  void glow_line(double x1, double y1, double x2, double y2, double r, colour c,
                 double strength = 1);

 private:
  int w_ = 0;
  int h_ = 0;
  int dw_ = 0;
  int dh_ = 0;
  double s_ = 1;
  std::vector<std::uint8_t> px_;
};

}  // namespace vm
