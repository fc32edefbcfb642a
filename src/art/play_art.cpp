// The play screen's pictures, drawn with distance fields, bevels and glows in the board's style.
#include "art/play_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art/board_art.h"
#include "art/shapes.h"
#include "platform/art.h"
#include "platform/numbers.h"

namespace vm::art {
namespace {

// ---------------------------------------------------------------------------
// Colours of the HUD and the rewards, beside the board's palette.

constexpr colour gold{255, 196, 56};
constexpr colour heart_green{60, 255, 120};
constexpr colour icon_white{236, 240, 244};
constexpr colour icon_shadow{64, 74, 86};

// ---------------------------------------------------------------------------
// HUD frame. Picture coordinates are the design space shifted 170 px left.

constexpr double board_x0 = 32, board_y0 = 96, board_x1 = 992, board_y1 = 672;
// The right-hand meter has no constants of its own: reflecting these x values gives 1023 - 22 =
// 1001 to 1023 - 2 = 1021. The notches, side tracks and openings derive from the left strip, so
// moving it here moves both sides together.
constexpr double meter_x0 = 2, meter_x1 = 22, meter_y0 = 75, meter_y1 = 637;
// Mirroring about x = 1023 / 2 carries the left meter strip onto the right one exactly.
constexpr double mirror2 = 1023;
constexpr point clock_c{511, 727};
constexpr double clock_hole = 38;
constexpr double score_x0 = 633, score_y0 = 723, score_x1 = 893, score_y1 = 757;
constexpr double pulse_y = 742;
// The channel is centred on pulse_y: (731 + 753) / 2 = 742. Change these together, or the arrow
// marks drawn on pulse_y will leave the middle of the slot.
constexpr double channel_y0 = 731, channel_y1 = 753;
constexpr double channel_left_x0 = 130, channel_left_x1 = 456;
constexpr double channel_right_x0 = 566, channel_right_x1 = 621;
constexpr double top_icon_x[3] = {253, 378, 638};
constexpr double top_number_x[3] = {313, 433, 698};
constexpr point lamp_left{29, 50};
constexpr point lamp_right{991, 50};

// Describes only the left half and gets the right one by reflection, so symmetric HUD parts can't
// drift apart. The argument mirror2 is twice the axis position, which means a point at x lands at
// 1023 - x.
field left_and_right(const field& left) { return unite({left, mirrored(left, mirror2)}); }

// The union of the frame's openings: board, both meters, clock, score window and the two heartbeat
// channels. It is used twice, first by paint_bottom_bar to shape its metal around the holes, then
// by paint_hud_frame as the final punch. An opening added here therefore reaches both uses.
field hud_clear_f() {
  return unite({rect_f(board_x0, board_y0, board_x1, board_y1),
                left_and_right(rect_f(meter_x0, meter_y0, meter_x1, meter_y1)),
                circle_f(clock_c.x, clock_c.y, clock_hole),
                rect_f(score_x0, score_y0, score_x1, score_y1),
                rect_f(channel_left_x0, channel_y0, channel_left_x1, channel_y1),
                rect_f(channel_right_x0, channel_y0, channel_right_x1, channel_y1)});
}

// Used for the two lamps of the top plate and again on the tutorial's clock page, so sizes are
// relative to c and nothing depends on the frame's layout. The socket goes down first, then the
// dark ring, the glass, its bars and the highlight.
void paint_warning_lamp(image& img, point c) {
  const field socket = circle_f(c.x, c.y, 16);
  plate(img, socket, colour{54, 70, 86}, c.y - 16, c.y + 16, 0.6, 3);
  img.ring(c.x, c.y, 12.6, 1.2, colour{8, 12, 16});
  // Red glass, unlit: the controller adds its flickering light here while the beam overloads.
  fill(img, circle_f(c.x, c.y, 12), [c](double x, double y, double) {
    // The gradient starts 3 px up and left of the centre, where the glass is brightest. At the
    // opposite rim the distance is about 12 + 4.2 = 16.2, which exceeds 15, so the clamp holds the
    // darkest red there.
    const double t = clamp01(mag(x - c.x + 3, y - c.y + 3) / 15);
    return merge_colour(colour{150, 26, 22}, colour{40, 6, 6}, t);
  });
  for (int i = -1; i <= 1; ++i)
    img.line(c.x - 9, c.y + 5 * i, c.x + 9, c.y + 5 * i, 0.8, c_black, 0.3);
  img.fill_circle(c.x - 4, c.y - 4.5, 3, c_white, 0.45);
  img.glow(c.x, c.y, 20, danger_red, 0.12);
}

// Bar, rail and caps are united before any painting, so bevel, rim and trim follow one outer
// outline with no lines where the parts overlap. Coordinates of -4 push the top edge out of the
// picture, which keeps the edge treatment off the screen's upper border.
void paint_top_plate(image& img) {
  const field bar = polygon_f({{170, -4}, {856, -4}, {856, 22}, {826, 52}, {200, 52}, {170, 22}});
  const field rail = rect_f(58, -4, 966, 12, 3);
  // The cap's notch at x = 22 leaves room for the meter: left of it the cap ends at y = 74, one
  // pixel above the meter's top at 75, while right of it the point reaches down to 88, still above
  // the board at 96.
  const field cap =
      polygon_f({{-4, -4}, {80, -4}, {80, 60}, {52, 88}, {22, 88}, {22, 74}, {-4, 74}});
  const field top = unite({bar, rail, left_and_right(cap)});
  plate(img, top, colour{26, 36, 48}, 0, 88, 0.5);
  stroke(img, top, 0.8, 1.2, steel_rim, 0.8);
  // The lit trim under the plate and the caps.
  const field below = [](double, double y) { return 10 - y; };
  // Fields are negative inside, so 10 - y selects what lies below y = 10. Used as a mask, it keeps
  // the cyan trim and its glow on the hanging edges and off the rail's upper part.
  stroke(img, top, 2.2, 1.6, colour{110, 240, 255}, 0.9, below);
  edge_glow(img, top, 9, beam_cyan, 0.35, side::outside, below);
  // These rivets sit on the bare stretches of rail between the caps and the central bar: 96 to 144
  // on the left, and 866 to 914 on the right.
  for (double x = 96; x < 160; x += 16) rivet(img, x, 5, 1.8);
  for (double x = 866; x < 930; x += 16) rivet(img, x, 5, 1.8);
  for (const double x : {190.0, 836.0}) rivet(img, x, 14, 2.2);
  // Slots for the pack, robot and level readings: an icon socket and a number window each.
  for (int i = 0; i < 3; ++i) {
    // The slot's width follows from the icon and number positions: 28 px left of the icon centre
    // to 30 px right of the number position. The first one spans 225 to 343 and the second starts
    // at 350, so moving either table by more than a few pixels makes neighbours touch.
    const double ix = top_icon_x[i];
    const double nx = top_number_x[i];
    const field slot = rect_f(ix - 28, 7, nx + 30, 44, 8);
    fill(img, slot, [&](double x, double y, double d) {
      const colour c = merge_colour(colour{2, 6, 10}, colour{12, 22, 32}, clamp01((y - 8) / 36));
      // A negative last argument makes the bevel read as sunk rather than raised; the pockets,
      // vents and sockets further down use the same sign.
      return bevel(slot, c, x, y, d, 3, -0.5);
    });
    stroke(img, slot, -0.5, 1, colour{70, 200, 230}, 0.55);
    edge_glow(img, slot, 5, beam_cyan, 0.18, side::inside);
    img.ring(ix, 25.5, 16.5, 1, colour{50, 80, 100}, 0.9);
    img.line(ix + 22, 12, ix + 22, 39, 1, colour{40, 64, 82});
  }
  // The maker's bolt in the gap between the readings.
  const point e{536, 25};
  std::vector<point> hex;
  for (int i = 0; i < 6; ++i) hex.push_back(at_angle(e, 15, 30 + 60 * i));
  img.glow(e.x, e.y, 22, colour{0, 110, 150}, 0.45);
  img.fill_polygon(hex, colour{6, 16, 26});
  // The fill takes the six corners as they are, but the neon line is an open path, so the first
  // corner is repeated to draw the closing side. Doing this before the fill would only add a
  // duplicate corner.
  hex.push_back(hex.front());
  neon(img, hex, beam_cyan, 1.6, 6, 0.5);
  neon(img,
       {{e.x + 2.5, e.y - 9}, {e.x - 3.5, e.y + 1}, {e.x + 3.5, e.y - 1}, {e.x - 2.5, e.y + 9}},
       amber, 1.8, 6, 0.6);
  for (const double x : {482.0, 590.0}) {
    const double s = x < e.x ? -1 : 1;
    for (int k = 0; k < 3; ++k) {
      // The chevrons run outwards from the bolt: with s = -1 the left group sits at 491, 482 and
      // 473, and with s = 1 the right group at 581, 590 and 599. Opacity rises from 0.35 to 0.75
      // with k, so the outermost is the brightest.
      const double cx = x + s * (k * 9 - 9);
      polyline(img, {{cx - s * 3, 19}, {cx + s * 3, 25}, {cx - s * 3, 31}}, 1.6, beam_cyan,
               0.35 + 0.2 * k);
    }
  }
  // Signal lights filling the plate's right wing.
  for (int k = 0; k < 5; ++k) {
    const double x = 752 + 13 * k;
    // The bars share a baseline at y = 38 and grow upwards: heights 6, 10, 14, 18 and 22. The
    // fifth stays dark and gets no glow, like a signal one step short of full.
    const double h = 6 + 4 * k;
    const bool lit = k < 4;
    img.fill_rect(x, 38 - h, 7, h, lit ? colour{70, 230, 255} : colour{20, 40, 52}, 0.95);
    if (lit) img.glow(x + 3.5, 38 - h / 2, 9, beam_cyan, 0.12);
  }
  paint_warning_lamp(img, lamp_left);
  paint_warning_lamp(img, lamp_right);
}

// Painted before the bottom bar and the top plate, which overlap its edges. The glows may spill
// into the board and the meters at this stage, because paint_hud_frame clears the openings at the
// end.
void paint_board_surround(image& img) {
  // The band between the meters and the board, and the meters' own thin tracks.
  const field band = cut(rect_f(22, 86, 1001, 680), rect_f(board_x0, board_y0, board_x1, board_y1));
  plate(img, band, colour{34, 46, 60}, 86, 680, 0.5, 2.5);
  const colour track{96, 196, 222};
  for (const bool right : {false, true}) {
    // Takes the left-side x and the width, and returns the left edge on the chosen side. The width
    // must be subtracted because reflection swaps a rectangle's ends: X(22, 1) on the right is
    // 1023 - 22 - 1 = 1000.
    auto X = [right](double x0, double w) { return right ? mirror2 - x0 - w : x0; };
    // The four strips frame the meter one pixel outside its opening: columns 1 and 22, rows 74 and
    // 637. Placed any further in, they would be removed with the opening.
    img.fill_rect(X(1, 1), 74, 1, 564, track, 0.9);
    img.fill_rect(X(22, 1), 74, 1, 564, track, 0.9);
    img.fill_rect(X(1, 22), 74, 22, 1, track, 0.9);
    img.fill_rect(X(1, 22), 637, 22, 1, track, 0.9);
    // Notches every tenth of the meter's height, longer at the half.
    for (int k = 1; k < 10; ++k) {
      // Measured upwards from the bottom, as the meter fills: k = 1 gives 637 - 56.2 = 580.8 and k
      // = 5 gives 356, the middle, which gets the longer and brighter notch.
      const double y = meter_y1 - (meter_y1 - meter_y0) * k / 10.0;
      const double len = k == 5 ? 6 : 3.5;
      img.fill_rect(X(23, len), y - 0.75, len, 1.5, k == 5 ? ice : colour{120, 150, 170}, 0.8);
    }
  }
  // The glowing line around the board, brighter at the corners.
  const field line = rect_f(board_x0 - 2.5, board_y0 - 2.5, board_x1 + 2.5, board_y1 + 2.5, 3);
  // The order builds up the light: wide halo, cyan line, then a thin pale core on top. The path
  // lies 2.5 px outside the board, so the 2.2 px stroke ends 1.4 px short of the opening and
  // survives the punch whole.
  edge_glow(img, line, 11, beam_cyan, 0.5);
  stroke(img, line, 0, 2.2, colour{120, 246, 255});
  stroke(img, line, 0, 0.9, ice);
  const double bx[2] = {board_x0 - 5.5, board_x1 + 5.5};
  const double by[2] = {board_y0 - 5.5, board_y1 + 5.5};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const double x = bx[i], y = by[j];
      // The signs point from each corner towards the board's middle, so one path draws all four
      // brackets: 52 px along the horizontal side, through the corner, then 52 px along the
      // vertical side.
      const double sx = i == 0 ? 1 : -1, sy = j == 0 ? 1 : -1;
      neon(img, {{x + sx * 52, y}, {x, y}, {x, y + sy * 52}}, beam_cyan, 2.6, 10, 0.55);
      img.fill_rect(x - 2.5, y - 2.5, 5, 5, c_white);
    }
  }
  // Centre marks above and below the board.
  const double mid = (board_x0 + board_x1) / 2;
  for (const double y : {board_y0 - 5.0, board_y1 + 5.0}) {
    // Above the board y is 91 and the tip lands at 94; below it y is 677 and the tip lands at 674.
    // Both tips stop 2 px short of the opening, so neither is clipped.
    const double s = y < board_y0 ? 1 : -1;  // pointing in at the board
    const field tri = polygon_f({{mid - 7, y - s * 3}, {mid + 7, y - s * 3}, {mid, y + s * 3}});
    fill(img, tri, ice);
    edge_glow(img, tri, 5, beam_cyan, 0.5, side::outside);
  }
}

// Builds the outline as one solid piece: the bar from y = 680 down, the clock's collar, which
// rises 2 px above it to 678, and two blocks at the sides that reach up to the meters' lower ends
// at 637.
void paint_bottom_bar(image& img) {
  const field solid = unite({rect_f(-10, 680, 1032, 800), circle_f(clock_c.x, clock_c.y, 49),
                             left_and_right(rect_f(-10, 637, 22, 700))});
  // Openings are cut out before plating so that the metal is bevelled along their rims as well.
  // The steel rim two lines down strokes the solid shape instead, which confines it to the outer
  // outline.
  const field bar = cut(solid, hud_clear_f());
  plate(img, bar, colour{24, 34, 46}, 660, 768, 0.55);
  stroke(img, solid, 0.8, 1.2, steel_rim, 0.9);
  const field above = [](double, double y) { return y - 700; };
  // The mask is negative where y is less than 700, so the bright accent follows just the upper
  // contour, including the part of the collar that rises there.
  stroke(img, solid, 2.4, 1.4, colour{90, 220, 245}, 0.7, above);
  // Mounts at both ends, where the rotate buttons sit when they are shown.
  for (const point m : {point{50, 718}, point{974, 718}}) {
    const field mount = circle_f(m.x, m.y, 40);
    fill(img, mount, [&](double x, double y, double d) {
      return bevel(mount, colour{10, 16, 22}, x, y, d, 3, -0.6);
    });
    for (int ring = 0; ring < 3; ++ring) {
      // The rings hold 6, 12 and 18 holes at radii 9, 18.5 and 28. Since the count grows with the
      // radius, the spacing stays nearly even, and the extra 15 degrees per ring keeps the holes
      // from lining up in spokes.
      for (int k = 0; k < 6 + ring * 6; ++k) {
        const point p = at_angle(m, 9 + ring * 9.5, k * 360.0 / (6 + ring * 6) + ring * 15);
        // A dark dot with a smaller, lighter one shifted down and right reads as a drilled hole
        // with light catching its far side. Swapping the two calls would cover the lighter dot.
        img.fill_circle(p.x, p.y, 1.8, c_black, 0.9);
        img.fill_circle(p.x + 0.4, p.y + 0.6, 1, colour{60, 80, 96}, 0.7);
      }
    }
    img.ring(m.x, m.y, 38.5, 1, colour{70, 150, 180}, 0.6);
  }
  // The clock socket: a machined ring with a dial of ticks on its collar.
  const field socket = ring_f(clock_c.x, clock_c.y, 41, 3);
  plate(img, socket, colour{70, 92, 112}, clock_c.y - 44, clock_c.y + 44, 0.7, 2.5, 0.02);
  // An offset of minus half the width places the whole stroke outside the hole: 0 to 1.4 px beyond
  // its edge. With a zero offset, half of the line would vanish when the opening is punched. The
  // score window uses the same arrangement with 0.8 and 1.6.
  stroke(img, circle_f(clock_c.x, clock_c.y, clock_hole), -0.7, 1.4, colour{130, 248, 255});
  // The glow starts at the ring's outer edge at 44 and is limited to the collar of radius 49, so
  // it doesn't wash over the bar around it.
  edge_glow(img, circle_f(clock_c.x, clock_c.y, 44), 7, beam_cyan, 0.35, side::outside,
            circle_f(clock_c.x, clock_c.y, 49));
  // Ticks run clockwise from the top in 15-degree steps. With 24 of them, every sixth is major,
  // which marks the four quarters.
  for (int k = 0; k < 24; ++k) {
    const double a = 90 - k * 15;
    const bool major = k % 6 == 0;
    const point p0 = at_angle(clock_c, 45.5, a);
    const point p1 = at_angle(clock_c, major ? 49 : 47.5, a);
    img.line(p0.x, p0.y, p1.x, p1.y, major ? 2 : 1.1, major ? ice : colour{110, 150, 176}, 0.9);
  }
  // The score window's bezel.
  const field score_hole = rect_f(score_x0, score_y0, score_x1, score_y1, 2);
  // The bezel is a 7 px border with the window already cut out, so both its outer and inner edges
  // get a bevel. The rivets below sit at 3.5 px, the middle of that border's side strips.
  const field bezel =
      cut(rect_f(score_x0 - 7, score_y0 - 7, score_x1 + 7, score_y1 + 7, 7), score_hole);
  plate(img, bezel, colour{52, 68, 84}, score_y0 - 7, score_y1 + 7, 0.6, 2.5, 0.02);
  stroke(img, score_hole, -0.8, 1.6, colour{120, 246, 255});
  edge_glow(img, score_hole, 7, beam_cyan, 0.4, side::outside);
  for (const double x : {score_x0 - 3.5, score_x1 + 3.5}) {
    rivet(img, x, score_y0 - 2, 1.5);
    rivet(img, x, score_y1 + 2, 1.5);
  }
  // The heartbeat channel: a green-lit slot with a scale of ticks above it.
  for (const auto& [x0, x1] : {std::pair{channel_left_x0, channel_left_x1},
                               std::pair{channel_right_x0, channel_right_x1}}) {
    const field slot = rect_f(x0, channel_y0, x1, channel_y1, 3);
    stroke(img, slot, -0.8, 1.3, colour{90, 230, 150});
    edge_glow(img, slot, 6, heart_green, 0.28, side::outside);
    // Ticks start 6 px in and stop at least 3 px before the end. The short right channel, 566 to
    // 621, gets four of them: 572, 584, 596 and 608.
    for (double x = x0 + 6; x < x1 - 3; x += 12) {
      // Recovers the tick's index from its position, with rounding to absorb any floating-point
      // residue. In the left channel x = 184 gives (184 - 130 - 6) / 12 = 4, a multiple of four,
      // so that tick is long; the first tick has index 0 and is long too.
      const bool major = int(std::lround((x - x0 - 6) / 12)) % 4 == 0;
      img.line(x, channel_y0 - 5, x, channel_y0 - (major ? 10 : 7), 1, colour{70, 170, 110},
               major ? 0.8 : 0.5);
    }
    for (const double y : {channel_y0 - 2.0, channel_y1 + 2.0}) {
      img.fill_rect(x0 - 6, y - 0.5, 3, 1, heart_green, 0.7);
      img.fill_rect(x1 + 3, y - 0.5, 3, 1, heart_green, 0.7);
    }
  }
  // Arrow marks on the baseline's ends, pointing the way the pulses run.
  for (const double x : {channel_left_x0 - 14.0, channel_right_x1 + 10.0}) {
    fill(img, polygon_f({{x, pulse_y - 4}, {x + 5, pulse_y}, {x, pulse_y + 4}}), heart_green, 0.8);
  }
}

// The order matters. The surround comes first, the two bars cover its upper and lower ends, and
// the punch runs last, so light that spilled into the openings from any of the three layers is
// removed. Anything painted after the punch would show over the board or the readings.
void paint_hud_frame(image& img, int) {
  paint_board_surround(img);
  paint_bottom_bar(img);
  paint_top_plate(img);
  punch(img, hud_clear_f());
}

// ---------------------------------------------------------------------------
// HUD and reward icons

// A tintable shape: light grey with a machined edge and a dark outline, so the HUD's tint
// and its black outline copies both read.
void light_part(image& img, const field& f, colour base = icon_white) {
  // The grey falls off by at most 12 percent from y = 6 to y = 46, a range chosen in absolute
  // pixels for a 48 px icon. In a taller picture the part below 46 would stay at the darkest
  // value.
  fill(img, f, [&](double x, double y, double d) {
    return bevel(f, shade(base, -0.12 * clamp01((y - 6) / 40)), x, y, d, 2.5, 0.3);
  });
  stroke(img, f, 0.4, 1, icon_shadow, 0.8);
}

void dark_part(image& img, const field& f, colour c = colour{44, 52, 62}) {
  fill(img, f, [&](double x, double y, double d) { return bevel(f, c, x, y, d, 2, -0.4); });
}

// Sizes are multiples of s around the given centre, so one drawing serves any scale. The ears are
// united with the head before painting, which gives the three boxes a single outline, and the
// sunken visor must precede the eyes that lie on it.
void robot_face(image& img, double cx, double cy, double s) {
  light_part(img, unite({box_f(cx, cy, 9 * s, 8 * s, 3 * s),
                         box_f(cx - 10 * s, cy, 1.8 * s, 3.5 * s, 0.8 * s),
                         box_f(cx + 10 * s, cy, 1.8 * s, 3.5 * s, 0.8 * s)}));
  dark_part(img, box_f(cx, cy - 1 * s, 6.5 * s, 3.6 * s, 1.8 * s));
  for (const double ex : {-3.2, 3.2}) img.fill_circle(cx + ex * s, cy - 1 * s, 1.7 * s, c_white);
  img.line(cx - 3 * s, cy + 4.6 * s, cx + 3 * s, cy + 4.6 * s, 1.2 * s, icon_shadow);
}

// Painted from back to front: left robot, antenna and right robot, then the crate. The faces reach
// down to about y = 23.6 and the crate starts at 22, so it hides their chins and they appear to
// look out from behind it.
void paint_icon_pack(image& img, int) {
  robot_face(img, 15, 16, 0.95);
  img.line(33, 9, 33, 3.5, 1.6, icon_white);
  img.fill_circle(33, 3.5, 2.2, icon_white);
  robot_face(img, 33, 16, 0.95);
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

void paint_icon_level(image& img, int) {
  const double heights[3] = {12, 21, 31};
  for (int i = 0; i < 3; ++i) {
    const double x = 10 + 14 * i;
    // Boxes are given by centre and half size, so a bar of height h standing on y = 43 is centred
    // at 43 - h / 2. The tops come out at 31, 22 and 12.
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
  // The band covers the crown's lower points, from y = 36 to 45, and hides the stroked edge at 38.
  // The gems come later because they sit on the band, centred on the same y = 40.5.
  const field band = box_f(24, 40.5, 20, 4.5, 1.5);
  fill(img, band, [&](double x, double y, double d) {
    return bevel(band, colour{240, 170, 40}, x, y, d, 2, 0.5);
  });
  stroke(img, band, 0.4, 1, colour{110, 60, 10});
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

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. An even index is a
// tip, and the default rotation of 90 puts the first tip straight up. The loop is left open, so a
// caller that strokes it must repeat the first point.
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
    // The direction of the facet's middle, halfway between its two rim points. The light comes
    // from 135 degrees: facet 1 has its middle at 144, so facing is 0.99 and it is almost pure
    // light, while facet 6 at 324 gives -0.99 and is almost pure dark.
    const double mid = 90 + 36 * i + 18;
    const double facing = std::cos(deg_to_rad(mid - 135));
    // Facing runs from -1 to 1, and half of it plus 0.5 maps it onto the 0 to 1 that the colour
    // blend takes. The two facets of one arm differ by 36 degrees, which is what makes the ridge
    // between them visible.
    img.fill_polygon({c, a, b}, merge_colour(dark, light, 0.5 + 0.5 * facing));
  }
  polyline(
      img,
      [&] {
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

// The gold darkens from left to right across the full width 2 * rx, so the shading keeps its look
// for any ellipse. rx must be above zero, since it is the divisor.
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
  // The stack is painted from the bottom coin up, with centres at 41, 35.5, 30 and 24.5. Each
  // higher coin hides most of the face beneath it and leaves its front edge showing; reversing the
  // loop would turn the pile inside out.
  for (int k = 0; k < 4; ++k) {
    const double cy = 41 - 5.5 * k;
    const field side_band =
        unite({rect_f(4, cy - 0.5, 32, cy + 4), ellipse_f(18, cy + 4, 14, 4.5)});
    fill(img, side_band, colour{190, 116, 20});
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
  // The bars are 8 px wide around 25 and 39, which leaves a 6 px gap centred on the plaque's
  // middle at x = 32.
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
  // The cart is one continuous stroke: handle, down the back, along the bottom, up the front and
  // back along the rim. It ends at x = 16 beside the sloping back, which passes y = 26 at x = 15,
  // so the basket looks closed.
  neon(img, {{8, 19}, {13, 19}, {19, 40}, {45, 40}, {50, 26}, {16, 26}}, beam_cyan, 2.6, 7, 0.5);
  for (const double t : {0.33, 0.66}) {
    const double x = 17.5 + 32 * t;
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
  // The left strap reflected about x = 24, that is, x becomes 48 - x. Edit both together; this one
  // is painted second and lies on top where they cross.
  const field right_strap = polygon_f({{42, 0}, {31, 0}, {18, 27}, {27, 31}});
  for (const field* strap : {&left_strap, &right_strap}) {
    fill(img, *strap, [&](double x, double y, double d) {
      // Diagonal stripes: 2.2 px of every 7 are light, slanted by the share of y. The added 100
      // keeps the argument positive, because fmod keeps the sign of its input and a negative
      // remainder would always count as a stripe.
      const bool stripe = std::fmod(x + y * 0.45 + 100, 7) < 2.2;
      return bevel(*strap, stripe ? colour{90, 240, 255} : colour{20, 70, 140}, x, y, d, 2, 0.4);
    });
    stroke(img, *strap, 0.3, 0.8, colour{8, 24, 50});
  }
  img.glow(24, 42, 22, gold, 0.3);
  const field medal = circle_f(24, 42, 17);
  fill(img, medal, [&](double x, double y, double d) {
    return bevel(medal,
                 merge_colour(colour{255, 226, 110}, colour{220, 140, 24}, clamp01((y - 25) / 34)),
                 x, y, d, 3.5, 0.55);
  });
  stroke(img, medal, 0.4, 1.2, colour{120, 66, 10});
  img.ring(24, 42, 12.5, 1.2, colour{180, 110, 16});
  faceted_star(img, {24, 42.5}, 10, 4.3, colour{255, 252, 220}, colour{210, 130, 20});
  // The clasp goes on last, at y = 24 to 28, to cover the joint between the crossed straps and the
  // medal's top edge at 25.
  img.fill_rect(19, 24, 10, 4, colour{200, 140, 30});
}

// ---------------------------------------------------------------------------
// Power-up icons

void paint_pwup_time(image& img, int) {
  // The dial sits up and left of the picture's centre at 32 to make room for the plus badge at
  // (49, 49), which overlaps its lower right rim and is therefore painted after it.
  const point c{29, 33};
  img.glow(c.x, c.y, 30, beam_cyan, 0.3);
  const field face = circle_f(c.x, c.y, 21);
  fill(img, face, [&](double x, double y, double) {
    return merge_colour(colour{16, 40, 54}, colour{4, 12, 18},
                        clamp01(mag(x - c.x + 6, y - c.y + 6) / 28));
  });
  edge_glow(img, ring_f(c.x, c.y, 21, 1.2), 5, beam_cyan, 0.6);
  img.ring(c.x, c.y, 21, 2.8, colour{130, 246, 255});
  for (int k = 0; k < 12; ++k) {
    const point p0 = at_angle(c, 17.5, 90 - 30 * k);
    const point p1 = at_angle(c, k % 3 == 0 ? 13.5 : 15.5, 90 - 30 * k);
    img.line(p0.x, p0.y, p1.x, p1.y, k % 3 == 0 ? 2 : 1.2, ice);
  }
  // The short hand points straight up and the long one to the right, so the dial reads a quarter
  // past twelve.
  neon(img, {c, at_angle(c, 9, 90)}, ice, 2.6, 4, 0.4);
  neon(img, {c, at_angle(c, 14, 0)}, ice, 2, 4, 0.4);
  img.fill_circle(c.x, c.y, 2.4, c_white);
  // The plus: time added.
  const point p{49, 49};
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
  // Seven shrinking circles form the jet, from 3 to 27 px away from the nozzle, with radii from
  // 5.2 down to about 1.6. The sine bends the direction by up to 6 degrees, which gives the flame
  // its curl.
  for (int k = 0; k <= 6; ++k) {
    const double t = k / 6.0;
    const point p = at_angle(nozzle, 3 + 24 * t, jet_deg + 6 * std::sin(t * 5));
    const double r = 5.2 * (1 - 0.7 * t);
    img.glow(p.x, p.y, r * 2.6, flame, 0.3);
    blobs.push_back(circle_f(p.x, p.y, r));
  }
  // The circles become one field before filling. Filled one by one at 0.9 opacity, they would show
  // darker lenses wherever they overlap.
  const field plume = unite(std::move(blobs));
  fill(
      img, plume,
      [&](double x, double y, double d) {
        // t is the distance from the nozzle in units of 28 px: white at the mouth, then pale blue.
        // Near the plume's edge, where d is close to zero, the flame colour takes over fully from
        // t = 0.71, about 20 px out.
        const double t = clamp01(mag(x - nozzle.x, y - nozzle.y) / 28);
        return merge_colour(merge_colour(c_white, colour{150, 220, 255}, t), flame,
                            clamp01(t * 1.4 - d / 5));
      },
      0.9);
  const field can = box_f(22, 39, 12, 20, 9);
  fill(img, can, [&](double x, double y, double d) {
    // A bell curve around x = 17 makes a vertical highlight left of the can's centre at 22. It is
    // 1 on that line and has fallen to 0.37 at 4.5 px to either side.
    const double sheen = std::exp(-std::pow((x - 17) / 4.5, 2));
    return bevel(can, shade(colour{34, 80, 150}, 0.55 * sheen), x, y, d, 3, 0.4);
  });
  stroke(img, can, 0.4, 1, colour{10, 24, 50});
  img.fill_rect(10, 33, 24, 6, colour{230, 240, 250});
  for (double x = 12; x < 33; x += 5) {
    fill(img, polygon_f({{x, 33}, {x + 2.5, 33}, {x + 0.5, 39}, {x - 2, 39}}),
         colour{255, 120, 30});
  }
  const field valve = unite({box_f(22, 17, 5, 3.5, 1), box_f(26, 13.5, 5, 1.6, 0.8)});
  fill(img, valve, [&](double x, double y, double d) {
    return bevel(valve, colour{150, 166, 180}, x, y, d, 1.5, 0.5);
  });
  // The meter it drains.
  const field track = rect_f(47, 22, 58, 60, 2);
  fill(img, track, colour{6, 12, 18}, 0.9);
  stroke(img, track, 0, 1, colour{110, 220, 240});
  // Only the lowest 10 px of the meter are filled. The faint red marks above show the level it has
  // fallen from, and the arrow over them points down, so the icon reads as a drop.
  fill(img, rect_f(49, 48, 56, 58, 1), [](double, double y, double) {
    return merge_colour(colour{255, 120, 30}, colour{255, 230, 40}, clamp01((y - 48) / 10));
  });
  for (double y = 26; y < 46; y += 4) img.fill_rect(49, y, 7, 1.2, colour{255, 70, 40}, 0.25);
  const field arrow = polygon_f({{47.5, 36}, {57.5, 36}, {52.5, 44}});
  fill(img, arrow, c_white);
  edge_glow(img, arrow, 4, beam_cyan, 0.6, side::outside);
}

// Everything scales with r and turns with turn, the direction the bot faces. Legs come before the
// body so that it hides their inner ends, which start at 0.8 r, inside the circle.
void tiny_bot(image& img, point c, double r, double turn) {
  for (int k = 0; k < 3; ++k) {
    for (const double s : {-1.0, 1.0}) {
      // Each side has three legs, at 60, 90 and 120 degrees from the facing direction. The outer
      // ends use 55, 90 and 125, which splays the front and rear pairs a little.
      const point a = at_angle(c, r * 0.8, turn + s * (60 + 30 * k));
      const point b = at_angle(c, r * 1.55, turn + s * (55 + 35 * k));
      // The lower limit keeps the legs visible on small bots: at r = 2.8 the formula gives 0.62,
      // so 0.8 is used, while at r = 7 it gives 1.54. The eyes have a similar limit of 0.7.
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
  // The sparkles take their positions from a hash of the loop index, with a different second
  // argument for x and y so that the two aren't equal. The range is 6 to 58, which keeps their 3
  // px glow within the 64 px picture.
  for (int i = 0; i < 14; ++i) {
    const double x = 6 + 52 * hash01(i, 1);
    const double y = 6 + 52 * hash01(i, 2);
    img.glow(x, y, 3, ice, 0.7);
  }
}

void paint_heartbeat_pulse(image& img, int) {
  img.glow(12, 12, 12, heart_green, 0.8);
  img.glow(12, 12, 6.5, colour{160, 255, 190}, 0.9);
  img.fill_circle(12, 12, 3.4, colour{210, 255, 220});
  img.fill_circle(12, 12, 1.6, c_white);
}

// ---------------------------------------------------------------------------
// Curtains: two heavy doors meeting at the view's centre.

void paint_curtain(image& img, bool left) {
  // Both doors come from this one routine, written in u, the distance from the seam. For the left
  // door the seam is the picture's right edge, x = 720, and for the right door x = 0. Use X or
  // urect for new parts, or they will sit on the wrong side of one door.
  constexpr double width = 720, height = 768;
  // u runs from the seam where the halves meet towards the outer edge.
  auto X = [left](double u) { return left ? width - u : u; };
  // On the left door X reverses the order, so u from 78 to 388 becomes x from 642 to 332. Sorting
  // the ends keeps the rectangle's corners in the order rect_f is given elsewhere.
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
      // The upper row gets crossed braces and the lower row gets vents; both share the pocket, the
      // inner plate and the surrounding rivets.
      if (r == 0) {
        const double cx = (X(c[0] + 16) + X(c[1] - 16)) / 2, cy = (y0 + y1) / 2;
        // The angle of the inner plate's diagonal, whose sides are 32 px shorter than the pocket's
        // because of the 16 px inset on both sides. For the first column that is atan2(270, 278),
        // about 44 degrees, so the strips run from corner to corner.
        const double deg = rad_to_deg(std::atan2(y1 - y0 - 32, c[1] - c[0] - 32));
        // Two strips at plus and minus the same angle form the cross, which therefore looks alike
        // on both doors. The intersection trims their ends 8 px inside the inner plate's edge.
        const field brace = intersect(unite({strip_f(cx, cy, deg, 13), strip_f(cx, cy, -deg, 13)}),
                                      urect(c[0] + 24, y0 + 24, c[1] - 24, y1 - 24, 3));
        plate(img, brace, colour{36, 47, 60}, y0, y1, 0.55, 3, 0.04);
        img.fill_circle(cx, cy, 16, colour{20, 27, 36});
        rivet(img, cx, cy, 6);
      } else {
        // Vents: long slots with a cool glow deep inside.
        for (int k = 0; k < 7; ++k) {
          // Seven slots, 12 px high and 32 px apart, start 52 px below the pocket's top. The last
          // one ends at 436 + 52 + 192 + 12 = 692, well above the plate's lower edge at 722.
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
      // The column starts at 62 because the top row's rivets are at 24 and the pitch is 38. The
      // corner rivets thus belong to the horizontal rows and aren't drawn twice.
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
    // Undoes X for the pixel, since this colouring works in picture coordinates. The stripes
    // depend on u + y, so they slope in opposite directions on the two doors.
    const double u = left ? width - x : x;
    // Yellow for the first half of each 40 px period along u + y, black for the second,
    // with a one-pixel soft edge measured across the stripe.
    const double t = std::fmod(u + y + 4000, 40) / 40;
    // t is a fraction of the 40 px period, so the nearest edge is scaled back to pixels. Dividing
    // by the square root of 2 turns a step along x or y into the distance across a 45-degree
    // stripe. For t = 0.375 that is 5 / 1.41 = 3.5 px, well inside the yellow.
    const double to_edge = std::min({t, std::fabs(t - 0.5), 1 - t}) * 40 / std::sqrt(2.0);
    const double yellow_cov = clamp01(0.5 + (t < 0.5 ? to_edge : -to_edge));
    colour c = merge_colour(colour{22, 22, 24}, colour{236, 176, 22}, yellow_cov);
    // Both coordinates are cut to blocks of 3 px, so neighbouring pixels share one value and the
    // paint looks grainy rather than noisy. The darkening is at most 18 percent.
    c = shade(c, -0.18 * hash01(int(x / 3), int(y / 3), 3));
    return bevel(hazard, c, x, y, d, 3, 0.4);
  });
  for (const double y : {hy0 + 0.5, hy1 - 0.5}) {
    img.fill_rect(0, y - 1.5, width, 3, colour{10, 12, 14});
  }
  // The heavy seam beam, with its rivets and indicator slits.
  const field beam_f = urect(0, -40, 46, height + 40);
  // Painted after the stripes and their dark borders, which run across the full width; the beam
  // covers their ends near the seam.
  plate(img, beam_f, colour{40, 54, 68}, 0, height, 0.6, 5, 0.04);
  img.fill_rect(std::min(X(46), X(48)), 0, 2, height, colour{8, 12, 16});
  for (double y = 24; y < height; y += 48) rivet(img, X(34), y, 2.6);
  for (double y = 72; y < height; y += 192) {
    // Candidates are at 72, 264, 456 and 648. The middle two lie 120 and 72 px from the centre,
    // and are skipped because the lock, 112 px in radius, occupies that stretch; the outer two
    // remain.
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
    // The fan opens away from the seam: around 180 degrees on the left door and around 0 on the
    // right, with seven rivets from -72 to 72 degrees. Rivets on the other side of the circle
    // would fall outside the picture.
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
  // The glow's source lies almost entirely beyond the seam, so its light spreads 30 px into the
  // door. This block comes last, which carries the bright line unbroken across the beam and the
  // lock.
  edge_glow(img, urect(-40, -40, 0.5, height + 40), 30, beam_cyan, 0.5, side::outside);
  fill(img, edge, colour{170, 252, 255});
  fill(img, urect(0, -40, 1.2, height + 40), c_white);
}

// ---------------------------------------------------------------------------
// The gear that turns over the curtains and the menu.

void paint_menu_gear(image& img, int) {
  constexpr double c = 100;
  constexpr int teeth = 14;
  constexpr double tip = 95, root = 80;
  const double period = 360.0 / teeth;
  // One tooth in its own frame, pointing along +x; every tooth is this one, turned.
  const field tooth = polygon_f({{root - 8, -11}, {tip - 2, -4.5}, {tip - 2, 4.5}, {root - 8, 11}});
  // Turns any point into the sector around +x, so one tooth or spoke stands for all of them. With
  // a period of 72, an angle of 80 becomes (80 + 36) mod 72 - 36 = 8, that is, 8 degrees past a
  // spoke. The period should divide 360 evenly, or the pattern breaks where the circle closes.
  auto folded = [](double x, double y, double per) {
    const double a = point_direction(c, c, x, y);
    double local = std::fmod(a + per / 2, per);
    // fmod keeps the sign of its input, so a negative angle needs one period added before the half
    // period is taken off again.
    if (local < 0) local += per;
    local -= per / 2;
    const double r = mag(x - c, y - c);
    return point{r * std::cos(deg_to_rad(local)), r * std::sin(deg_to_rad(local))};
  };
  const field teeth_f = [tooth, folded, period](double x, double y) {
    const point p = folded(x, y, period);
    return tooth(p.x, p.y) - 2;
  };
  const field spokes = [folded](double x, double y) {
    const point p = folded(x, y, 72);
    // After folding by 72 degrees a point is at most 36 degrees off the axis, so p.x is positive
    // except at the very centre, where the second branch gives a distance of -9. The five spokes
    // are 18 px wide.
    return p.x > 0 ? std::fabs(p.y) - 9 : mag(p.x, p.y) - 9;
  };
  // The ring from 35 to 65 minus the spokes leaves five windows, which the next line cuts out of
  // the disc together with the axle hole.
  const field windows = cut(ring_f(c, c, 50, 15), spokes);
  const field body = cut(cut(unite({circle_f(c, c, root), teeth_f}), windows), circle_f(c, c, 9));
  fill(img, body, [&](double x, double y, double d) {
    const double r = mag(x - c, y - c);
    // The shade depends on the radius alone, which gives fine concentric marks as if turned on a
    // lathe. The hash adds a small offset that changes every third of a pixel outwards.
    const double turned = 0.05 * std::sin(r * 1.7) + 0.03 * (hash01(int(r * 3), 5) - 0.5);
    return bevel(body, shade(colour{34, 45, 58}, turned + 0.1 - 0.2 * y / 200), x, y, d, 4, 0.5);
  });
  // The rim's groove, the hub and its bolts.
  img.ring(c, c, 70.5, 1.6, colour{10, 14, 20});
  img.ring(c, c, 72.5, 1, colour{80, 104, 124}, 0.7);
  img.ring(c, c, 34.5, 1.6, colour{10, 14, 20});
  const field hub = cut(circle_f(c, c, 27), circle_f(c, c, 9));
  plate(img, hub, colour{56, 72, 88}, c - 27, c + 27, 0.6, 3, 0.02);
  for (int k = 0; k < 5; ++k) {
    const point p = at_angle({c, c}, 19, 90 + 72 * k + 36);
    rivet(img, p.x, p.y, 2.8);
  }
  stroke(img, circle_f(c, c, 9), -0.6, 1.2, colour{100, 130, 150});
  stroke(img, body, 0.5, 1, colour{8, 12, 16}, 0.8);
  // A faint cyan rim light along the teeth.
  const field outer = [](double x, double y) { return 74 - mag(x - c, y - c); };
  // The mask is negative beyond radius 74, so the cyan light stays on the rim and the teeth and
  // leaves the window and axle edges dark.
  edge_glow(img, body, 5, beam_cyan, 0.3, side::inside, outer);
  stroke(img, body, 1.2, 1, colour{90, 220, 240}, 0.45, outer);
}

// ---------------------------------------------------------------------------
// Tutorial pages: small scenes built from the board's own pieces.

constexpr point page_c{120, 120};

// Called before each page's own painter. The panel is opaque in the middle of the call order's
// first step, so a page painted earlier would be covered.
void page_backdrop(image& img) {
  const field panel = box_f(120, 120, 117, 117, 16);
  fill(img, panel, [](double x, double y, double) {
    const double r = mag(x - 120, y - 120) / 165;
    return merge_colour(colour{13, 21, 30}, colour{5, 8, 12}, clamp01(r));
  });
  // The board's grid, with a cell centred on the page.
  const colour grid{24, 38, 52};
  // Lines fall at 24, 88, 152 and 216. The cell from 88 to 152 is centred on 120, the page's
  // middle, where several pages place their main piece.
  for (double g = 24; g < 240; g += 64) {
    img.fill_rect(g - 0.5, 6, 1, 228, grid);
    img.fill_rect(6, g - 0.5, 228, 1, grid);
  }
  for (double gx = 24; gx < 240; gx += 64) {
    for (double gy = 24; gy < 240; gy += 64) {
      img.fill_rect(gx - 4, gy - 1, 8, 2, colour{40, 66, 84});
      img.fill_rect(gx - 1, gy - 4, 2, 8, colour{40, 66, 84});
    }
  }
  stroke(img, panel, 0.8, 1.6, steel_rim);
  edge_glow(img, panel, 9, beam_cyan, 0.22, side::inside);
}

// Three passes over the same path, from wide and faint to thin and white; the narrow ones must
// come later to stay visible. One strength value scales the opacity of all three.
void beam(image& img, const std::vector<point>& pts, double strength = 1) {
  glow_polyline(img, pts, 11, beam_cyan, 0.5 * strength);
  polyline(img, pts, 3.6, colour{130, 246, 255}, strength);
  polyline(img, pts, 1.4, c_white, strength);
}

// An arrow along an arc, head at `a1`: how a piece turns.
void turn_arrow(image& img, point c, double r, double a0, double a1, colour col) {
  const field body = arc_f(c.x, c.y, r, 5, a0, a1);
  // The direction decides on which side of a1 the head lies. From -80 to 35 the tip is at 44 and
  // the base at 33; from 130 down to 55 the tip is at 46 and the base at 57. The 2-degree overlap
  // keeps the head joined to the arc.
  const double dir = a1 > a0 ? 1 : -1;
  const point tipp = at_angle(c, r, a1 + dir * 9);
  const point base_out = at_angle(c, r + 8, a1 - dir * 2);
  const point base_in = at_angle(c, r - 8, a1 - dir * 2);
  const field head = polygon_f({tipp, base_out, base_in});
  const field arrow = unite({body, head});
  edge_glow(img, arrow, 7, col, 0.5, side::outside);
  fill(img, arrow, merge_colour(col, c_white, 0.4));
  stroke(img, arrow, 0.6, 1, c_white, 0.8);
}

// A fingertip touching the screen.
void touch(image& img, point p) {
  img.glow(p.x, p.y, 22, c_white, 0.35);
  img.ring(p.x, p.y, 15, 1.6, c_white, 0.7);
  img.fill_circle(p.x, p.y, 9, colour{230, 248, 255}, 0.95);
  img.fill_circle(p.x - 2.5, p.y - 2.5, 3, c_white);
}

// Length and direction come from hashes of the seed and the index, so a page looks the same each
// time it is painted and a different seed gives a different burst. Each ray starts at 45 percent
// of its own length, which keeps the centre open.
void sparks(image& img, point c, int count, double r0, double r1, colour col, int seed) {
  for (int i = 0; i < count; ++i) {
    const double a = 360 * hash01(seed, i, 1);
    const double len = r0 + (r1 - r0) * hash01(seed, i, 2);
    const point p0 = at_angle(c, len * 0.45, a);
    const point p1 = at_angle(c, len, a);
    img.glow_line(p0.x, p0.y, p1.x, p1.y, 4, col, 0.6);
    img.line(p0.x, p0.y, p1.x, p1.y, 1.4, merge_colour(col, c_white, 0.5));
  }
}

void dotted_arc(image& img, point c, double r, double a0, double a1, colour col) {
  // About one dot per 12 degrees, with both ends included: 168 to 12 spans 156 degrees, so n is 13
  // and 14 dots are drawn. The arc must span at least 12 degrees, because n is also the divisor
  // below.
  const int n = int(std::fabs(a1 - a0) / 12);
  for (int i = 0; i <= n; ++i) {
    const point p = at_angle(c, r, a0 + (a1 - a0) * i / n);
    img.glow(p.x, p.y, 7, col, 0.5);
    img.fill_circle(p.x, p.y, 2.6, merge_colour(col, c_white, 0.5));
  }
}

void page_emitter_to_receiver(image& img) {
  stamp(img, "el_emitter", 0, 56, 120, 1.4);
  stamp(img, "el_receiver", 0, 182, 120, 1.4, 0, true);
  beam(img, {{93, 120}, {183, 120}});
  flare(img, 183, 120, 20, beam_cyan);
}

void page_turn_mirror(image& img) {
  stamp(img, "el_mirror", 4, 120, 120, 1.6);
  beam(img, {{8, 120}, {120, 120}, {120, 8}});
  flare(img, 120, 120, 12, beam_cyan);
  turn_arrow(img, page_c, 78, -80, 35, beam_cyan);
  // Three fading dots trail behind the arrow's start at -89, -98 and -107 degrees. They shrink
  // from 3.5 to 1.5 px, which suggests a finger already moving when it reaches the touch mark at
  // -80.
  for (int i = 1; i <= 3; ++i) {
    const point p = at_angle(page_c, 78, -80 - 9 * i);
    img.fill_circle(p.x, p.y, 4.5 - i, c_white, 0.6 - 0.15 * i);
  }
  touch(img, at_angle(page_c, 78, -80));
}

void page_clock_and_meter(image& img) {
  const point c{88, 122};
  img.glow(c.x, c.y, 62, danger_red, 0.25);
  const field socket = ring_f(c.x, c.y, 49, 4);
  plate(img, socket, colour{70, 92, 112}, c.y - 53, c.y + 53, 0.7, 2.5, 0.02);
  img.fill_circle(c.x, c.y, 45, colour{4, 10, 8});
  sector(img, c, 44, 90, 250, colour{40, 220, 80});
  img.glow(c.x, c.y, 40, colour{60, 255, 120}, 0.2);
  const point hand = at_angle(c, 44, 340);
  img.line(c.x, c.y, hand.x, hand.y, 2, colour{200, 255, 210});
  stroke(img, circle_f(c.x, c.y, 45), -0.5, 1.2, colour{130, 248, 255});
  for (int k = 0; k < 12; ++k) {
    const point p0 = at_angle(c, 55, 90 - 30 * k);
    const point p1 = at_angle(c, 59, 90 - 30 * k);
    img.line(p0.x, p0.y, p1.x, p1.y, 1.6, ice);
  }
  // The overload meter: yellow while low, red as it nears full.
  const double x0 = 176, x1 = 204, y0 = 48, y1 = 214;
  // The meter is 68 percent full: 214 - 166 * 0.68 is about 101. The colour below is scaled to the
  // whole height rather than to the filled part, so the top of the fill is orange-red and not yet
  // the full red.
  const double level = y1 - (y1 - y0) * 0.68;
  fill(img, rect_f(x0, level, x1, y1), [&](double, double y, double) {
    return merge_colour(colour{255, 230, 40}, colour{255, 40, 30}, clamp01((y1 - y) / (y1 - y0)));
  });
  img.glow((x0 + x1) / 2, level, 24, colour{255, 120, 40}, 0.5);
  stroke(img, rect_f(x0 - 2, y0 - 2, x1 + 2, y1 + 2), 0, 1.5, colour{96, 196, 222});
  for (int k = 1; k < 10; ++k) {
    const double y = y1 - (y1 - y0) * k / 10.0;
    img.fill_rect(x0 - 8, y - 0.75, 4, 1.5, colour{120, 150, 170});
  }
  // The lamp itself is drawn unlit, so the extra glow on the next line is what makes it appear on.
  paint_warning_lamp(img, {190, 27});
  img.glow(190, 27, 22, danger_red, 0.6);
}

void page_switch(image& img) {
  // The beam goes first and the switch is stamped over its end, so the light seems to enter the
  // piece instead of lying on it.
  beam(img, {{8, 120}, {120, 120}});
  stamp(img, "el_switch", 0, 120, 120, 1.5);
  stamp(img, "el_switch_symbol", 1, 120, 120, 1.5);
  img.glow(120, 120, 40, beam_cyan, 0.4);
  // The wear it takes: a ring filling while the beam stays on it.
  const field done = arc_f(120, 120, 58, 5, 90, 340);
  edge_glow(img, done, 7, amber, 0.5, side::outside);
  fill(img, done, colour{255, 214, 120});
  fill(img, arc_f(120, 120, 58, 2, 340, 450), colour{120, 90, 40}, 0.7);
  sparks(img, {120, 120}, 10, 24, 40, beam_cyan, 4);
  flare(img, 120, 120, 16, beam_cyan);
}

void page_exit_opens(image& img) {
  stamp(img, "el_receiver", 0, 186, 120, 1.25, 0, true);
  beam(img, {{8, 120}, {187, 120}});
  flare(img, 187, 120, 16, beam_cyan);
  // The wall in front of the exit, bursting apart.
  const point c{104, 120};
  img.glow(c.x, c.y, 58, colour{255, 120, 30}, 0.55);
  img.glow(c.x, c.y, 26, colour{255, 230, 160}, 0.7);
  for (int i = 0; i < 9; ++i) {
    // Nine shards are 40 degrees apart with up to 20 degrees of jitter, so they scatter unevenly
    // but never change places. The last hash argument differs for angle, distance, size and
    // corner, which keeps these values unrelated.
    const double a = 360 * i / 9.0 + 20 * hash01(i, 7);
    const double d = 30 + 26 * hash01(i, 8);
    const double s = 7 + 6 * hash01(i, 9);
    const point p = at_angle(c, d, a);
    std::vector<point> shard;
    for (int k = 0; k < 4; ++k)
      shard.push_back(at_angle(p, s * (0.6 + 0.5 * hash01(i, k, 10)), a + 40 + 90 * k));
    const field f = polygon_f(shard);
    fill(img, f, [&](double x, double y, double dd) {
      return bevel(f, colour{60, 24, 24}, x, y, dd, 2, 0.5);
    });
    stroke(img, f, 0.5, 1.2, colour{255, 140, 60});
    const point trail = at_angle(c, d - 14, a);
    img.glow_line(trail.x, trail.y, p.x, p.y, 4, colour{255, 170, 60}, 0.5);
  }
  sparks(img, c, 14, 20, 44, colour{255, 190, 80}, 5);
}

void page_teleport_pair(image& img) {
  beam(img, {{8, 76}, {70, 76}});
  // The second beam continues at another height, from the right-hand teleport, with nothing drawn
  // between the two. The stamps follow and cover the beams' inner ends.
  beam(img, {{170, 168}, {232, 168}});
  for (const point p : {point{70, 76}, point{170, 168}}) {
    img.glow(p.x, p.y, 56, colour{60, 255, 100}, 0.3);
    stamp(img, "el_teleport", 0, p.x, p.y, 1.3);
  }
  flare(img, 70, 76, 14, colour{60, 255, 100});
  flare(img, 170, 168, 14, colour{60, 255, 100});
}

void page_mine(image& img) {
  beam(img, {{8, 120}, {130, 120}});
  img.glow(130, 120, 80, danger_red, 0.45);
  stamp(img, "el_mine", 0, 130, 120, 1.5);
  sparks(img, {130, 120}, 18, 40, 76, colour{255, 60, 40}, 6);
  flare(img, 130, 120, 18, colour{255, 80, 60});
  // The meter filling fast.
  const double x0 = 210, x1 = 224, y0 = 40, y1 = 200;
  stroke(img, rect_f(x0 - 2, y0 - 2, x1 + 2, y1 + 2), 0, 1.4, colour{96, 196, 222});
  // Filled from y = 70 to 200 on a track of 160 px, about 81 percent, which is higher and redder
  // than on the clock page.
  fill(img, rect_f(x0, y0 + 30, x1, y1), [&](double, double y, double) {
    return merge_colour(colour{255, 200, 40}, colour{255, 30, 30}, clamp01((y1 - y) / (y1 - y0)));
  });
  img.glow((x0 + x1) / 2, y0 + 30, 18, danger_red, 0.7);
}

void page_door_and_lever(image& img) {
  stamp(img, "el_rdoor", 0, 120, 82, 1.3);
  beam(img, {{8, 82}, {232, 82}});
  stamp(img, "el_lever", 1, 120, 186, 1.3);
  // Five dots, from y = 128 to 164, link the door at 82 with the lever at 186 to show that one
  // works the other.
  for (int i = 0; i < 5; ++i) {
    const double y = 128 + 9 * i;
    img.glow(120, y, 5, amber, 0.6);
    img.fill_circle(120, y, 2.2, colour{255, 220, 150});
  }
  turn_arrow(img, {120, 186}, 46, 130, 55, amber);
}

void page_reflecting_wall(image& img) {
  for (const double x : {56.0, 120.0, 184.0}) stamp(img, "el_rtile_4", 0, x, 200);
  // The path is symmetric about x = 120, so the incoming and outgoing angles are equal, as in a
  // real reflection. The flare marks the bounce point.
  beam(img, {{20, 24}, {120, 167}, {220, 24}});
  flare(img, 120, 167, 20, beam_cyan);
}

void page_absorbing_wall(image& img) {
  for (const double y : {56.0, 120.0, 184.0}) stamp(img, "el_atile_4", 0, 196, y);
  beam(img, {{8, 120}, {140, 120}});
  // The last stretch dims and reddens as the wall drinks the light.
  for (int i = 0; i < 8; ++i) {
    const double x = 140 + 3 * i;
    // k falls from 1 to 0.125 over eight pieces of 3 px, ending at x = 164. Width, opacity and the
    // cyan share all follow it, so the beam thins out and turns red in one motion.
    const double k = 1 - i / 8.0;
    img.glow_line(x, 120, x + 3, 120, 10 * k + 2, merge_colour(beam_cyan, danger_red, 1 - k),
                  0.5 * k);
    img.line(x, 120, x + 3, 120, 3.4 * k + 0.5,
             merge_colour(colour{130, 246, 255}, colour{200, 60, 60}, 1 - k), k);
  }
  img.glow(164, 120, 16, colour{120, 10, 20}, 0.6);
  for (int k = 0; k < 3; ++k)
    img.ring(164, 120, 6 + 7 * k, 1, colour{255, 60, 60}, 0.45 - 0.12 * k);
}

void page_teleport_jump(image& img) {
  const colour orange{255, 140, 24};
  beam(img, {{8, 164}, {62, 164}});
  beam(img, {{178, 164}, {232, 164}});
  // The dots rise from the left teleport and come down at the right one. They stop at 12 degrees
  // to leave room for the arrowhead at 4 degrees, which points down into the target.
  dotted_arc(img, {120, 164}, 58, 168, 12, orange);
  const point head = at_angle({120, 164}, 58, 4);
  const field arrow =
      polygon_f({{head.x - 7, head.y - 9}, {head.x + 7, head.y - 9}, {head.x, head.y + 3}});
  fill(img, arrow, colour{255, 220, 160});
  edge_glow(img, arrow, 5, orange, 0.5, side::outside);
  for (const point p : {point{62, 164}, point{178, 164}})
    stamp(img, "el_teleport", 1, p.x, p.y, 1.25);
  flare(img, 62, 164, 14, orange);
}

using page_fn = void (*)(image&);
// The order is part of the interface: register_play_art names the pages from their position, so
// the first becomes tutorial_1. Inserting a page in the middle renumbers the ones after it.
constexpr std::array<page_fn, 11> pages{page_emitter_to_receiver,
                                        page_turn_mirror,
                                        page_clock_and_meter,
                                        page_switch,
                                        page_exit_opens,
                                        page_teleport_pair,
                                        page_mine,
                                        page_door_and_lever,
                                        page_reflecting_wall,
                                        page_absorbing_wall,
                                        page_teleport_jump};

}  // namespace

// Registers the board's pictures first, since the tutorial pages stamp pieces with el_ names that
// aren't added here. The painters are handed over as functions, and none of them uses its integer
// argument.
void register_play_art() {
  register_board_art();
  auto& reg = art_registry::get();
  auto add = [&reg](const std::string& name, int w, int h, double xo, double yo,
                    std::function<void(image&, int)> paint) {
    reg.add_picture({name, w, h, xo, yo, 1, std::move(paint)});
  };
  add("hud_frame", 1022, 768, 0, 0, paint_hud_frame);
  add("icon_pack", 48, 48, 24, 24, paint_icon_pack);
  add("icon_robot", 48, 48, 24, 24, paint_icon_robot);
  add("icon_level", 48, 48, 24, 24, paint_icon_level);
  // Both origins lie on the seam at half height: x = 720 is the right edge of the left door and x
  // = 0 the left edge of the right one. Drawn at the same position, the doors therefore meet
  // exactly.
  add("curtain_left", 720, 768, 720, 384, [](image& img, int) { paint_curtain(img, true); });
  add("curtain_right", 720, 768, 0, 384, [](image& img, int) { paint_curtain(img, false); });
  add("menu_gear", 200, 200, 100, 100, paint_menu_gear);
  add("heartbeat_pulse", 24, 24, 12, 12, paint_heartbeat_pulse);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The function pointer is copied into the lambda, so the stored painter doesn't depend on the
    // loop variable.
    const page_fn page = pages[i];
    add("tutorial_" + std::to_string(i + 1), 240, 240, 120, 120, [page](image& img, int) {
      page_backdrop(img);
      page(img);
    });
  }
  add("icon_highscore", 48, 48, 24, 24, paint_icon_highscore);
  add("icon_points", 48, 48, 24, 24, paint_icon_points);
  add("icon_coins", 48, 48, 24, 24, paint_icon_coins);
  add("icon_ok", 64, 64, 32, 32, paint_icon_ok);
  // Unlike the other icons here, this one has its origin at the top left corner, so it hangs down
  // from the position it is drawn at. The extra height holds the medal, whose lower edge is at 42
  // + 17 = 59.
  add("icon_achievements", 48, 61, 0, 0, paint_icon_achievements);
  add("icon_pause", 64, 64, 32, 32, paint_icon_pause);
  add("icon_shop", 64, 64, 32, 32, paint_icon_shop);
  add("pwup_time", 64, 64, 32, 32, paint_pwup_time);
  add("pwup_nitro", 64, 64, 32, 32, paint_pwup_nitro);
  add("pwup_nanobots", 64, 64, 32, 32, paint_pwup_nanobots);
  register_play_sounds();
}

}  // namespace vm::art
