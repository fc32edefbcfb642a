// The UI kit's pictures, painted per pixel from distances to their neon edges.
#include "art/ui_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/art.h"
#include "platform/numbers.h"

namespace vm::art {
namespace {

constexpr int corner = 48;  // corner pieces are square; edges are this thick
constexpr double cut = 14;  // the top-left and bottom-right corners are cut by this much
constexpr int button_size = 130;
constexpr double button_radius = 44;

constexpr colour panel_fill{6, 14, 27};
// Panels are solid: a dialog over a screen must hide the screen's own lettering.
constexpr double panel_alpha = 1;
constexpr colour neon{0, 225, 255};
constexpr colour edge_core{165, 255, 255};
constexpr colour inner_rule{30, 150, 185};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double sq(double v) { return v * v; }

// Coverage of a band `half` wide on each side of distance `at`, with a soft edge one real pixel
// wide at `scale` real pixels a design pixel.
double band(double d, double at, double half, double scale = 1) {
  return clamp01(0.5 - (std::fabs(d - at) - half) * scale);
}

// One pixel of the panel, from its signed distance d to the panel's edge (negative inside).
// `accent` (0..1) brightens the corners; `bracket` (0..1) draws their outer bracket. Every
// piece of the frame is painted from this one profile, so the pieces meet without seams.
void panel_pixel(image& img, int x, int y, double d, double accent, double bracket) {
  const double s = img.scale();
  img.blend(x, y, panel_fill, panel_alpha * clamp01(0.5 - d * s));
  // A faint second rule inside the edge gives the panel a machined double border.
  img.blend(x, y, inner_rule, 0.5 * band(d, -6, 0.5, s));
  // Light spilling a little way into the panel from its edge.
  if (d < 0 && d > -16) img.add(x, y, neon, (0.10 + 0.12 * accent) * sq(1 + d / 16));
  // The glow around the edge; it stays inside the margin, so nothing is cut off.
  const double reach = frame_margin - 0.5;
  if (std::fabs(d) < reach)
    img.add(x, y, neon, (0.5 + 0.5 * accent) * sq(1 - std::fabs(d) / reach));
  // The edge itself, thicker and whiter towards the corners.
  img.blend(x, y, merge_colour(edge_core, c_white, 0.6 * accent),
            band(d, 0, 1.0 + 0.7 * accent, s));
  if (bracket > 0) img.blend(x, y, edge_core, 0.9 * bracket * band(d, 4.5, 0.9, s));
}

// Distance to the top-left corner of the panel in the corner's own coordinates (the other
// three corners are mirrored into these): the edge runs `frame_margin` inside the piece.
// The top-left and bottom-right corners are chamfered like the kit's boxes, the other two
// square, so a panel reads as one of the game's cut boxes.
double corner_distance(double lx, double ly, bool chamfered) {
  const double m = frame_margin;
  const double square = std::max(m - lx, m - ly);
  return chamfered ? std::max(square, (2 * m + cut - lx - ly) / std::sqrt(2.0)) : square;
}

void paint_corner(image& img, bool right, bool bottom) {
  const bool chamfered = right == bottom;
  const double m = frame_margin;
  const point centre = chamfered ? point{m + cut / 2, m + cut / 2} : point{m, m};
  const std::vector<point> nodes =
      chamfered ? std::vector<point>{{m, m + cut}, {m + cut, m}} : std::vector<point>{{m, m}};
  const double s = img.scale();
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double lx = right ? corner - (x + 0.5) / s : (x + 0.5) / s;
      const double ly = bottom ? corner - (y + 0.5) / s : (y + 0.5) / s;
      const double d = corner_distance(lx, ly, chamfered);
      const double t = std::hypot(lx - centre.x, ly - centre.y);
      // The accent fades out before the piece's inner sides, where the edges take over.
      const double accent = clamp01((29 - t) / 11);
      const double bracket = clamp01((25 - t) * 0.8);
      panel_pixel(img, x, y, d, accent, bracket);
      // Bright nodes where the edges turn.
      for (const point& n : nodes) {
        const double r = std::hypot(lx - n.x, ly - n.y);
        if (r < 6) img.add(x, y, edge_core, 0.8 * sq(1 - r / 6));
      }
    }
  }
}

enum class edge_side { top, bottom, left, right };

void paint_edge(image& img, edge_side s) {
  const double k = img.scale();
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      double from_outside = 0;
      switch (s) {
        case edge_side::top:
          from_outside = (y + 0.5) / k;
          break;
        case edge_side::bottom:
          from_outside = corner - (y + 0.5) / k;
          break;
        case edge_side::left:
          from_outside = (x + 0.5) / k;
          break;
        case edge_side::right:
          from_outside = corner - (x + 0.5) / k;
          break;
      }
      panel_pixel(img, x, y, frame_margin - from_outside, 0, 0);
    }
  }
}

void paint_background(image& img, int) { img.clear(panel_fill, panel_alpha); }

// -- the button -----------------------------------------------------------------------

void paint_button(image& img, int frame) {
  const bool down = frame == 1;
  const double c = button_size / 2.0;
  const double s = img.scale();
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const double px = (x + 0.5) / s - c;
      const double py = (y + 0.5) / s - c;
      const double d = std::hypot(px, py) - button_radius;
      // Outer glow first, so the face covers its inner half.
      const double reach = down ? 16 : 13;
      if (d > 0 && d < reach) img.add(x, y, neon, (down ? 0.95 : 0.6) * sq(1 - d / reach));
      // The face: dark glass lit from above, or lit from within while held.
      const double lift = -py / button_radius;  // 1 at the top, -1 at the bottom
      const colour face =
          down ? merge_colour(colour{0, 58, 78}, colour{0, 92, 116}, clamp01(0.5 + 0.5 * lift))
               : merge_colour(colour{5, 14, 26}, colour{16, 40, 62}, clamp01(0.5 + 0.5 * lift));
      img.blend(x, y, face, 0.96 * clamp01(0.5 - d * s));
      if (down && d < 0) img.add(x, y, neon, 0.45 * sq(clamp01(1 + d / 22)));
      if (!down && d < 0 && d > -12) img.add(x, y, neon, 0.16 * sq(1 + d / 12));
      img.blend(x, y, inner_rule, (down ? 0.8 : 0.55) * band(d, -7, 0.5, s));
      img.blend(x, y, down ? colour{225, 255, 255} : edge_core, band(d, 0, down ? 1.9 : 1.5, s));
      // A short sheen on the upper left of the rim.
      const double a = point_direction(0, 0, px, py);
      if (!down && a > 105 && a < 165) {
        const double along = std::sin(deg_to_rad((a - 105) * 3));
        img.add(x, y, c_white, 0.35 * along * band(d, -3.5, 0.7, s));
      }
    }
  }
}

// Strokes of an icon: a glow under a bright core, in picture coordinates around the centre.
void neon_strokes(image& img, const std::vector<std::vector<point>>& strokes, colour glow_c,
                  colour core, double width) {
  const double c = button_size / 2.0;
  for (const auto& s : strokes)
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
      img.glow_line(c + s[i].x, c + s[i].y, c + s[i + 1].x, c + s[i + 1].y, width * 2.2, glow_c,
                    0.85);
  for (const auto& s : strokes)
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
      img.line(c + s[i].x, c + s[i].y, c + s[i + 1].x, c + s[i + 1].y, width, core);
}

const std::vector<std::vector<point>> cross{{{-15, -15}, {15, 15}}, {{15, -15}, {-15, 15}}};
const std::vector<std::vector<point>> tick{{{-19, 1}, {-6, 14}, {20, -14}}};

void paint_close(image& img, int) { neon_strokes(img, cross, neon, colour{200, 255, 255}, 5.5); }
void paint_accept(image& img, int) { neon_strokes(img, tick, neon, colour{200, 255, 255}, 6); }
void paint_yes(image& img, int) {
  neon_strokes(img, tick, colour{0, 255, 90}, colour{170, 255, 190}, 6);
}
void paint_no(image& img, int) {
  neon_strokes(img, cross, colour{255, 40, 40}, colour{255, 170, 160}, 5.5);
}

// A switch that is off: the button dimmed behind a red bar.
void paint_off(image& img, int) {
  const double c = button_size / 2.0;
  img.fill_circle(c, c, button_radius + 1, c_black, 0.55);
  neon_strokes(img, {{{-31, 31}, {31, -31}}}, colour{255, 40, 30}, colour{255, 120, 100}, 5);
}

}  // namespace

void register_ui_art() {
  auto& reg = art_registry::get();
  auto corner_piece = [](bool right, bool bottom) {
    return [right, bottom](image& img, int) { paint_corner(img, right, bottom); };
  };
  auto edge_piece = [](edge_side s) { return [s](image& img, int) { paint_edge(img, s); }; };
  reg.add_picture({frame_top_left, corner, corner, 0, 0, 1, corner_piece(false, false)});
  reg.add_picture({frame_top_right, corner, corner, 0, 0, 1, corner_piece(true, false)});
  reg.add_picture({frame_bottom_left, corner, corner, 0, 0, 1, corner_piece(false, true)});
  reg.add_picture({frame_bottom_right, corner, corner, 0, 0, 1, corner_piece(true, true)});
  reg.add_picture({frame_top, 1, corner, 0, 0, 1, edge_piece(edge_side::top)});
  reg.add_picture({frame_bottom, 1, corner, 0, 0, 1, edge_piece(edge_side::bottom)});
  reg.add_picture({frame_left, corner, 1, 0, 0, 1, edge_piece(edge_side::left)});
  reg.add_picture({frame_right, corner, 1, 0, 0, 1, edge_piece(edge_side::right)});
  reg.add_picture({frame_background, 8, 8, 0, 0, 1, paint_background});

  const double o = button_size / 2.0;
  reg.add_picture({button, button_size, button_size, o, o, 2, paint_button});
  reg.add_picture({icon_close, button_size, button_size, o, o, 1, paint_close});
  reg.add_picture({icon_accept, button_size, button_size, o, o, 1, paint_accept});
  reg.add_picture({icon_yes, button_size, button_size, o, o, 1, paint_yes});
  reg.add_picture({icon_no, button_size, button_size, o, o, 1, paint_no});
  reg.add_picture({switch_off, button_size, button_size, o, o, 1, paint_off});
}

}  // namespace vm::art
