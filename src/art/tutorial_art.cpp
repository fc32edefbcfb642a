// The tutorial pages: small scenes built from the board's own pieces.
#include "art/tutorial_art.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "art/board_art.h"
#include "art/hud_art.h"
#include "art/shapes.h"
#include "platform/art.h"

namespace vm::art {
namespace {

// Paints eleven 240 by 240 tutorial pictures and registers them by number. The helpers at the top
// draw parts that several pages share: the backdrop, beams, turn arrows, sparks and dotted arcs.
// The page functions place board pieces, beams and lights over the backdrop, and what a page
// paints later covers what it painted before, so the order of calls within a page matters. The
// pages keep no state between them; the table at the end fixes their order, and the registered
// painter runs the backdrop before the page.
constexpr point page_c{120, 120};

// Works from the back forward: panel, grid, crosses where the grid lines meet, then the rim and
// its inner glow, so the rim lies over the grid. The shading divides by 165 because a corner 117
// across and 117 down from the centre is about 165 away, which makes the darkest tone fall at the
// corners.
void page_backdrop(image& img) {
  const field panel = box_f(120, 120, 117, 117, 16);
  fill(img, panel, [](double x, double y, double) {
    const double r = mag(x - 120, y - 120) / 165;
    return merge_colour(colour{13, 21, 30}, colour{5, 8, 12}, clamp01(r));
  });
  // The board's grid, with a cell centred on the page.
  const colour grid{24, 38, 52};
  // Lines fall at 24, 88, 152 and 216, so the middle cell runs from 88 to 152 and is centred on
  // 120. Its neighbours are centred on 56 and 184, the places where the wall pages put their
  // tiles.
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

// Three passes from wide to narrow: glow, cyan body, white core. The narrow ones must come last or
// the wider ones would cover them.
void beam(image& img, const std::vector<point>& pts, double strength = 1) {
  glow_polyline(img, pts, 11, beam_cyan, 0.5 * strength);
  polyline(img, pts, 3.6, colour{130, 246, 255}, strength);
  polyline(img, pts, 1.4, c_white, strength);
}

// An arrow along an arc, head at `a1`: how a piece turns.
void turn_arrow(image& img, point c, double r, double a0, double a1, colour col) {
  const field body = arc_f(c.x, c.y, r, 5, a0, a1);
  // The sign of the sweep puts the tip ahead of the end angle whichever way the arrow turns. From
  // -80 to 35 the tip is at 44 and the base at 33; from 130 to 55 the tip is at 46 and the base at
  // 57.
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

// Angles and lengths come from the seed and the spark's index, so no generator state is needed,
// and another seed gives another burst. A spark starts at 45% of its length, which leaves the
// middle open: one of length 40 runs from 18 to 40.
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

// Spaces dots about 12 degrees apart with one on both ends: 168 to 12 spans 156 degrees, giving 13
// steps and 14 dots. The arc must span at least 12 degrees, since the step count is also the
// divisor.
void dotted_arc(image& img, point c, double r, double a0, double a1, colour col) {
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
  // Three dots trail behind the fingertip at -89, -98 and -107 degrees, shrinking and fading as
  // they go, to show the way it has moved.
  for (int i = 1; i <= 3; ++i) {
    const point p = at_angle(page_c, 78, -80 - 9 * i);
    img.fill_circle(p.x, p.y, 4.5 - i, c_white, 0.6 - 0.15 * i);
  }
  // Painted last so that the fingertip covers the tail of the arrow.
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
  // The meter stands at 68%: 214 - 166 * 0.68 puts the level near y = 101. The gradient is
  // measured over the full height, not the filled part, so the top of the fill is only 68% of the
  // way to red.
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
  paint_warning_lamp(img, {190, 27});
  img.glow(190, 27, 22, danger_red, 0.6);
}

void page_switch(image& img) {
  // The beam goes down before the switch, so the switch covers the end of it.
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
    // Nine shards sit 40 degrees apart, with up to 20 degrees of jitter to break the regularity
    // without letting them change places.
    const double a = 360 * i / 9.0 + 20 * hash01(i, 7);
    const double d = 30 + 26 * hash01(i, 8);
    const double s = 7 + 6 * hash01(i, 9);
    const point p = at_angle(c, d, a);
    std::vector<point> shard;
    // Corners are taken 90 degrees apart around the shard's centre, so whatever their random
    // distances the outline never crosses itself.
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
  // The beam stops at one teleport and goes on from the other in a lower row, with the gap left
  // empty. Both beams are painted first so that the teleports cover their inner ends.
  beam(img, {{8, 76}, {70, 76}});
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
  // Filled to y = 70, which is 130 of 160 or about 81%, so it reads fuller and redder than the
  // meter on the clock page.
  fill(img, rect_f(x0, y0 + 30, x1, y1), [&](double, double y, double) {
    return merge_colour(colour{255, 200, 40}, colour{255, 30, 30}, clamp01((y1 - y) / (y1 - y0)));
  });
  img.glow((x0 + x1) / 2, y0 + 30, 18, danger_red, 0.7);
}

void page_door_and_lever(image& img) {
  stamp(img, "el_rdoor", 0, 120, 82, 1.3);
  // Painted after the door, so the beam shows running across it from side to side.
  beam(img, {{8, 82}, {232, 82}});
  stamp(img, "el_lever", 1, 120, 186, 1.3);
  // Five dots from y = 128 to 164 link the lever below to the door above.
  for (int i = 0; i < 5; ++i) {
    const double y = 128 + 9 * i;
    img.glow(120, y, 5, amber, 0.6);
    img.fill_circle(120, y, 2.2, colour{255, 220, 150});
  }
  turn_arrow(img, {120, 186}, 46, 130, 55, amber);
}

void page_reflecting_wall(image& img) {
  for (const double x : {56.0, 120.0, 184.0}) stamp(img, "el_rtile_4", 0, x, 200);
  // The tiles are centred on y = 200 and a cell is 64 high, so the wall's face is at 168 and the
  // beam turns just above it. Both legs span 100 across and 143 up, which keeps the two angles
  // equal.
  beam(img, {{20, 24}, {120, 167}, {220, 24}});
  flare(img, 120, 167, 20, beam_cyan);
}

void page_absorbing_wall(image& img) {
  for (const double y : {56.0, 120.0, 184.0}) stamp(img, "el_atile_4", 0, 196, y);
  beam(img, {{8, 120}, {140, 120}});
  // The last stretch dims and reddens as the wall drinks the light.
  for (int i = 0; i < 8; ++i) {
    const double x = 140 + 3 * i;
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
  // The centre is midway between the teleports and the radius is half their distance, so the arc
  // joins their centres. It stops 12 degrees short at both ends, and the arrowhead takes up the
  // gap on the right.
  dotted_arc(img, {120, 164}, 58, 168, 12, orange);
  const point head = at_angle({120, 164}, 58, 4);
  const field arrow =
      polygon_f({{head.x - 7, head.y - 9}, {head.x + 7, head.y - 9}, {head.x, head.y + 3}});
  fill(img, arrow, colour{255, 220, 160});
  edge_glow(img, arrow, 5, orange, 0.5, side::outside);
  // Stamped after the beams and the arc to cover their ends.
  for (const point p : {point{62, 164}, point{178, 164}})
    stamp(img, "el_teleport", 1, p.x, p.y, 1.25);
  flare(img, 62, 164, 14, orange);
}

using page_fn = void (*)(image&);
// A page's place here gives its picture's number, so inserting one renumbers those after it. Keep
// the size equal to the number of entries: with too few, the rest would be null pointers that the
// painter calls.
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

void register_tutorial_art() {
  register_board_art();
  auto& reg = art_registry::get();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Copied into the painter by value, because a reference to this local would dangle if the
    // painter ran after the loop.
    const page_fn page = pages[i];
    reg.add_picture(
        {"tutorial_" + std::to_string(i + 1), 240, 240, 120, 120, 1, [page](image& img, int) {
           page_backdrop(img);
           page(img);
         }});
  }
}

}  // namespace vm::art
