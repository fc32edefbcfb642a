// Each achievement picture is a small neon emblem of the deed, drawn in the board's palette.
#include "art/shop_art.h"

#include <cmath>
#include <vector>

#include "art/shapes.h"
#include "platform/art.h"

namespace vm::art {
namespace {

constexpr colour gold{255, 210, 60};
constexpr colour violet{190, 90, 255};
constexpr colour tick_green{60, 255, 120};

// A neon stroke: a soft glow under a bright core.
void neon_line(image& img, double x1, double y1, double x2, double y2, colour c) {
  img.glow_line(x1, y1, x2, y2, 5, c, 0.5);
  img.line(x1, y1, x2, y2, 2.4, c);
  img.line(x1, y1, x2, y2, 0.9, shade(c, 0.6));
}

void neon_path(image& img, const std::vector<point>& pts, colour c, bool closed = true) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    neon_line(img, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, c);
  if (closed && pts.size() > 2) neon_line(img, pts.back().x, pts.back().y, pts[0].x, pts[0].y, c);
}

void neon_ring(image& img, double cx, double cy, double r, colour c) {
  img.glow(cx, cy, r + 6, c, 0.25);
  img.ring(cx, cy, r, 2.4, c);
  img.ring(cx, cy, r, 0.9, shade(c, 0.6));
}

std::vector<point> star(double cx, double cy, double r1, double r2, int spikes) {
  std::vector<point> pts;
  for (int i = 0; i < 2 * spikes; ++i) {
    const double a = -M_PI / 2 + i * M_PI / spikes;
    const double r = i % 2 == 0 ? r1 : r2;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

void paint_trophy(image& img, int) {
  img.glow(32, 28, 22, gold, 0.3);
  img.fill_polygon({{18, 12}, {46, 12}, {42, 32}, {32, 38}, {22, 32}}, shade(gold, -0.3));
  neon_path(img, {{18, 12}, {46, 12}, {42, 32}, {32, 38}, {22, 32}}, gold);
  neon_line(img, 18, 16, 11, 18, gold);
  neon_line(img, 11, 18, 20, 28, gold);
  neon_line(img, 46, 16, 53, 18, gold);
  neon_line(img, 53, 18, 44, 28, gold);
  neon_line(img, 32, 38, 32, 46, gold);
  neon_path(img, {{22, 46}, {42, 46}, {44, 52}, {20, 52}}, gold);
}

// A small lock a little below the centre: the achievement list rings it with three progress
// pips (one above, two below, 20 from the centre each way), and it shows in the gap between.
void paint_locked(image& img, int) {
  const colour grey{165, 195, 210};
  const colour dark{30, 40, 52};
  img.ring(32, 34.5, 4.3, 2, grey);
  img.fill_rect(25.5, 35, 13, 8, grey);
  img.fill_circle(32, 38.2, 1.6, dark);
  img.line(32, 38.2, 32, 41, 1.3, dark);
}

// Frame k tells achievement k + 1.
void paint_achievement(image& img, int k) {
  switch (k + 1) {
    case 1:  // won within three seconds: a stopwatch hardly started, with speed lines
      neon_ring(img, 36, 34, 16, beam_cyan);
      neon_line(img, 36, 34, 36, 21, c_white);
      neon_line(img, 36, 34, 41, 26, beam_cyan);
      neon_line(img, 33, 14, 39, 14, beam_cyan);
      for (const double y : {26.0, 34.0, 42.0}) neon_line(img, 6, y, 15, y, beam_cyan);
      break;
    case 2:  // won with the clock nearly out: an hourglass with its last grain falling
      neon_path(img, {{18, 10}, {46, 10}, {32, 32}, {46, 54}, {18, 54}, {32, 32}}, amber);
      img.fill_polygon({{24, 54}, {40, 54}, {32, 47}}, amber);
      img.fill_circle(32, 40, 1.8, amber);
      break;
    case 3:  // won with switches left: a lit switch beside a tick
      neon_path(img, {{22, 12}, {36, 26}, {22, 40}, {8, 26}}, beam_cyan);
      img.glow(22, 26, 9, ice, 0.8);
      neon_path(img, {{32, 44}, {40, 52}, {56, 32}}, tick_green, false);
      break;
    case 4:  // levels started: three level cards fanned out
      for (int i = 0; i < 3; ++i) {
        const double o = 8.0 * i;
        neon_path(img, {{12 + o, 14 + o}, {36 + o, 14 + o}, {36 + o, 36 + o}, {12 + o, 36 + o}},
                  beam_cyan);
      }
      img.fill_polygon({{34, 34}, {34, 48}, {45, 41}}, c_white);
      break;
    case 5:  // many glitches in one attempt: a burst of sparks
      neon_path(img, star(32, 32, 24, 10, 8), danger_red);
      img.glow(32, 32, 10, amber, 1);
      break;
    case 6:  // glitches over all: a crosshair on a glitch
      neon_ring(img, 32, 32, 18, danger_red);
      neon_line(img, 32, 6, 32, 22, danger_red);
      neon_line(img, 32, 42, 32, 58, danger_red);
      neon_line(img, 6, 32, 22, 32, danger_red);
      neon_line(img, 42, 32, 58, 32, danger_red);
      img.fill_circle(32, 32, 4, violet);
      break;
    case 7:  // switches worn out: a switch cracked in two
      neon_path(img, {{30, 10}, {20, 22}, {26, 32}, {14, 32}, {8, 32}}, beam_cyan, false);
      neon_path(img, {{8, 32}, {30, 54}}, beam_cyan, false);
      neon_path(img, {{36, 10}, {58, 32}, {36, 54}, {40, 40}, {32, 30}}, beam_cyan, false);
      img.glow(32, 30, 6, amber, 0.9);
      break;
    case 8:  // friends invited: two heads side by side
      for (const double cx : {22.0, 42.0}) {
        neon_ring(img, cx, 22, 7, beam_cyan);
        neon_path(img, {{cx - 11, 50}, {cx - 9, 36}, {cx + 9, 36}, {cx + 11, 50}}, beam_cyan);
      }
      break;
    case 9:  // the underdog wins: an arrow climbing out of a dip
      neon_path(img, {{6, 22}, {20, 44}, {32, 36}, {52, 12}}, gold, false);
      img.fill_polygon({{56, 8}, {42, 12}, {52, 22}}, gold);
      break;
    case 10:  // a robot made perfect: a robot head under a star
      neon_path(img, {{16, 26}, {48, 26}, {48, 52}, {16, 52}}, beam_cyan);
      img.fill_circle(25, 38, 3.5, ice);
      img.fill_circle(39, 38, 3.5, ice);
      neon_line(img, 25, 46, 39, 46, beam_cyan);
      img.fill_polygon(star(32, 12, 9, 4, 5), gold);
      break;
    case 11:  // a high score beaten: a crown
      neon_path(img, {{10, 46}, {12, 18}, {22, 32}, {32, 12}, {42, 32}, {52, 18}, {54, 46}}, gold);
      img.fill_circle(32, 12, 3, c_white);
      break;
    case 12:  // a power-up used: a lightning bolt
      img.fill_polygon({{36, 6}, {16, 36}, {30, 36}, {26, 58}, {48, 26}, {34, 26}}, gold);
      neon_path(img, {{36, 6}, {16, 36}, {30, 36}, {26, 58}, {48, 26}, {34, 26}}, amber);
      break;
    case 13:  // one of the two that nothing grants: a sealed star
      neon_path(img, star(32, 32, 24, 11, 5), violet);
      neon_ring(img, 32, 34, 6, violet);
      break;
    case 14:  // the other: a cut gem
      neon_path(img, {{16, 20}, {48, 20}, {56, 30}, {32, 56}, {8, 30}}, violet);
      neon_line(img, 8, 30, 56, 30, violet);
      neon_line(img, 24, 20, 32, 56, violet);
      neon_line(img, 40, 20, 32, 56, violet);
      break;
    case 15:  // lost on the very first level: a broken heart
      neon_path(img, {{32, 20}, {22, 10}, {8, 18}, {10, 32}, {32, 54}}, danger_red, false);
      neon_path(img, {{32, 20}, {42, 10}, {56, 18}, {54, 32}, {32, 54}}, danger_red, false);
      neon_path(img, {{32, 20}, {28, 30}, {36, 38}, {30, 48}}, danger_red, false);
      break;
    default:  // a winning streak: a flame
      img.fill_polygon({{32, 6}, {46, 28}, {46, 44}, {32, 56}, {18, 44}, {18, 28}, {26, 20}},
                       shade(amber, -0.2));
      neon_path(img, {{32, 6}, {46, 28}, {46, 44}, {32, 56}, {18, 44}, {18, 28}, {26, 20}}, amber);
      img.glow(32, 42, 9, gold, 1);
      break;
  }
}

}  // namespace

void register_shop_art() {
  art_registry& reg = art_registry::get();
  reg.add_picture({icon_trophy, 64, 64, 32, 32, 1, paint_trophy});
  reg.add_picture({icon_locked, 64, 64, 32, 32, 1, paint_locked});
  reg.add_picture({achievement_pictures, 64, 64, 32, 32, 16, paint_achievement});
}

}  // namespace vm::art
