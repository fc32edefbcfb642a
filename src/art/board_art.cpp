// The board's pictures and sounds, drawn with distance fields and glows and synthesised in code.
#include "art/board_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/shapes.h"
#include "art/sound_kit.h"
#include "platform/art.h"
#include "platform/numbers.h"
#include "platform/synth.h"

namespace vm::art {
namespace {

// ---------------------------------------------------------------------------
// Elements

void paint_emitter(image& img, int frame) {
  // One pulse value drives the core and the lens, so they brighten together over the eight frames
  // this picture is registered with.
  const double p = pulse(frame, 8);
  const field housing = box_f(24, 32, 17, 20, 8);
  // A muzzle flaring toward the lens: the beam leaves to the right.
  const field muzzle =
      polygon_f({{36, 24}, {46, 24}, {54, 17}, {58, 17}, {58, 47}, {54, 47}, {46, 40}, {36, 40}});
  // The muzzle starts at x 36 and the housing reaches x 41, so the muzzle is painted first and the
  // housing hides the joint.
  metal(img, muzzle, colour{44, 60, 74});
  stroke(img, muzzle, 0.5, 1, steel_rim, 0.8);
  img.line(46, 25, 46, 39, 1.2, colour{14, 20, 28});
  metal(img, housing, colour{30, 42, 54}, 0.5);
  stroke(img, housing, 0.8, 1.2, colour{62, 84, 102}, 0.9);
  // Armoured back: ribs on the side that never fires.
  for (double ry : {20.0, 26.0, 38.0, 44.0}) img.line(10, ry, 13, ry, 2, colour{58, 78, 94});
  // The core behind its window, pulsing.
  img.fill_circle(24, 32, 10, colour{4, 12, 18});
  img.ring(24, 32, 10, 1.5, colour{50, 110, 130});
  img.glow(24, 32, 7.5 + 2.5 * p, beam_cyan, 0.5 + 0.45 * p);
  img.fill_circle(24, 32, 2.8 + 1.4 * p, ice);
  img.glow_line(34, 32, 55, 32, 4, beam_cyan, 0.5);
  img.line(34, 32, 55, 32, 2, colour{120, 245, 255}, 0.9);
  const field lens = box_f(57, 32, 3, 13, 3);
  edge_glow(img, lens, 7, beam_cyan, 0.6 + 0.3 * p, side::outside);
  // White is strongest at mid-height and fades to none 13 pixels above and below, the lens's half
  // height. With p at 1 the share is 0.8 at y 32, 0.4 at y 38.5 and 0 at y 45.
  fill(img, lens, [p](double, double y, double) {
    return merge_colour(colour{120, 236, 255}, c_white,
                        (0.4 + 0.4 * p) * (1 - std::fabs(y - 32) / 13));
  });
}

void paint_receiver(image& img, int frame) {
  const double p = pulse(frame, 8);
  const field shell = box_f(30, 32, 25, 25, 8);
  // A funnel opening to the right, narrowing to the socket where the beam lands.
  const field mouth =
      polygon_f({{31, 25}, {43, 25}, {54, 18}, {70, 18}, {70, 46}, {54, 46}, {43, 39}, {31, 39}});
  // The mouth runs to x 70, past the shell's right edge at 55, so the cut leaves that side open
  // instead of a thin wall.
  const field body = cut(shell, mouth);
  metal(img, body, colour{30, 42, 54}, 0.5);
  stroke(img, body, 0.8, 1.2, steel_rim, 0.9);
  // Armour seams and rivets on the closed sides.
  img.line(14, 13, 14, 51, 1.4, colour{14, 20, 28});
  img.line(18, 12, 46, 12, 1.4, colour{14, 20, 28});
  img.line(18, 52, 46, 52, 1.4, colour{14, 20, 28});
  for (const point r :
       {point{10, 11}, point{10, 53}, point{10, 32}, point{50, 11}, point{50, 53}}) {
    img.fill_circle(r.x, r.y, 1.7, colour{96, 124, 146});
  }
  // Cyan lips along the intake.
  stroke(img, mouth, -0.8, 1.8, colour{110, 240, 255}, 1, shell);
  edge_glow(img, mouth, 5, beam_cyan, 0.45, side::inside, shell);
  // The socket at the back of the intake.
  img.fill_circle(31, 32, 7, colour{6, 18, 26});
  img.ring(31, 32, 7, 1.6, colour{90, 220, 240});
  img.glow(31, 32, 7 + 3 * p, beam_cyan, 0.35 + 0.35 * p);
  img.fill_circle(31, 32, 2.2 + 0.8 * p, ice);
  // Faint chevrons drawing the eye into the socket.
  for (double cx : {40.0, 45.0}) {
    // The inner chevron, at 40, brightens with p and the outer one, at 45, with 1 - p, so the
    // light passes from one to the other.
    polyline(img, {{cx + 2.5, 28.5}, {cx, 32}, {cx + 2.5, 35.5}}, 1.2, beam_cyan,
             0.25 + 0.35 * (cx == 40.0 ? p : 1 - p));
  }
}

// Draws a bar through the cell's centre, from the glow at the back to the thin spine on top; both
// mirror pictures use it. At 0 degrees with half_len 26 it runs from x 6 to x 58 at y 32.
void paint_mirror_bar(image& img, double deg, double half_len, colour edge, colour face) {
  const point u = along(deg);
  // A quarter turn from u, so the offsets below stay parallel to the bar at any angle.
  const point n{-u.y, u.x};
  const double x1 = 32 - u.x * half_len, y1 = 32 - u.y * half_len;
  const double x2 = 32 + u.x * half_len, y2 = 32 + u.y * half_len;
  img.glow_line(x1, y1, x2, y2, 9, edge, 0.55);
  img.line(x1, y1, x2, y2, 7, face);
  // Both faces reflect: a bright edge on each side of a slightly darker spine.
  for (double s : {-2.4, 2.4}) {
    // A 1.6 wide line at 2.4 from the middle covers 1.6 to 3.2, which stays inside the face's half
    // width of 3.5.
    img.line(x1 + n.x * s, y1 + n.y * s, x2 + n.x * s, y2 + n.y * s, 1.6, ice);
  }
  img.line(x1, y1, x2, y2, 1, shade(face, -0.2));
}

void paint_mirror(image& img, int frame) {
  const field base = circle_f(32, 32, 20);
  metal(img, base, colour{24, 34, 44});
  img.ring(32, 32, 20, 1.2, colour{54, 76, 94});
  img.ring(32, 32, 14, 1, colour{10, 16, 22});
  // The 32 frames make a full turn in steps of 11.25 degrees. A bar looks the same after half a
  // turn, so frame 16 shows the same picture as frame 0. Its half length of 26 reaches 6 pixels
  // past the base, and the hub is painted last to cover the middle.
  paint_mirror_bar(img, frame * 11.25, 26, beam_cyan, colour{186, 224, 240});
  img.fill_circle(32, 32, 3.5, colour{20, 30, 40});
  img.ring(32, 32, 3.5, 1, beam_cyan);
}

void paint_random(image& img, int frame) {
  constexpr colour violet{138, 70, 255};
  constexpr colour magenta{255, 64, 224};
  const field base = circle_f(32, 32, 25);
  metal(img, base, colour{30, 22, 42});
  img.ring(32, 32, 25, 1.2, colour{70, 52, 96});
  // A flickering rim of segments, each lit at random per frame.
  for (int i = 0; i < 16; ++i) {
    // Brightness and hue come from the frame and segment numbers; the extra 1 in the next call
    // separates the hue's value from the brightness.
    const double b = board_hash01(frame, i);
    const colour c = merge_colour(violet, magenta, board_hash01(frame, i, 1));
    // Segments are 22.5 degrees apart but 14.5 long, which leaves gaps of 8: the first spans 4 to
    // 18.5, the second 26.5 to 41.
    arc(img, 32, 32, 22, 2.4, i * 22.5 + 4, i * 22.5 + 18.5, shade(c, 0.3 * b), 0.2 + 0.8 * b);
  }
  img.glow(32, 32, 20, violet, 0.25);
  // Ghosts of the angles it might take, then the one it has this frame.
  for (int g = 0; g < 2; ++g) {
    // Half a turn covers every angle a line can have. Numbers 20 and 21 here, and 30 for the bar,
    // stay clear of the rim's 0 to 15, so the parts do not share values.
    const point u = along(board_hash01(frame, 20 + g) * 180);
    img.glow_line(32 - 16 * u.x, 32 - 16 * u.y, 32 + 16 * u.x, 32 + 16 * u.y, 5, magenta, 0.4);
    img.line(32 - 16 * u.x, 32 - 16 * u.y, 32 + 16 * u.x, 32 + 16 * u.y, 2, colour{200, 140, 255},
             0.5);
  }
  // Rounding down to sixteenths puts the bar on one of the angles paint_mirror also shows: a value
  // of 0.5 gives step 8, which is 90 degrees.
  paint_mirror_bar(img, std::floor(board_hash01(frame, 30) * 16) * 11.25, 17, magenta,
                   colour{196, 184, 232});
  img.fill_circle(32, 32, 3.5, colour{30, 22, 42});
  img.ring(32, 32, 3.5, 1.2, magenta);
}

void paint_switch(image& img, int) {
  const field housing = box_f(32, 32, 25, 25, 9);
  metal(img, housing, colour{30, 42, 54});
  stroke(img, housing, 0.8, 1.2, steel_rim, 0.9);
  // The recess: darker toward the top where its own rim shades it.
  const field socket = circle_f(32, 32, 21);
  // The blend goes from the dark colour at y 12 to the lighter one at y 52, close to the top and
  // bottom of the circle.
  fill(img, socket, [](double, double y, double) {
    return merge_colour(colour{2, 5, 8}, colour{16, 26, 34}, clamp01((y - 12) / 40));
  });
  // Angles run counter-clockwise from the right, so this light arc is the lower rim and the dark
  // one after it the upper rim, which makes the socket look sunk.
  arc(img, 32, 32, 21, 1.6, 200, 340, colour{70, 96, 116});
  arc(img, 32, 32, 21, 1.6, 20, 160, colour{8, 12, 16});
  for (const point s : {point{11, 11}, point{53, 11}, point{11, 53}, point{53, 53}}) {
    img.fill_circle(s.x, s.y, 2.2, colour{80, 104, 124});
    img.line(s.x - 1.4, s.y + 1.4, s.x + 1.4, s.y - 1.4, 0.8, colour{20, 28, 36});
  }
}

// Kept apart from the ring because the unused symbol also outlines the bolt alone.
field bolt_f() {
  return polygon_f({{35, 13}, {22, 34}, {30.5, 34}, {27, 51}, {42, 28}, {33.5, 28}, {40, 13}});
}

void paint_switch_symbol(image& img, int frame) {
  // Joining ring and bolt into one field makes the halo follow their common outline. Frame 0 is
  // the solid symbol and any other frame the worn-out one.
  const field symbol = unite({ring_f(32, 32, 18, 1.6), bolt_f()});
  if (frame == 0) {
    fill(img, symbol, colour{236, 236, 236});
    stroke(img, bolt_f(), 0.6, 1, c_white);
    return;
  }
  // Worn out: the same strokes as a soft halo, added over the symbol.
  edge_glow(img, symbol, 7, c_white, 0.55, side::outside);
  fill(img, symbol, c_white, 0.55);
}

void paint_mine(image& img, int frame) {
  const double p = pulse(frame, 8);
  img.glow(32, 32, 31, danger_red, 0.12 + 0.18 * p);
  for (int i = 0; i < 8; ++i) {
    const point u = along(i * 45 + 22.5);
    const point t{-u.y, u.x};
    // A triangle with its base at radius 13, 4.5 to either side, and its tip at radius 28. The
    // body, radius 16, is painted afterwards and hides the bases, so the spikes seem to grow out
    // of it.
    const field spike = polygon_f({{32 + 13 * u.x + 4.5 * t.x, 32 + 13 * u.y + 4.5 * t.y},
                                   {32 + 28 * u.x, 32 + 28 * u.y},
                                   {32 + 13 * u.x - 4.5 * t.x, 32 + 13 * u.y - 4.5 * t.y}});
    metal(img, spike, colour{84, 70, 76}, 0.6);
    img.fill_circle(32 + 26 * u.x, 32 + 26 * u.y, 1.3, colour{200, 180, 186});
  }
  const field body = circle_f(32, 32, 16);
  metal(img, body, colour{46, 34, 38}, 0.7);
  img.ring(32, 32, 11.5, 2.4, colour{96, 16, 22});
  for (int i = 0; i < 4; ++i) {
    const point u = along(i * 90 + 45);
    img.fill_circle(32 + 14 * u.x, 32 + 14 * u.y, 1.2, colour{120, 100, 106});
  }
  // The lamp swells and brightens with the same p as the outer glow: its radius is 9 at p 0 and 14
  // at p 1.
  img.glow(32, 32, 9 + 5 * p, danger_red, 0.45 + 0.55 * p);
  img.fill_circle(32, 32, 4.5, merge_colour(colour{150, 14, 14}, colour{255, 70, 60}, p));
  img.fill_circle(32, 32, 1.8, colour{255, 220, 210}, 0.3 + 0.7 * p);
}

void paint_door(image& img, int frame, bool reflecting) {
  // Eight frames cover 0 to 157.5 degrees; a straight channel looks the same after 180, so no more
  // are needed.
  const double deg = frame * 22.5;
  const point u = along(deg);
  constexpr double channel = 7;
  const field block = box_f(32, 32, 32, 32, 4);
  const field gap = strip_f(32, 32, deg, channel);
  // The block fills the whole 64 pixel cell, and the channel is taken out of it, not painted over,
  // so whatever lies beneath shows through.
  const field body = cut(block, gap);
  const colour base = reflecting ? colour{120, 146, 166} : colour{62, 24, 18};
  fill(img, body, [&](double x, double y, double d) {
    // Grooves parallel to the channel tell its direction even without a beam in it.
    const double s = std::fabs((x - 32) * -u.y + (y - 32) * u.x);
    colour c = base;
    if (reflecting) {
      // Two diagonal highlights, where x + y is 46 and 86. The shade is about +0.35 on the first,
      // +0.15 on the second and -0.15 far from both.
      const double sheen =
          std::exp(-std::pow((x + y - 46) / 9, 2)) + 0.6 * std::exp(-std::pow((x + y - 86) / 5, 2));
      c = shade(c, 0.5 * sheen - 0.15);
    }
    // A groove is at full strength within 0.2 of its line and gone at 1.2, which gives it a soft
    // edge: s of 16 yields 1, s of 17 yields 0.2.
    const double groove =
        std::max(clamp01(1.2 - std::fabs(s - 16)), clamp01(1.2 - std::fabs(s - 25)));
    c = shade(c, -0.4 * groove);
    return bevel(body, c, x, y, d, 3, reflecting ? 0.4 : 0.3);
  });
  stroke(img, block, 0.6, 1.2, reflecting ? colour{200, 232, 246} : colour{96, 40, 30}, 0.9);
  if (reflecting) {
    stroke(img, gap, -1, 2, colour{140, 252, 255}, 1, block);
    edge_glow(img, gap, 6, beam_cyan, 0.45, side::inside, block);
  } else {
    stroke(img, gap, -0.9, 1.6, colour{200, 70, 40}, 0.9, block);
    edge_glow(img, gap, 4, colour{255, 60, 30}, 0.25, side::inside, block);
  }
}

void paint_lever(image& img, int frame) {
  const field plate = box_f(32, 37, 25, 14, 6);
  metal(img, plate, colour{30, 42, 54});
  stroke(img, plate, 0.8, 1.2, steel_rim, 0.9);
  // The slot the handle swings in.
  arc(img, 32, 42, 14, 4, 40, 140, colour{6, 10, 14});
  const bool left = frame == 0;
  // The lit lamp is on the side the handle leans to, so the state can be read from either.
  const point lamp_on = left ? point{13, 45} : point{51, 45};
  const point lamp_off = left ? point{51, 45} : point{13, 45};
  img.fill_circle(lamp_off.x, lamp_off.y, 3, colour{60, 44, 20});
  img.fill_circle(lamp_on.x, lamp_on.y, 3, colour{255, 210, 120});
  img.glow(lamp_on.x, lamp_on.y, 8, amber, 0.7);
  const double tilt = left ? 38 : -38;  // degrees from upright, counter-clockwise
  // Frame 0 points along 128 degrees, which puts the knob near (16.6, 22.3); the other frame
  // mirrors it to the right.
  const point dir = along(90 + tilt);
  const point knob{32 + 25 * dir.x, 42 + 25 * dir.y};
  // A wider dark line under the lighter one gives the handle its outline.
  img.line(32, 42, knob.x, knob.y, 5, colour{20, 28, 36});
  img.line(32, 42, knob.x, knob.y, 3.2, colour{150, 166, 180});
  img.fill_circle(32, 42, 5, colour{60, 78, 94});
  img.ring(32, 42, 5, 1, colour{120, 140, 156});
  img.glow(knob.x, knob.y, 12, amber, 0.55);
  img.fill_circle(knob.x, knob.y, 6.5, colour{230, 140, 20});
  img.fill_circle(knob.x - 1.8, knob.y - 1.8, 2.5, colour{255, 226, 150});
}

// The frame number picks an entry here and also a dot pattern in faces, so both tables and the
// registered count of five must change together.
constexpr std::array<colour, 5> portal_colours{colour{60, 255, 100}, colour{255, 140, 24},
                                               colour{255, 60, 240}, colour{70, 100, 255},
                                               colour{255, 226, 50}};

void paint_teleport(image& img, int frame) {
  // An out-of-range frame is held at the first or last entry, as it is for the dots below.
  const colour c = portal_colours[std::size_t(std::clamp(frame, 0, 4))];
  img.fill_circle(32, 32, 27, colour{4, 6, 10}, 0.92);
  edge_glow(img, ring_f(32, 32, 24, 1.6), 6, c, 0.7);
  img.ring(32, 32, 24, 3, shade(c, 0.35));
  img.ring(32, 32, 18.5, 1, c, 0.45);
  // Arms spiralling in toward the bright eye.
  for (int arm = 0; arm < 4; ++arm) {
    std::vector<point> pts;
    for (int j = 0; j <= 24; ++j) {
      const double t = j / 24.0;
      const point u = along(arm * 90 + 170 * t);
      // An arm turns 170 degrees while its radius falls from 22 to 5. The dark eye, radius 10.5,
      // is painted later and covers the inner ends.
      const double r = 22 - 17 * t;
      pts.push_back({32 + r * u.x, 32 + r * u.y});
    }
    glow_polyline(img, pts, 4, c, 0.18);
    for (std::size_t j = 0; j + 1 < pts.size(); ++j) {
      // The 24 pieces get thinner and whiter toward the middle: the first is 2.8 wide, the last
      // about 1.27.
      const double t = double(j) / double(pts.size() - 1);
      img.line(pts[j].x, pts[j].y, pts[j + 1].x, pts[j + 1].y, 2.8 - 1.6 * t,
               merge_colour(c, c_white, 0.2 + 0.5 * t), 0.9);
    }
  }
  img.glow(32, 32, 11, c, 0.8);
  // The colour's own mark in the eye, the dots of a die's face from one to five, so a pair is
  // told apart without its hue.
  img.fill_circle(32, 32, 10.5, colour{4, 6, 10}, 0.9);
  img.ring(32, 32, 10.5, 1, c, 0.9);
  // A corner dot lies about 6.5 from the centre and has radius 2.1, so it stays inside the eye's
  // 10.5.
  constexpr double s = 4.6;
  static const std::array<std::vector<point>, 5> faces{{
      {{0, 0}},
      {{-s, -s}, {s, s}},
      {{-s, -s}, {0, 0}, {s, s}},
      {{-s, -s}, {s, -s}, {-s, s}, {s, s}},
      {{-s, -s}, {s, -s}, {0, 0}, {-s, s}, {s, s}},
  }};
  for (const point d : faces[std::size_t(std::clamp(frame, 0, 4))]) {
    img.fill_circle(32 + d.x, 32 + d.y, 2.1, c_white);
  }
}

std::vector<point> octagon(double r) {
  std::vector<point> pts;
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and right.
    const point u = along(22.5 + 45 * i);
    pts.push_back({32 + r * u.x, 32 + r * u.y});
  }
  return pts;
}

void paint_ggenerator(image& img, int frame) {
  constexpr colour hot{255, 90, 20};
  const field hatch = polygon_f(octagon(29));
  metal(img, hatch, colour{52, 34, 32}, 0.5);
  stroke(img, hatch, 0.8, 1.2, colour{120, 72, 60}, 0.9);
  // Hazard marks on the rim.
  for (int i = 0; i < 8; ++i) {
    const point u = along(45 * i);
    // The marks sit at the middle of the flat sides. The hatch's sides are about 26.8 from the
    // centre there, 29 times the cosine of 22.5 degrees, so marks ending at 26.5 stay on it.
    img.line(32 + 23 * u.x, 32 + 23 * u.y, 32 + 26.5 * u.x, 32 + 26.5 * u.y, 2.6, hot, 0.85);
  }
  const field well = polygon_f(octagon(21));
  fill(img, well, colour{18, 5, 4});
  const double heat = 0.45 + 0.4 * board_hash01(frame, 1);
  img.glow(32, 32, 21, hot, heat);
  img.glow(32, 32, 10, colour{255, 200, 120}, heat * 0.5);
  // Grille slats in front of the glow.
  for (int k = -2; k <= 2; ++k) {
    const double y = 32 + 7 * k;
    // The slats lie at y 18, 25, 32, 39 and 46 and shorten from a half width of 17.5 in the middle
    // to 13.9 at the ends, following the octagon's slanted corners.
    const double half = 17.5 - std::fabs(k) * 1.8;
    img.line(32 - half, y, 32 + half, y, 3, colour{44, 28, 28});
    img.line(32 - half, y - 1, 32 + half, y - 1, 0.8, colour{100, 66, 60}, 0.8);
  }
  stroke(img, well, 0, 1.4, colour{10, 2, 2});
  // Crackling arcs, new each frame.
  for (int a = 0; a < 2; ++a) {
    const double from = board_hash01(frame, a, 10) * 360;
    // The arc sweeps at least 100 degrees, and up to 260.
    const double to = from + 100 + board_hash01(frame, a, 11) * 160;
    std::vector<point> pts;
    for (int j = 0; j <= 6; ++j) {
      const double t = j / 6.0;
      const point u = along(from + (to - from) * t);
      // The radius is 18 at both ends and dips to 5 halfway. Only the inner points get the jitter
      // of up to 3 either way, so the ends stay put; a * 10 + j gives the two arcs different
      // jitter.
      const double r = 18 - 13 * std::sin(pi * t) +
                       (j > 0 && j < 6 ? 6 * (board_hash01(frame, a * 10 + j, 12) - 0.5) : 0);
      pts.push_back({32 + r * u.x, 32 + r * u.y});
    }
    glow_polyline(img, pts, 5, hot, 0.5);
    polyline(img, pts, 1.8, colour{255, 206, 150});
    polyline(img, pts, 0.8, c_white);
  }
}

// ---------------------------------------------------------------------------
// Walls: quarter cells, bit 1 top left, 2 top right, 4 bottom left, 8 bottom right.

// Distance to the outline of the solid quarters, negative inside them: edges shared by two
// solid quarters are not outline, so the quarters join into one shape.
field quarters_f(int mask) {
  // Quarters outside the two by two grid count as empty, so the border of the cell becomes outline
  // too. Mask 2 has only bit 1 set, which is qx 1, qy 0.
  auto solid = [mask](int qx, int qy) {
    return qx >= 0 && qx < 2 && qy >= 0 && qy < 2 && ((mask >> (qy * 2 + qx)) & 1) != 0;
  };
  std::vector<std::array<double, 4>> edges;
  for (int qy = 0; qy < 2; ++qy) {
    for (int qx = 0; qx < 2; ++qx) {
      if (!solid(qx, qy)) continue;
      const double x0 = qx * 32.0, y0 = qy * 32.0, x1 = x0 + 32, y1 = y0 + 32;
      // A side is kept only where the neighbour is empty. Mask 3, the two top quarters, keeps
      // three sides of each, six in all, and drops the shared one at x 32.
      if (!solid(qx, qy - 1)) edges.push_back({x0, y0, x1, y0});
      if (!solid(qx, qy + 1)) edges.push_back({x0, y1, x1, y1});
      if (!solid(qx - 1, qy)) edges.push_back({x0, y0, x0, y1});
      if (!solid(qx + 1, qy)) edges.push_back({x1, y0, x1, y1});
    }
  }
  // The edges are captured by value because the returned field outlives this call.
  return [edges, solid](double x, double y) {
    double d = 1e9;
    for (const auto& e : edges) d = std::min(d, segment_distance(x, y, e[0], e[1], e[2], e[3]));
    // The sign needs its own test, since the distance to an edge is the same from either side.
    const bool in = x >= 0 && x < 64 && y >= 0 && y < 64 && solid(x < 32 ? 0 : 1, y < 32 ? 0 : 1);
    return in ? -d : d;
  };
}

void paint_wall(image& img, int mask, bool reflecting) {
  const field f = quarters_f(mask);
  if (reflecting) {
    // Polished steel: a cool gradient with diagonal highlights, lit cyan at the rim.
    fill(img, f, [&](double x, double y, double d) {
      // Runs from 0 at the top left corner to 1 at the bottom right, turning the light steel into
      // the dark.
      const double t = (x + y) / 128.0;
      const double sheen = std::exp(-std::pow((x + y - 44) / 10, 2)) +
                           0.7 * std::exp(-std::pow((x + y - 84) / 5, 2));
      const colour c =
          shade(merge_colour(colour{74, 116, 152}, colour{40, 68, 98}, t), 0.45 * sheen);
      return bevel(f, c, x, y, d, 4, 0.45);
    });
    stroke(img, f, 6.5, 1, colour{170, 210, 236}, 0.45);
    edge_glow(img, f, 7, beam_cyan, 0.4, side::inside);
    stroke(img, f, 1.4, 2, colour{130, 250, 255});
    edge_glow(img, f, 4, beam_cyan, 0.3, side::outside);
  } else {
    // Matte and dark, cross-hatched so it reads as a surface that swallows light.
    fill(img, f, [&](double x, double y, double d) {
      colour c{20, 10, 12};
      // x - y is negative in the upper right half, where plain fmod would give negative
      // remainders; those are all below 1.3 and would paint that half solid. x + y has no such
      // half, so fmod does for it.
      const double h1 = wrap(x - y, 8);
      const double h2 = std::fmod(x + y, 8);
      if (h1 < 1.3 || h2 < 1.3) c = colour{40, 14, 17};
      return bevel(f, c, x, y, d, 3, 0.25);
    });
    edge_glow(img, f, 5, colour{255, 40, 40}, 0.16, side::inside);
    stroke(img, f, 1.4, 1.8, colour{150, 40, 44}, 0.9);
  }
}

// The solid quarters of each wall picture, frame by frame.
struct wall_kind {
  // Appended to "el_rtile_" or "el_atile_" to form the picture's name; the number of masks becomes
  // its number of frames.
  const char* suffix;
  std::vector<int> masks;
};

const std::vector<wall_kind>& wall_kinds() {
  // Successive masks are the same shape turned a quarter clockwise: for "3" the empty quarter goes
  // top left, top right, bottom right, bottom left. "2X" has only two distinct positions, so 6 and
  // 9 repeat to keep four frames like the other turning kinds.
  static const std::vector<wall_kind> kinds{
      {"4", {15}},          {"3", {14, 13, 7, 11}}, {"2I", {10, 12, 5, 3}},
      {"2X", {6, 9, 6, 9}}, {"1", {2, 8, 4, 1}},
  };
  return kinds;
}

// ---------------------------------------------------------------------------
// Board, selector and button

void paint_board_cell(image& img, int) {
  img.clear(colour{9, 14, 20}, 1);
  img.glow(32, 32, 44, colour{14, 26, 36}, 0.6);
  const colour grid{22, 36, 48};
  // The lines lie on the cell's own outermost pixels, so neighbouring cells together show one two
  // pixels wide.
  img.fill_rect(0, 0, 64, 1, grid);
  img.fill_rect(0, 63, 64, 1, grid);
  img.fill_rect(0, 0, 1, 64, grid);
  img.fill_rect(63, 0, 1, 64, grid);
  // Corner marks meet as small crosses where four cells touch.
  const colour mark{40, 66, 84};
  for (const point c : {point{0, 0}, point{64, 0}, point{0, 64}, point{64, 64}}) {
    // Marks are centred on the corners, so a single cell shows only a quarter of each and parts of
    // these rectangles lie outside the picture.
    img.fill_rect(c.x - 4, c.y - 1, 8, 2, mark);
    img.fill_rect(c.x - 1, c.y - 4, 2, 8, mark);
  }
}

void paint_board_hole(image& img, int) {
  // A faint disc, larger than the hole and one pixel lower, that shows around it as a soft shadow.
  img.fill_circle(32, 33, 27, c_black, 0.45);
  const field hole = circle_f(32, 32, 24);
  fill(img, hole, [](double, double y, double d) {
    // Deepest under the top rim, which hides the light.
    const colour c = merge_colour(colour{0, 1, 2}, colour{12, 20, 28}, clamp01((y - 14) / 44));
    // d is negative inside, so the first factor is 1 at the rim and 0 six pixels in; the second is
    // 1 down to y 16 and 0 from y 36. Three pixels in at y 26 both are 0.5, which darkens by 0.15.
    return shade(c, -0.6 * clamp01(1 + d / 6) * clamp01((36 - y) / 20));
  });
  arc(img, 32, 32, 24, 2, 195, 345, colour{74, 104, 126});
  arc(img, 32, 32, 24, 1.6, 20, 160, colour{6, 10, 14});
}

void paint_selector_ring(image& img, int) {
  const double c = 48;
  edge_glow(img, ring_f(c, c, 40, 1), 6, beam_cyan, 0.5);
  img.ring(c, c, 40, 2, colour{140, 250, 255});
  for (int i = 0; i < 24; ++i) {
    const point u = along(i * 15);
    // Ticks are 15 degrees apart, so every sixth falls on a quarter turn and is drawn longer,
    // wider and whiter.
    const bool major = i % 6 == 0;
    const double inner = major ? 31 : 35;
    // Long and short ticks both end at 37.5, just inside the ring at radius 40.
    img.line(c + inner * u.x, c + inner * u.y, c + 37.5 * u.x, c + 37.5 * u.y, major ? 2.2 : 1.2,
             major ? ice : beam_cyan, major ? 1 : 0.7);
  }
  // Two brackets outside the ring break its symmetry so the turning shows.
  for (const double a : {20.0, 200.0}) {
    const field bracket = arc_f(c, c, 44, 2, a, a + 24);
    edge_glow(img, bracket, 4, beam_cyan, 0.6, side::outside);
    fill(img, bracket, ice);
  }
}

void paint_selector_triangle(image& img, int) {
  // Points right, with its tip at mid-height. The coordinates are pixels of the 16 pixel picture
  // it is registered as.
  const field tri = polygon_f({{3, 2.5}, {14.5, 8}, {3, 13.5}});
  edge_glow(img, tri, 3, beam_cyan, 0.7, side::outside);
  fill(img, tri, colour{180, 252, 255});
  stroke(img, tri, 0.5, 1, c_white);
}

void paint_rotate_button(image& img, int) {
  const double c = 56;
  img.fill_circle(c, c, 52, colour{6, 16, 24}, 0.72);
  edge_glow(img, ring_f(c, c, 50.5, 1.5), 6, beam_cyan, 0.5);
  img.ring(c, c, 50.5, 3, colour{110, 246, 255});
  img.ring(c, c, 45, 1, beam_cyan, 0.35);
  // Counter-clockwise: the head sits at the top and points left.
  const double r = 28;
  // The shaft stops at 88 degrees and the head is centred on 98. The head's base lies 5 behind its
  // centre, about 10 degrees at radius 28, so the two meet.
  const field body = arc_f(c, c, r, 8, -170, 88);
  const point at{c + r * along(98).x, c + r * along(98).y};
  const point radial = along(98);
  // Adding 90 degrees to the radial direction gives the way a counter-clockwise turn moves at that
  // point; the tip goes 11 that way and the wings 11 to either side of the shaft.
  const point ahead = along(98 + 90);
  const field head =
      polygon_f({{at.x + 11 * ahead.x, at.y + 11 * ahead.y},
                 {at.x + 11 * radial.x - 5 * ahead.x, at.y + 11 * radial.y - 5 * ahead.y},
                 {at.x - 11 * radial.x - 5 * ahead.x, at.y - 11 * radial.y - 5 * ahead.y}});
  // As one shape the arrow gets a single glow and outline, with no seam where head and shaft
  // overlap.
  const field arrow = unite({body, head});
  edge_glow(img, arrow, 7, beam_cyan, 0.5, side::outside);
  fill(img, arrow, colour{120, 248, 255});
  stroke(img, arrow, 0.7, 1.2, ice);
}

// ---------------------------------------------------------------------------
// Sounds

// A band-limited ramp that crosses zero upward at phase 0, so a loop of whole cycles starts
// and ends at silence without a step.
double ramp(double phase, int harmonics) {
  double s = 0;
  for (int n = 1; n <= harmonics; ++n) {
    // With alternating signs the sum approaches pi times the phase between -0.5 and 0.5, so its
    // peak can pass 1 and a caller has to scale it.
    s += (n % 2 == 1 ? 1 : -1) * std::sin(2 * pi * n * phase) / n;
  }
  return s;
}

pcm switch_hit_sound() {
  pcm tick = synth::tone(synth::wave::sine, 1900, 0.045, 0.6);
  synth::envelope(tick, {0.001, 0.03, 0, 0});
  pcm fizz = synth::tone(synth::wave::noise, audio_rate, 0.012, 0.25, 7);
  synth::envelope(fizz, {0.001, 0.01, 0, 0});
  pcm out = synth::mix({tick, fizz});
  synth::low_pass(out, 6000);
  // Comes last because mixing and filtering both change the peak. The target of 0.45 keeps this
  // frequent small tick below the 0.8 of the lever and explosion.
  synth::normalise(out, 0.45);
  return out;
}

pcm overload_sound() {
  // One second of whole cycles: a buzz wobbling around 220 Hz, pulsing four times.
  pcm p = render(1.0, [](double t) {
    // The integral of a frequency of 220 + 30 sin(2 pi 4 t), which swings between 190 and 250 Hz.
    // Subtracting 1 from the cosine starts the phase at 0, and after one second it is exactly 220
    // cycles, so the ends join.
    const double phase = 220 * t - 30 / (2 * pi * 4) * (std::cos(2 * pi * 4 * t) - 1);
    const double pulse = 0.7 + 0.3 * std::cos(2 * pi * 4 * t);
    // The added tone runs at three times the phase, so it too completes whole cycles in the
    // second.
    const double buzz = ramp(phase, 14) + 0.35 * std::sin(2 * pi * 3 * phase);
    return pulse * buzz;
  });
  synth::normalise(p, 0.8);
  return p;
}

pcm random_mirror_sound() {
  // Sixteen steps a second, each a whole number of cycles at a random-sounding pitch with
  // a quick warble, crushed to a few levels for a digital scramble.
  static constexpr std::array<int, 16> steps{52, 34, 61, 40, 73, 45, 30, 66,
                                             38, 57, 48, 70, 33, 63, 42, 55};
  return render(1.0, [](double t) {
    const double step_len = 1.0 / 16;
    // The limit of 15 keeps rounding near the end of the second from indexing past the table.
    const int k = std::min(15, int(t / step_len));
    const double local = t - k * step_len;
    // A step lasts a sixteenth of a second, so 16 times the entry gives that many whole cycles: 52
    // means 832 Hz and 52 cycles. The warble below moves the pitch by 8 percent either way.
    const double f = 16.0 * steps[std::size_t(k)];
    // The warble completes two cycles a step, so it adds no net phase.
    const double phase = f * local - 0.08 * f / (2 * pi * 32) * (std::cos(2 * pi * 32 * local) - 1);
    const double v = std::sin(2 * pi * phase) + 0.3 * std::sin(2 * pi * 3 * phase);
    // Each step is gated in and out over a few milliseconds: the stutter of the scramble,
    // and the loop's seam falls in one of the gaps.
    const double gate = std::min({1.0, local / 0.004, (step_len - local) / 0.004});
    // Rounds to sixths, so 0.4 becomes 2/6. The two sines reach at most 1.3, which rounds to 8/6,
    // so the result stays within 0.67 and needs no normalising.
    return 0.5 * gate * std::nearbyint(v * 6) / 6;
  });
}

pcm lever_sound() {
  pcm click = synth::tone(synth::wave::noise, audio_rate, 0.014, 1, 11);
  synth::envelope(click, {0.0005, 0.012, 0, 0});
  // Only the noise layers are filtered, before the mix, so the ring keeps its overtones.
  synth::low_pass(click, 3500);
  pcm thump = synth::sweep(synth::wave::sine, 170, 55, 0.16, 1);
  synth::envelope(thump, {0.002, 0.13, 0, 0});
  pcm ring = synth::tone(synth::wave::triangle, 640, 0.08, 0.25);
  synth::envelope(ring, {0.001, 0.07, 0, 0});
  pcm latch = synth::tone(synth::wave::noise, audio_rate, 0.01, 0.6, 12);
  synth::envelope(latch, {0.0005, 0.009, 0, 0});
  synth::low_pass(latch, 2500);
  pcm out = synth::mix({click, thump, ring});
  // The latch enters 0.075 s after the click, which makes the sound a clunk in two parts.
  synth::mix_into(out, latch, 0.075);
  synth::normalise(out, 0.8);
  return out;
}

pcm explosion_sound() {
  // The longest layer, at 0.6 s; the boom, zap and grit end earlier inside it.
  pcm body = synth::tone(synth::wave::noise, audio_rate, 0.6, 1, 21);
  synth::envelope(body, {0.003, 0.15, 0.35, 0.42});
  synth::low_pass(body, 2200);
  pcm boom = synth::sweep(synth::wave::sine, 120, 34, 0.5, 1);
  synth::envelope(boom, {0.004, 0.2, 0.3, 0.25});
  pcm zap = synth::sweep(synth::wave::saw, 1800, 90, 0.3, 0.35);
  synth::envelope(zap, {0.001, 0.1, 0.4, 0.15});
  synth::low_pass(zap, 5000);
  pcm grit = synth::tone(synth::wave::noise, 900, 0.45, 0.4, 22);
  synth::envelope(grit, {0.002, 0.1, 0.3, 0.3});
  pcm out = synth::mix({body, boom, zap, grit});
  // Crackles scattered through the tail.
  for (int i = 0; i < 6; ++i) {
    pcm snap = synth::tone(synth::wave::noise, audio_rate, 0.008, 0.5, std::uint32_t(30 + i));
    synth::envelope(snap, {0.0005, 0.007, 0, 0});
    // The starts are 0.07 s apart with up to 0.03 s of shift, so the 8 ms snaps keep their order
    // and do not overlap. The last begins by 0.44 s, well before the body ends.
    synth::mix_into(out, snap, 0.06 + 0.07 * i + 0.03 * board_hash01(i, 3));
  }
  synth::normalise(out, 0.8);
  return out;
}

}  // namespace

void register_board_art() {
  auto& reg = art_registry::get();
  auto add = [&reg](const char* name, int frames, std::function<void(image&, int)> paint,
                    int size = 64) {
    // Pictures are square and half the size is given twice, for the middle. Painters use fixed
    // pixel positions, centred on 32 for the default 64, so a size cannot change here without
    // changing its painter.
    reg.add_picture({name, size, size, size / 2.0, size / 2.0, frames, std::move(paint)});
  };
  // The frame counts belong to the painters: the emitter, receiver and mine pulse over 8, and the
  // mirror needs 32 steps of 11.25 degrees for a full turn.
  add("el_emitter", 8, paint_emitter);
  add("el_receiver", 8, paint_receiver);
  add("el_mirror", 32, paint_mirror);
  add("el_random", 8, paint_random);
  add("el_switch", 1, paint_switch);
  add("el_switch_symbol", 2, paint_switch_symbol);
  add("el_mine", 8, paint_mine);
  add("el_adoor", 8, [](image& img, int f) { paint_door(img, f, false); });
  add("el_rdoor", 8, [](image& img, int f) { paint_door(img, f, true); });
  for (const wall_kind& kind : wall_kinds()) {
    for (const bool reflecting : {true, false}) {
      const std::string name = std::string(reflecting ? "el_rtile_" : "el_atile_") + kind.suffix;
      const std::vector<int> masks = kind.masks;
      // The closure owns a copy of the masks, and their count is the frame count, so frames within
      // it index them in range. "4" has one frame and the other kinds four, in a reflecting and an
      // absorbing picture each.
      add(name.c_str(), int(masks.size()), [masks, reflecting](image& img, int f) {
        paint_wall(img, masks[std::size_t(f)], reflecting);
      });
    }
  }
  add("el_lever", 2, paint_lever);
  add("el_teleport", 5, paint_teleport);
  add("el_ggenerator", 8, paint_ggenerator);
  add("board_hole", 1, paint_board_hole);
  add("board_cell", 1, paint_board_cell);
  add("selector_ring", 1, paint_selector_ring, 96);
  add("selector_triangle", 1, paint_selector_triangle, 16);
  add("rotate_button", 1, paint_rotate_button, 112);

  // The entries take the synthesis functions themselves, not finished samples.
  reg.add_sound({"snd_switch_hit", switch_hit_sound, false});
  reg.add_sound({"snd_overload", overload_sound, false});
  reg.add_sound({"snd_random_mirror", random_mirror_sound, false});
  reg.add_sound({"snd_lever", lever_sound, false});
  reg.add_sound({"snd_explosion", explosion_sound, false});
}

}  // namespace vm::art
