// The icons of play and of the rewards: the HUD's readings, score, coins, buttons and power-ups.
#include "art/icon_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/shapes.h"
#include "platform/art.h"
#include "platform/numbers.h"

namespace vm::art {
namespace {

// Colours of the rewards and of the tintable HUD icons, beside the board's palette.
constexpr colour gold{255, 196, 56};
// The HUD icons are painted in this near-white and in greys, which leaves the hue to the tint,
// while the reward icons carry their own gold.
constexpr colour icon_white{236, 240, 244};
constexpr colour icon_shadow{64, 74, 86};

// ---------------------------------------------------------------------------
// HUD and reward icons

// A tintable shape: light grey with a machined edge and a dark outline, so the HUD's tint
// and its black outline copies both read.
void light_part(image& img, const field& f, colour base = icon_white) {
  // The darkening follows the picture's y, not the part's own height, so the parts of one icon
  // share a single light. It runs from 0 at y = 6 to -0.12 at y = 46 and stays there; y = 26 gives
  // -0.06.
  fill(img, f, [&](double x, double y, double d) {
    return bevel(f, shade(base, -0.12 * clamp01((y - 6) / 40)), x, y, d, 2.5, 0.3);
  });
  stroke(img, f, 0.4, 1, icon_shadow, 0.8);
}

// The counterpart of light_part for visors, mouths and latches: the bevel strength is negative
// here and positive there, so the two kinds of part are shaded in opposite ways.
void dark_part(image& img, const field& f, colour c = colour{44, 52, 62}) {
  fill(img, f, [&](double x, double y, double d) { return bevel(f, c, x, y, d, 2, -0.4); });
}

void robot_face(image& img, double cx, double cy, double s) {
  // Head and ears are united before painting, so the bevel and the outline follow one silhouette
  // with no seam between them. Sizes scale with `s` about the centre; the ears reach 11.8 * s to
  // either side, which is about 11.2 px at the 0.95 used by the pack icon.
  light_part(img, unite({box_f(cx, cy, 9 * s, 8 * s, 3 * s),
                         box_f(cx - 10 * s, cy, 1.8 * s, 3.5 * s, 0.8 * s),
                         box_f(cx + 10 * s, cy, 1.8 * s, 3.5 * s, 0.8 * s)}));
  // The visor has to go down before the eyes, which are painted onto it.
  dark_part(img, box_f(cx, cy - 1 * s, 6.5 * s, 3.6 * s, 1.8 * s));
  for (const double ex : {-3.2, 3.2}) img.fill_circle(cx + ex * s, cy - 1 * s, 1.7 * s, c_white);
  img.line(cx - 3 * s, cy + 4.6 * s, cx + 3 * s, cy + 4.6 * s, 1.2 * s, icon_shadow);
}

void paint_icon_pack(image& img, int) {
  // The faces are 18 px apart but about 22 px wide, so the right one overlaps the left by some 4
  // px and must come second. The antenna's foot, at y = 9, lies just inside the right head and is
  // covered when that face is painted.
  robot_face(img, 15, 16, 0.95);
  img.line(33, 9, 33, 3.5, 1.6, icon_white);
  img.fill_circle(33, 3.5, 2.2, icon_white);
  robot_face(img, 33, 16, 0.95);
  // box_f takes a centre and half sizes, so the crate spans 3 to 45 across and 22 to 46 down. Its
  // top edge covers the chins, which end near y = 23.6, and the robots seem to sit inside it;
  // painting it earlier would put them in front.
  const field crate = box_f(24, 34, 21, 12, 3);
  light_part(img, crate);
  for (const double y : {28.5, 34.0, 39.5}) img.line(6, y, 42, y, 1, icon_shadow, 0.7);
  for (const double x : {9.0, 39.0}) img.fill_rect(x - 2, 23, 4, 22, colour{200, 206, 214});
  dark_part(img, box_f(24, 34, 7, 4.5, 1.5));
  img.fill_rect(20, 33, 8, 2, icon_white);
}

void paint_icon_robot(image& img, int) {
  img.line(24, 13, 24, 6, 2.6, icon_white);
  light_part(img, circle_f(24, 5.5, 3.6));
  // The head starts at x = 7 and the left ear ends at x = 8, with the same 1 px overlap on the
  // right, so the union leaves no gap. The antenna meets the head's top at y = 13.
  const field head =
      unite({box_f(24, 27, 17, 14, 5), box_f(5, 27, 3, 6.5, 1.5), box_f(43, 27, 3, 6.5, 1.5)});
  light_part(img, head);
  dark_part(img, box_f(24, 24, 12.5, 6.5, 3.5));
  for (const double ex : {18.0, 30.0}) {
    img.fill_circle(ex, 24, 3.6, c_white);
    img.fill_circle(ex, 24, 1.6, colour{150, 160, 170});
  }
  dark_part(img, box_f(24, 35.5, 8, 2.8, 1.2));
  for (const double x : {19.5, 22.5, 25.5, 28.5}) img.line(x, 33.8, x, 37.2, 1, icon_white);
}

// Three bars of rising height stand on a common foot at y = 43: the centre is lifted by half the
// height, so heights 12, 21 and 31 put the tops at 31, 22 and 12. Bars 11 px wide at a pitch of 14
// leave gaps of 3.
void paint_icon_level(image& img, int) {
  const double heights[3] = {12, 21, 31};
  for (int i = 0; i < 3; ++i) {
    const double x = 10 + 14 * i;
    light_part(img, box_f(x, 43 - heights[i] / 2, 5.5, heights[i] / 2, 1.5));
    img.line(x - 3, 43 - heights[i] + 4, x + 3, 43 - heights[i] + 4, 1, icon_shadow, 0.6);
  }
  // The marker pointing at the current step.
  const field marker = polygon_f({{18.5, 6}, {29.5, 6}, {24, 14}});
  light_part(img, marker);
}

void paint_icon_highscore(image& img, int) {
  img.glow(24, 26, 24, gold, 0.3);
  const field crown =
      polygon_f({{5, 38}, {4, 14}, {15, 25}, {24, 8}, {33, 25}, {44, 14}, {43, 38}});
  fill(img, crown, [&](double x, double y, double d) {
    const colour c =
        merge_colour(colour{255, 230, 120}, colour{220, 130, 20}, clamp01((y - 8) / 32));
    return bevel(crown, c, x, y, d, 3, 0.5);
  });
  stroke(img, crown, 0.4, 1, colour{110, 60, 10});
  // The band spans y = 36 to 45 and is painted after the crown, so it hides the crown's lower edge
  // at y = 38. The gems come later still, centred on the band.
  const field band = box_f(24, 40.5, 20, 4.5, 1.5);
  fill(img, band, [&](double x, double y, double d) {
    return bevel(band, colour{240, 170, 40}, x, y, d, 2, 0.5);
  });
  stroke(img, band, 0.4, 1, colour{110, 60, 10});
  // One bead for each of the crown's three tips, centred 1 px above it so that the sharp point is
  // covered.
  for (const point b : {point{4, 13}, point{24, 7}, point{44, 13}}) {
    img.fill_circle(b.x, b.y, 3, colour{255, 236, 160});
    img.fill_circle(b.x - 0.8, b.y - 0.8, 1.1, c_white);
  }
  const colour gems[3] = {colour{60, 230, 255}, colour{255, 60, 80}, colour{60, 230, 255}};
  for (int i = 0; i < 3; ++i) {
    const double x = 13 + 11 * i;
    img.fill_circle(x, 40.5, 2.6, gems[i]);
    img.fill_circle(x - 0.8, 39.6, 0.9, c_white);
  }
}

// Ten points 36 degrees apart, alternating tip and notch, beginning with a tip at `rot`. The list
// is left open, so a caller that strokes it has to repeat the first point.
std::vector<point> star_points(point c, double outer, double inner, double rot = 90) {
  std::vector<point> pts;
  for (int i = 0; i < 10; ++i) pts.push_back(at_angle(c, i % 2 == 0 ? outer : inner, rot + 36 * i));
  return pts;
}

// A star with raised facets: each arm lit on the side that faces the light.
void faceted_star(image& img, point c, double outer, double inner, colour light, colour dark) {
  const std::vector<point> pts = star_points(c, outer, inner);
  for (int i = 0; i < 10; ++i) {
    const point a = pts[std::size_t(i)];
    const point b = pts[std::size_t((i + 1) % 10)];
    // The middle direction of facet i: its first point is at 90 + 36 * i and half a step is 18.
    // The 90 must match the default `rot` of star_points, or the shading no longer fits the shape.
    const double mid = 90 + 36 * i + 18;
    // Light comes from 135 degrees. Facet 1, at 144, gets cos 9 = 0.99 and a blend of 0.99, nearly
    // pure `light`; facet 6, at 324, faces away and gets 0.01, nearly pure `dark`.
    const double facing = std::cos(deg_to_rad(mid - 135));
    img.fill_polygon({c, a, b}, merge_colour(dark, light, 0.5 + 0.5 * facing));
  }
  polyline(
      img,
      [&] {
        // The outline is closed on a copy, because the facets above index `pts` as exactly ten
        // points.
        std::vector<point> loop = pts;
        loop.push_back(pts.front());
        return loop;
      }(),
      1, shade(dark, -0.4), 0.9);
}

void paint_icon_points(image& img, int) {
  img.glow(24, 25, 24, colour{255, 220, 80}, 0.45);
  faceted_star(img, {24, 25}, 22, 9.5, colour{255, 250, 200}, colour{230, 150, 20});
  img.glow(24, 25, 6, c_white, 0.6);
}

// The gold runs from light on the left edge to dark on the right: with cx = 18 and rx = 14, x = 4
// gives 0, x = 18 gives 0.5 and x = 32 gives 1. `rx` must not be zero, as it divides.
void coin_face(image& img, double cx, double cy, double rx, double ry) {
  const field face = ellipse_f(cx, cy, rx, ry);
  fill(img, face, [&](double x, double y, double d) {
    return bevel(face,
                 merge_colour(colour{255, 224, 110}, colour{232, 160, 30},
                              clamp01((x - cx + rx) / (2 * rx))),
                 x, y, d, 2, 0.5);
  });
  stroke(img, ellipse_f(cx, cy, rx * 0.72, ry * 0.72), 0, 1, colour{190, 120, 20}, 0.8);
  stroke(img, face, 0.3, 1, colour{120, 70, 10});
}

void paint_icon_coins(image& img, int) {
  img.glow(24, 30, 24, gold, 0.25);
  // The stack is built from the bottom up, with faces at y = 41, 35.5, 30 and 24.5. The order
  // matters: each later coin's side hangs 8.5 px below its face centre and covers most of the face
  // beneath it.
  for (int k = 0; k < 4; ++k) {
    const double cy = 41 - 5.5 * k;
    const field side_band =
        unite({rect_f(4, cy - 0.5, 32, cy + 4), ellipse_f(18, cy + 4, 14, 4.5)});
    fill(img, side_band, colour{190, 116, 20});
    // The milling lines start inside the area of the face, so the face is painted after them and
    // trims their upper ends.
    for (double x = 6; x < 31; x += 3)
      img.line(x, cy + 1, x, cy + 6, 0.8, colour{140, 80, 10}, 0.7);
    coin_face(img, 18, cy, 14, 4.5);
  }
  // One coin standing in front, face on, with the mender's bolt struck into it.
  const field front = circle_f(34, 30, 12);
  fill(img, front, [&](double x, double y, double d) {
    return bevel(front, colour{248, 196, 60}, x, y, d, 3, 0.55);
  });
  stroke(img, front, 0.4, 1.2, colour{120, 70, 10});
  img.ring(34, 30, 8.5, 1, colour{190, 120, 20});
  const field bolt =
      polygon_f({{35.5, 22.5}, {30, 31}, {33.8, 31}, {32.5, 37.5}, {38, 29}, {34.3, 29}});
  fill(img, bolt, colour{255, 244, 190});
  stroke(img, bolt, 0.3, 0.8, colour{170, 100, 10});
}

// A round neon plaque behind the bigger icons, like the board's rotate button.
void icon_ring(image& img, colour c) {
  // The centre and radii are fixed for a 64 x 64 picture, so an icon that uses this plaque must be
  // registered at that size. The plaque is painted first and the icon's own shape goes over it.
  img.fill_circle(32, 32, 29, colour{6, 16, 24}, 0.78);
  edge_glow(img, ring_f(32, 32, 27, 1.5), 5, c, 0.55);
  img.ring(32, 32, 27, 3, merge_colour(c, c_white, 0.35));
  img.ring(32, 32, 23, 1, c, 0.35);
}

void paint_icon_ok(image& img, int) {
  const colour green{70, 255, 150};
  icon_ring(img, green);
  neon(img, {{19, 33}, {28, 42}, {45, 22}}, green, 5.5, 10, 0.6);
}

void paint_icon_pause(image& img, int) {
  icon_ring(img, beam_cyan);
  // The bars span x = 21 to 29 and 35 to 43, which leaves 6 px between them. The glow is confined
  // to the outside, so the flat fill keeps its colour.
  for (const double x : {25.0, 39.0}) {
    const field bar = box_f(x, 32, 4, 12, 1.5);
    edge_glow(img, bar, 6, beam_cyan, 0.55, side::outside);
    fill(img, bar, colour{150, 248, 255});
    stroke(img, bar, 0.6, 1, c_white);
  }
}

void paint_icon_shop(image& img, int) {
  icon_ring(img, beam_cyan);
  // The coin drops in first, so the basket's front wire runs over it.
  const field coin = circle_f(36, 19, 7.5);
  img.glow(36, 19, 13, gold, 0.45);
  fill(img, coin, [&](double x, double y, double d) { return bevel(coin, gold, x, y, d, 2, 0.5); });
  img.ring(36, 19, 5, 0.9, colour{190, 120, 20});
  img.line(36, 15.5, 36, 22.5, 1.4, colour{255, 240, 180});
  // The trolley is one unbroken stroke: handle, sloping back, floor, front, then the rim running
  // back to the left. At the rim's height, y = 26, the back has reached x = 15, so ending at x =
  // 16 closes the basket.
  neon(img, {{8, 19}, {13, 19}, {19, 40}, {45, 40}, {50, 26}, {16, 26}}, beam_cyan, 2.6, 7, 0.5);
  for (const double t : {0.33, 0.66}) {
    const double x = 17.5 + 32 * t;
    // The lean grows with t, from about 0.5 px at the first bar to 1 px at the second, because the
    // basket's front at the right slopes that way.
    img.line(x, 27, x - 1.5 * t, 39, 1, beam_cyan, 0.7);
  }
  img.line(18.5, 32.5, 47, 32.5, 1, beam_cyan, 0.7);
  for (const double x : {23.0, 41.0}) {
    img.glow(x, 46, 6, beam_cyan, 0.4);
    img.fill_circle(x, 46, 3.2, colour{150, 248, 255});
    img.fill_circle(x, 46, 1.2, colour{6, 16, 24});
  }
}

void paint_icon_achievements(image& img, int) {
  // Two ribbon straps crossing down to the medal.
  const field left_strap = polygon_f({{6, 0}, {17, 0}, {30, 27}, {21, 31}});
  // The left strap mirrored about x = 24 (x becomes 48 - x). Being later in the loop, it passes
  // over the left one where they cross.
  const field right_strap = polygon_f({{42, 0}, {31, 0}, {18, 27}, {27, 31}});
  for (const field* strap : {&left_strap, &right_strap}) {
    fill(img, *strap, [&](double x, double y, double d) {
      // Slanted stripes, 2.2 px in every 7: at y = 10, x = 16 gives 120.5, remainder 1.5, a light
      // stripe, and x = 20 gives remainder 5.5, the dark cloth. The 100 keeps the sum positive,
      // since fmod of a negative number is negative and would pass the test throughout.
      const bool stripe = std::fmod(x + y * 0.45 + 100, 7) < 2.2;
      return bevel(*strap, stripe ? colour{90, 240, 255} : colour{20, 70, 140}, x, y, d, 2, 0.4);
    });
    stroke(img, *strap, 0.3, 0.8, colour{8, 24, 50});
  }
  img.glow(24, 42, 22, gold, 0.3);
  // The medal reaches from y = 25 to 59, which is why this picture is taller than the other 48 px
  // icons. It covers the straps' lower ends, and the clasp painted last hides the place where they
  // meet.
  const field medal = circle_f(24, 42, 17);
  fill(img, medal, [&](double x, double y, double d) {
    return bevel(medal,
                 merge_colour(colour{255, 226, 110}, colour{220, 140, 24}, clamp01((y - 25) / 34)),
                 x, y, d, 3.5, 0.55);
  });
  stroke(img, medal, 0.4, 1.2, colour{120, 66, 10});
  img.ring(24, 42, 12.5, 1.2, colour{180, 110, 16});
  faceted_star(img, {24, 42.5}, 10, 4.3, colour{255, 252, 220}, colour{210, 130, 20});
  img.fill_rect(19, 24, 10, 4, colour{200, 140, 30});
}

// ---------------------------------------------------------------------------
// Power-up icons

void paint_pwup_time(image& img, int) {
  // The dial sits up and left of the picture's centre to make room for the plus badge at the lower
  // right.
  const point c{29, 33};
  img.glow(c.x, c.y, 30, beam_cyan, 0.3);
  const field face = circle_f(c.x, c.y, 21);
  fill(img, face, [&](double x, double y, double) {
    // The gradient's bright spot lies 6 px left of and above the dial's centre, at (23, 27). The
    // far rim is about 29.5 px from it, so the clamp at 28 holds the last sliver at the darkest
    // colour.
    return merge_colour(colour{16, 40, 54}, colour{4, 12, 18},
                        clamp01(mag(x - c.x + 6, y - c.y + 6) / 28));
  });
  edge_glow(img, ring_f(c.x, c.y, 21, 1.2), 5, beam_cyan, 0.6);
  img.ring(c.x, c.y, 21, 2.8, colour{130, 246, 255});
  for (int k = 0; k < 12; ++k) {
    const point p0 = at_angle(c, 17.5, 90 - 30 * k);
    // Every third tick is a quarter mark, 4 px long instead of 2 and thicker.
    const point p1 = at_angle(c, k % 3 == 0 ? 13.5 : 15.5, 90 - 30 * k);
    img.line(p0.x, p0.y, p1.x, p1.y, k % 3 == 0 ? 2 : 1.2, ice);
  }
  neon(img, {c, at_angle(c, 9, 90)}, ice, 2.6, 4, 0.4);
  neon(img, {c, at_angle(c, 14, 0)}, ice, 2, 4, 0.4);
  img.fill_circle(c.x, c.y, 2.4, c_white);
  // The plus: time added.
  const point p{49, 49};
  // The badge overlaps the dial: the centres are about 26 px apart and the radii add up to 32. It
  // therefore has to be painted after the dial and its ring.
  img.glow(p.x, p.y, 16, colour{60, 255, 120}, 0.5);
  img.fill_circle(p.x, p.y, 11, colour{20, 120, 50});
  img.ring(p.x, p.y, 11, 1.8, colour{150, 255, 180});
  img.line(p.x - 6, p.y, p.x + 6, p.y, 3.4, c_white);
  img.line(p.x, p.y - 6, p.x, p.y + 6, 3.4, c_white);
}

void paint_pwup_nitro(image& img, int) {
  // The canister, its nozzle and a jet of cold blue flame.
  const colour flame{90, 170, 255};
  const point nozzle{31, 12.5};
  const double jet_deg = 28;
  std::vector<field> blobs;
  // Seven circles trace the flame: distance from the nozzle grows from 3 to 27 px, radius shrinks
  // from 5.2 to 1.56 and the sine bends the path by up to 6 degrees. For k = 3, t is 0.5, the
  // distance 15 and the radius 3.38. The glows drawn here end up under the plume.
  for (int k = 0; k <= 6; ++k) {
    const double t = k / 6.0;
    const point p = at_angle(nozzle, 3 + 24 * t, jet_deg + 6 * std::sin(t * 5));
    const double r = 5.2 * (1 - 0.7 * t);
    img.glow(p.x, p.y, r * 2.6, flame, 0.3);
    blobs.push_back(circle_f(p.x, p.y, r));
  }
  // `blobs` is given up by the move and must not be read after this.
  const field plume = unite(std::move(blobs));
  fill(
      img, plume,
      [&](double x, double y, double d) {
        // Heat fades with distance from the nozzle: white turns pale blue along t, then the flame
        // colour takes over. On the plume's edge, where d is 0, t = 0.5 gives 0.7 of the flame
        // colour, and from t = 0.72 it is complete.
        const double t = clamp01(mag(x - nozzle.x, y - nozzle.y) / 28);
        return merge_colour(merge_colour(c_white, colour{150, 220, 255}, t), flame,
                            clamp01(t * 1.4 - d / 5));
      },
      0.9);
  const field can = box_f(22, 39, 12, 20, 9);
  fill(img, can, [&](double x, double y, double d) {
    // A soft vertical highlight centred on x = 17, left of the can's middle. The lightening is
    // 0.55 there, about 0.2 at 4.5 px to either side and practically nothing at the right edge.
    const double sheen = std::exp(-std::pow((x - 17) / 4.5, 2));
    return bevel(can, shade(colour{34, 80, 150}, 0.55 * sheen), x, y, d, 3, 0.4);
  });
  stroke(img, can, 0.4, 1, colour{10, 24, 50});
  img.fill_rect(10, 33, 24, 6, colour{230, 240, 250});
  // Five slanted stripes whose feet lie 2 px left of their tops, so starting at x = 12 puts the
  // first foot on the label's left edge at x = 10.
  for (double x = 12; x < 33; x += 5) {
    fill(img, polygon_f({{x, 33}, {x + 2.5, 33}, {x + 0.5, 39}, {x - 2, 39}}),
         colour{255, 120, 30});
  }
  // The spout's right end is at x = 31, the nozzle's x. The first flame circle reaches back past
  // the nozzle, so the valve is painted after the plume to cover its root.
  const field valve = unite({box_f(22, 17, 5, 3.5, 1), box_f(26, 13.5, 5, 1.6, 0.8)});
  fill(img, valve, [&](double x, double y, double d) {
    return bevel(valve, colour{150, 166, 180}, x, y, d, 1.5, 0.5);
  });
  // The meter it drains.
  const field track = rect_f(47, 22, 58, 60, 2);
  fill(img, track, colour{6, 12, 18}, 0.9);
  stroke(img, track, 0, 1, colour{110, 220, 240});
  fill(img, rect_f(49, 48, 56, 58, 1), [](double, double y, double) {
    return merge_colour(colour{255, 120, 30}, colour{255, 230, 40}, clamp01((y - 48) / 10));
  });
  for (double y = 26; y < 46; y += 4) img.fill_rect(49, y, 7, 1.2, colour{255, 70, 40}, 0.25);
  const field arrow = polygon_f({{47.5, 36}, {57.5, 36}, {52.5, 44}});
  fill(img, arrow, c_white);
  edge_glow(img, arrow, 4, beam_cyan, 0.6, side::outside);
}

// `turn` is the direction the bot faces, in degrees: the eyes sit 30 degrees to either side of it.
// The legs leave at 60, 90 and 120 degrees on both sides, with the feet at 55, 90 and 125, so the
// outer pairs splay.
void tiny_bot(image& img, point c, double r, double turn) {
  for (int k = 0; k < 3; ++k) {
    for (const double s : {-1.0, 1.0}) {
      const point a = at_angle(c, r * 0.8, turn + s * (60 + 30 * k));
      const point b = at_angle(c, r * 1.55, turn + s * (55 + 35 * k));
      // The legs start inside the body, at 0.8 of its radius, and the body painted next hides
      // their roots. The width has a floor so that small bots keep visible legs: r = 2.8 would
      // give 0.62 and gets 0.8.
      img.line(a.x, a.y, b.x, b.y, std::max(0.8, r * 0.22), colour{150, 176, 196});
    }
  }
  const field body = circle_f(c.x, c.y, r);
  fill(img, body, [&](double x, double y, double d) {
    return bevel(body, colour{120, 146, 166}, x, y, d, r * 0.5, 0.6);
  });
  for (const double s : {-1.0, 1.0}) {
    const point e = at_angle(c, r * 0.5, turn + s * 30);
    img.glow(e.x, e.y, r * 0.9, beam_cyan, 0.5);
    img.fill_circle(e.x, e.y, std::max(0.7, r * 0.22), ice);
  }
}

void paint_pwup_nanobots(image& img, int) {
  img.glow(32, 32, 30, beam_cyan, 0.22);
  struct bot {
    point c;
    double r, turn;
  };
  const bot bots[] = {{{20, 20}, 5.5, 60},  {{40, 15}, 4.5, 100}, {{32, 34}, 7, 80},
                      {{13, 39}, 4, 30},    {{50, 34}, 5, 130},   {{25, 51}, 4.5, 70},
                      {{44, 51}, 3.5, 110}, {{52, 20}, 2.8, 150}};
  for (const bot& b : bots) tiny_bot(img, b.c, b.r, b.turn);
  for (int i = 0; i < 14; ++i) {
    // The second argument separates the two coordinates; with the same value in both calls x would
    // equal y and the sparks would line up on the diagonal.
    const double x = 6 + 52 * hash01(i, 1);
    const double y = 6 + 52 * hash01(i, 2);
    img.glow(x, y, 3, ice, 0.7);
  }
}

}  // namespace

void register_icon_art() {
  auto& reg = art_registry::get();
  // These icons have a single frame, so the painters ignore their frame argument. The painters use
  // fixed pixel coordinates, and a size changed here does not rescale the drawing.
  auto add = [&reg](const std::string& name, int w, int h, double xo, double yo,
                    std::function<void(image&, int)> paint) {
    reg.add_picture({name, w, h, xo, yo, 1, std::move(paint)});
  };
  add("icon_pack", 48, 48, 24, 24, paint_icon_pack);
  add("icon_robot", 48, 48, 24, 24, paint_icon_robot);
  add("icon_level", 48, 48, 24, 24, paint_icon_level);
  add("icon_highscore", 48, 48, 24, 24, paint_icon_highscore);
  add("icon_points", 48, 48, 24, 24, paint_icon_points);
  add("icon_coins", 48, 48, 24, 24, paint_icon_coins);
  add("icon_ok", 64, 64, 32, 32, paint_icon_ok);
  // The one icon here with its origin at the top left; the others have it at half their size, so a
  // caller places them by their centre.
  add("icon_achievements", 48, 61, 0, 0, paint_icon_achievements);
  add("icon_pause", 64, 64, 32, 32, paint_icon_pause);
  add("icon_shop", 64, 64, 32, 32, paint_icon_shop);
  add("pwup_time", 64, 64, 32, 32, paint_pwup_time);
  add("pwup_nitro", 64, 64, 32, 32, paint_pwup_nitro);
  add("pwup_nanobots", 64, 64, 32, 32, paint_pwup_nanobots);
}

}  // namespace vm::art
