// The menu's pictures: neon strokes with glows for lit parts, flat greys for what is tinted.
#include "art/menu_art.h"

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

constexpr colour m_neon{0, 225, 255};
constexpr colour m_ice{200, 255, 255};
constexpr colour m_amber{255, 190, 60};
// The tinted pictures keep to these greys and white, so the colour comes from the tint and only
// the brightness differs from part to part.
constexpr colour light_grey{236, 240, 244};
constexpr colour mid_grey{150, 160, 172};
constexpr colour dark_grey{70, 80, 92};
// Painters place icons about half of this, 65, and register_menu_art makes the pictures this size;
// the two must agree or the icons sit off centre.
constexpr int button_size = 130;

using stroke_list = std::vector<std::vector<point>>;

// Strokes with a soft light under a bright core, offset by (ox, oy) and scaled by s.
void neon(image& img, const stroke_list& strokes, double ox, double oy, double s, colour glow_c,
          colour core, double width, double glow_strength = 0.85) {
  // All the glows go down before any core: in a single pass the glow of a later segment would wash
  // over cores already drawn where strokes meet or cross. Testing i + 1 against the size also lets
  // an empty or one-point stroke draw nothing, where size() - 1 would wrap round on an empty one.
  for (const auto& st : strokes)
    for (std::size_t i = 0; i + 1 < st.size(); ++i)
      img.glow_line(ox + s * st[i].x, oy + s * st[i].y, ox + s * st[i + 1].x, oy + s * st[i + 1].y,
                    width * 2.4, glow_c, glow_strength);
  for (const auto& st : strokes)
    for (std::size_t i = 0; i + 1 < st.size(); ++i)
      img.line(ox + s * st[i].x, oy + s * st[i].y, ox + s * st[i + 1].x, oy + s * st[i + 1].y,
               width, core);
}

// -- the logo ----------------------------------------------------------------------------

// Letters as strokes in a cell 100 high; `width` is the cell's width.
struct glyph {
  double width;
  stroke_list strokes;
};

// Knows just the nine capitals of VOLT and MENDER. Each stroke is an open run of points, so a
// closed shape such as O or D repeats its first point at the end.
glyph letter(char c) {
  switch (c) {
    case 'V':
      return {60, {{{0, 0}, {30, 100}, {60, 0}}}};
    case 'O':
      return {60, {{{14, 0}, {60, 0}, {60, 86}, {46, 100}, {0, 100}, {0, 14}, {14, 0}}}};
    case 'L':
      return {52, {{{0, 0}, {0, 100}, {52, 100}}}};
    case 'T':
      return {60, {{{0, 0}, {60, 0}}, {{30, 0}, {30, 100}}}};
    case 'M':
      return {70, {{{0, 100}, {0, 0}, {35, 50}, {70, 0}, {70, 100}}}};
    case 'E':
      return {52, {{{52, 0}, {0, 0}, {0, 100}, {52, 100}}, {{0, 50}, {38, 50}}}};
    case 'N':
      return {60, {{{0, 100}, {0, 0}, {60, 100}, {60, 0}}}};
    case 'D':
      return {60, {{{0, 0}, {42, 0}, {60, 18}, {60, 82}, {42, 100}, {0, 100}, {0, 0}}}};
    case 'R':
      return {60,
              {{{0, 100}, {0, 0}, {46, 0}, {60, 14}, {60, 36}, {46, 50}, {0, 50}},
               {{28, 50}, {60, 100}}}};
    default:
      // An unknown character, a space included, draws nothing but still takes 40 units of width.
      return {40, {}};
  }
}

// A word centred on cx with its top at y, letters `h` high and `gap` apart.
void neon_word(image& img, const std::string& word, double cx, double y, double h, double gap,
               colour glow_c, colour core, double width) {
  const double s = h / 100;
  double total = 0;
  for (const char c : word) total += letter(c).width * s + gap;
  // The loop adds a gap after each letter, the last too; taking one off keeps the word centred.
  // For VOLT the widths make 232 * 1.12 = 259.84, three gaps of 30 bring 349.84, and the first
  // letter starts at 240 - 174.92 = 65.08.
  total -= gap;
  double x = cx - total / 2;
  for (const char c : word) {
    const glyph gl = letter(c);
    neon(img, gl.strokes, x, y, s, glow_c, core, width);
    x += gl.width * s + gap;
  }
}

void paint_logo(image& img, int) {
  const double cx = img.design_width() / 2.0;
  img.glow(cx, 130, 230, colour{0, 60, 90}, 0.45);
  neon_word(img, "VOLT", cx, 22, 112, 30, m_neon, m_ice, 9);
  // A beam runs between the words and bounces off two small mirrors at its ends.
  img.glow_line(40, 158, 440, 158, 10, m_neon, 0.7);
  img.line(40, 158, 440, 158, 2.5, m_ice);
  for (const double mx : {32.0, 448.0}) {
    img.glow(mx, 158, 16, c_white, 0.9);
    img.line(mx - 8, 150, mx + 8, 166, 3, c_white);
  }
  neon_word(img, "MENDER", cx, 176, 66, 16, m_amber, colour{255, 244, 214}, 6.5);
}

void paint_tap(image& img, int) {
  const double w = img.design_width(), h = img.design_height(), cy = h / 2;
  img.glow(w / 2, cy, w / 2, colour{0, 40, 60}, 0.5);
  const stroke_list brackets{{{40, 12}, {18, cy}, {40, h - 12}},
                             {{w - 40, 12}, {w - 18, cy}, {w - 40, h - 12}}};
  neon(img, brackets, 0, 0, 1, m_neon, m_ice, 4);
  img.glow_line(60, h - 8, w - 60, h - 8, 6, m_neon, 0.5);
  img.line(80, h - 8, w - 80, h - 8, 1.5, m_neon, 0.8);
}

void paint_spark(image& img, int) {
  const double c = img.design_width() / 2.0;
  img.glow(c, c, c, m_neon, 1);
  img.glow(c, c, c * 0.45, c_white, 1);
  img.fill_circle(c, c, 2.5, c_white);
}

void paint_maker(image& img, int) {
  const double cx = img.design_width() / 2.0, cy = img.design_height() / 2.0, r = 40;
  std::vector<point> hex;
  for (int i = 0; i < 6; ++i) {
    const double a = deg_to_rad(30 + 60 * i);
    hex.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  img.glow(cx, cy, r * 1.5, colour{0, 110, 150}, 0.5);
  img.fill_polygon(hex, colour{6, 18, 30}, 1);
  // The fill took the six corners as they are; neon() draws open strokes, so the first corner is
  // repeated to close the outline.
  hex.push_back(hex.front());
  neon(img, stroke_list{hex}, 0, 0, 1, m_neon, m_ice, 3);
  const stroke_list bolt{
      {{cx - 9, cy - 24}, {cx + 4, cy - 2}, {cx - 4, cy + 2}, {cx + 9, cy + 24}}};
  neon(img, bolt, 0, 0, 1, m_amber, colour{255, 250, 220}, 4);
}

// -- the backdrop gear -------------------------------------------------------------------

// Machined metal from the kit's distance fields, unlike the flat tinted pictures of the menus
// (so its plate is the kit's, not the robots' outlined one below).
void paint_menu_gear(image& img, int) {
  // In these fields a negative value lies inside the shape. The metal is built up as one field,
  // body, so its shading, outline and rim light follow the same edge.
  constexpr double c = 100;
  constexpr int teeth = 14;
  constexpr double tip = 95, root = 80;
  const double period = 360.0 / teeth;
  // One tooth in its own frame, pointing along +x; every tooth is this one, turned.
  const field tooth = polygon_f({{root - 8, -11}, {tip - 2, -4.5}, {tip - 2, 4.5}, {root - 8, 11}});
  // Turns a point about the centre into the sector around +x, keeping its radius, so one shape
  // serves for all its copies. At 30 degrees with the teeth's period of 25.71: 30 + 12.86 = 42.86,
  // wrapped 17.14, less 12.86 leaves about 4.3. The result is relative to the gear's centre, not
  // to the picture.
  auto folded = [](double x, double y, double per) {
    const double a = point_direction(c, c, x, y);
    const double local = wrap(a + per / 2, per) - per / 2;
    const double r = mag(x - c, y - c);
    return point{r * std::cos(deg_to_rad(local)), r * std::sin(deg_to_rad(local))};
  };
  // Taking 2 off the distance grows the tooth by 2 and rounds its corners, which brings the tip
  // from 93 to 95. Its foot starts at 72, well inside the disc of 80, so no gap shows where they
  // join.
  const field teeth_f = [tooth, folded, period](double x, double y) {
    const point p = folded(x, y, period);
    return tooth(p.x, p.y) - 2;
  };
  // Five bars, 72 degrees apart and 18 wide. Folding keeps the angle within 36 degrees of the
  // axis, so p.x is positive except at the very centre, which the second branch covers.
  const field spokes = [folded](double x, double y) {
    const point p = folded(x, y, 72);
    return p.x > 0 ? std::fabs(p.y) - 9 : mag(p.x, p.y) - 9;
  };
  // The spokes are cut from the ring before the ring is cut from the gear, so only the openings
  // between them are removed and the spokes stay metal.
  const field windows = cut(ring_f(c, c, 50, 15), spokes);
  const field body = cut(cut(unite({circle_f(c, c, root), teeth_f}), windows), circle_f(c, c, 9));
  // Brightness and grain depend on the radius, which gives the circular marks of turned metal. The
  // slope adds 0.1 at y 0, nothing at 100 and takes 0.1 off at 200, so light seems to come from
  // above.
  fill(img, body, [&](double x, double y, double d) {
    const double r = mag(x - c, y - c);
    const double turned = 0.05 * std::sin(r * 1.7) + 0.03 * (hash01(int(r * 3), 5) - 0.5);
    return bevel(body, shade(colour{34, 45, 58}, turned + 0.1 - 0.2 * y / 200), x, y, d, 4, 0.5);
  });
  // The rim's groove, the hub and its bolts.
  img.ring(c, c, 70.5, 1.6, colour{10, 14, 20});
  img.ring(c, c, 72.5, 1, colour{80, 104, 124}, 0.7);
  img.ring(c, c, 34.5, 1.6, colour{10, 14, 20});
  const field hub = cut(circle_f(c, c, 27), circle_f(c, c, 9));
  art::plate(img, hub, colour{56, 72, 88}, c - 27, c + 27, 0.6, 3, 0.02);
  for (int k = 0; k < 5; ++k) {
    const point p = at_angle({c, c}, 19, 90 + 72 * k + 36);
    rivet(img, p.x, p.y, 2.8);
  }
  stroke(img, circle_f(c, c, 9), -0.6, 1.2, colour{100, 130, 150});
  stroke(img, body, 0.5, 1, colour{8, 12, 16}, 0.8);
  // A faint cyan rim light along the teeth.
  const field outer = [](double x, double y) { return 74 - mag(x - c, y - c); };
  // outer is negative beyond 74 from the centre, so as a limit it keeps both light strokes on the
  // teeth and off the windows and the hole.
  edge_glow(img, body, 5, beam_cyan, 0.3, side::inside, outer);
  stroke(img, body, 1.2, 1, colour{90, 220, 240}, 0.45, outer);
}

// -- icons over the round button ---------------------------------------------------------

void button_icon(image& img, const stroke_list& strokes, double width = 5.5) {
  // Icon strokes are drawn about (0, 0) with y downwards; this moves them to the button's centre
  // at (65, 65).
  neon(img, strokes, button_size / 2.0, button_size / 2.0, 1, m_neon, m_ice, width);
}

// Angles run anticlockwise from the right. Both ends are included, so from 0 to 360 the last point
// falls on the first and the circle closes. steps must not be 0, as it divides.
std::vector<point> arc(double cx, double cy, double r, double from, double to, int steps = 24) {
  std::vector<point> out;
  for (int i = 0; i <= steps; ++i) {
    const double a = deg_to_rad(from + (to - from) * i / steps);
    out.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return out;
}

// Running 300 degrees from 120 to 420 leaves a gap of 60 centred on the top, where the upright
// stroke passes.
void paint_exit(image& img, int) {
  button_icon(img, {arc(0, 2, 19, 120, 420), {{0, -22}, {0, 0}}});
}

std::vector<point> gear_outline(double r_out, double r_in, int teeth) {
  std::vector<point> out;
  const double step = 360.0 / teeth;
  const std::pair<double, double> profile[4] = {
      {0, r_in}, {step * 0.2, r_out}, {step * 0.5, r_out}, {step * 0.7, r_in}};
  // Going on to t == teeth repeats the first tooth, which carries the stroke back to its start.
  for (int t = 0; t <= teeth; ++t) {
    for (const auto& [da, r] : profile) {
      const double rad = deg_to_rad(t * step + da);
      out.push_back({r * std::cos(rad), -r * std::sin(rad)});
    }
  }
  return out;
}

void paint_settings(image& img, int) {
  button_icon(img, {gear_outline(24, 17, 8), arc(0, 0, 7, 0, 360)}, 4.5);
}

void paint_music(image& img, int) {
  button_icon(img,
              {{{-12, 14}, {-12, -18}, {16, -24}, {16, 8}},
               arc(-17, 14, 6, 0, 360, 16),
               arc(11, 8, 6, 0, 360, 16)},
              4.5);
}

void paint_sound(image& img, int) {
  button_icon(img,
              {{{-22, -8}, {-12, -8}, {2, -20}, {2, 20}, {-12, 8}, {-22, 8}, {-22, -8}},
               arc(4, 0, 12, -45, 45, 8),
               arc(4, 0, 21, -50, 50, 10)},
              4);
}

// Two arcs of 140 degrees leave gaps at left and right for the arrowheads. The middle point of
// each head is an arc's end: 20 degrees on radius 20 gives (18.8, -6.8), drawn as (19, -7). The
// second half is the first turned by 180 degrees.
void paint_rotate(image& img, int) {
  button_icon(img,
              {arc(0, 0, 20, 200, 340),
               {{14, -20}, {19, -7}, {6, -3}},
               arc(0, 0, 20, 20, 160),
               {{-14, 20}, {-19, 7}, {-6, 3}}},
              4.5);
}

void paint_signin(image& img, int) {
  button_icon(img, {arc(0, -9, 10, 0, 360, 20), arc(0, 26, 22, 30, 150, 14)}, 4.5);
}

void paint_invite(image& img, int) {
  button_icon(img,
              {arc(-6, -9, 9, 0, 360, 20),
               arc(-6, 24, 19, 35, 145, 12),
               {{14, -2}, {26, -2}},
               {{20, -8}, {20, 4}}},
              4);
}

// The dome ends at (-13, -4) and (13, -4), exactly where the flared body begins and ends, so the
// two strokes read as one bell.
void paint_reminder(image& img, int) {
  button_icon(img,
              {arc(0, -4, 13, 0, 180, 16),
               {{-13, -4}, {-15, 11}, {-20, 15}, {20, 15}, {15, 11}, {13, -4}},
               arc(0, 19, 5, 180, 360, 8),
               {{0, -17}, {0, -21}}},
              4);
}

// -- tinted pictures ---------------------------------------------------------------------

void paint_gear(image& img, int) {
  // gear_outline works about (0, 0), so the points are moved to the centre at 36; tips of 30 leave
  // a margin of 6.
  const double c = img.design_width() / 2.0;
  std::vector<point> g = gear_outline(30, 22, 10);
  for (point& p : g) p = {p.x + c, p.y + c};
  img.fill_polygon(g, light_grey);
  img.fill_circle(c, c, 10, dark_grey);
  img.fill_circle(c, c, 5, light_grey);
}

void paint_thumb(image& img, int) {
  img.fill_polygon({{17, 22}, {25, 5}, {30, 7}, {29, 20}, {42, 20}, {44, 24}, {40, 42}, {17, 42}},
                   light_grey);
  img.fill_rect(5, 21, 9, 22, light_grey);
  for (const double y : {27.0, 32.0, 37.0}) img.line(33, y, 42, y, 1, mid_grey);
}

void paint_pack_bar(image& img, int) {
  const double w = img.design_width(), h = img.design_height();
  img.fill_rect(0, 0, w, h, dark_grey, 0.6);
  // Half a unit in from the edge, a line of width 1 lies wholly inside the picture.
  img.line(0, 0.5, w, 0.5, 1, light_grey);
  img.line(0, h - 0.5, w, h - 0.5, 1, light_grey);
  img.line(0.5, 0, 0.5, h, 1, light_grey);
  img.line(w - 0.5, 0, w - 0.5, h, 1, light_grey);
  // At a width of 194 a cell is 23. Each bar leans 4 to the right at the top, and opacity climbs
  // from 0.35 to 0.91 across the eight.
  const double cell = (w - 10) / 8;
  for (int i = 0; i < 8; ++i) {
    const double x = 5 + i * cell;
    img.fill_polygon({{x + 6, 5}, {x + cell - 2, 5}, {x + cell - 6, h - 5}, {x + 2, h - 5}},
                     light_grey, 0.35 + 0.08 * i);
  }
}

// A robot part: a light plate with a dark rim.
void plate(image& img, const std::vector<point>& pts) {
  // The rim is drawn after the fill and centred on the edge, so the part grows by 2 all round. pts
  // must hold at least one point, since front() is read.
  std::vector<point> closed = pts;
  img.fill_polygon(pts, light_grey);
  closed.push_back(pts.front());
  for (std::size_t i = 0; i + 1 < closed.size(); ++i)
    img.line(closed[i].x, closed[i].y, closed[i + 1].x, closed[i + 1].y, 4, dark_grey);
}

// cut takes the corners off, giving eight points for four. It must stay within half the shorter
// side, or the edges cross: the tracks' 38 on a height of 80 leaves a straight side of 4.
std::vector<point> rect_pts(double x, double y, double w, double h, double cut = 0) {
  if (cut <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  return {{x + cut, y},         {x + w - cut, y}, {x + w, y + cut}, {x + w, y + h - cut},
          {x + w - cut, y + h}, {x + cut, y + h}, {x, y + h - cut}, {x, y + cut}};
}

std::vector<point> ellipse_pts(double cx, double cy, double rx, double ry) {
  std::vector<point> out;
  for (int i = 0; i < 40; ++i) {
    const double a = deg_to_rad(i * 9.0);
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

void eye(image& img, double x, double y, double r) {
  img.fill_circle(x, y, r, dark_grey);
  img.fill_circle(x, y, r * 0.55, c_white);
}

// Heads end at y 170 (the neck); the picture's origin is (110, 90).
void paint_head(image& img, int f) {
  // Antennas and ear bolts come before the head's plate, which covers their inner ends. default
  // takes frame 4, the last of the five registered.
  switch (f) {
    case 0:  // the box
      img.line(110, 40, 110, 14, 6, mid_grey);
      img.fill_circle(110, 12, 9, light_grey);
      plate(img, rect_pts(40, 40, 140, 120, 18));
      eye(img, 82, 90, 18);
      eye(img, 138, 90, 18);
      img.fill_rect(80, 126, 60, 10, dark_grey);
      break;
    case 1:  // the dome with a visor
      plate(img, ellipse_pts(110, 100, 72, 66));
      img.fill_rect(50, 80, 120, 30, dark_grey);
      img.fill_rect(62, 88, 96, 14, c_white, 0.9);
      img.fill_rect(88, 136, 44, 8, dark_grey);
      break;
    case 2:  // the hexagon with one eye
      plate(img, {{110, 24}, {176, 60}, {176, 130}, {110, 166}, {44, 130}, {44, 60}});
      eye(img, 110, 92, 30);
      img.line(80, 140, 140, 140, 6, dark_grey);
      break;
    case 3:  // the wide one with ear bolts and a grille
      plate(img, rect_pts(18, 88, 20, 40));
      plate(img, rect_pts(182, 88, 20, 40));
      plate(img, rect_pts(34, 50, 152, 112, 10));
      eye(img, 80, 92, 14);
      eye(img, 140, 92, 14);
      for (int i = 0; i < 6; ++i) img.line(78 + 13 * i, 122, 78 + 13 * i, 148, 5, dark_grey);
      break;
    default:  // the wedge with two antennas
      img.line(72, 50, 52, 12, 5, mid_grey);
      img.line(148, 50, 168, 12, 5, mid_grey);
      img.fill_circle(52, 12, 8, light_grey);
      img.fill_circle(168, 12, 8, light_grey);
      plate(img, {{50, 48}, {170, 48}, {150, 166}, {70, 166}});
      eye(img, 88, 92, 14);
      eye(img, 132, 92, 14);
      img.fill_polygon({{96, 128}, {124, 128}, {110, 144}}, dark_grey);
      break;
  }
}

// Where each body's shoulders start: the robot drawing lowers the head to meet them.
constexpr double body_top[7] = {20, 20, 75, 55, 45, 20, 15};

void paint_body(image& img, int f) {
  // f must be 0 to 6: this read comes before the switch, so default does not cover it. A new body
  // needs a height in the table, a case here and a higher frame count in register_menu_art.
  const double top = body_top[f];
  const double bottom = 205;
  // The arms mirror about x 130, each hand 30 further out than its shoulder and lower by down, or
  // higher when down is negative. They are drawn before the body so that its plate hides the
  // shoulder ends. In frame 0 the left one runs from (60, 50) to (30, 130).
  auto arms = [&](double y, double spread, double down) {
    img.line(130 - spread, y, 130 - spread - 30, y + down, 14, mid_grey);
    img.line(130 + spread, y, 130 + spread + 30, y + down, 14, mid_grey);
    img.fill_circle(130 - spread - 30, y + down, 12, light_grey);
    img.fill_circle(130 + spread + 30, y + down, 12, light_grey);
  };
  switch (f) {
    case 0:
      arms(top + 30, 70, 80);
      plate(img, rect_pts(60, top, 140, bottom - top, 14));
      img.fill_rect(95, top + 40, 70, 50, dark_grey);
      for (int i = 0; i < 3; ++i) img.fill_circle(108 + 22 * i, top + 65, 6, c_white);
      break;
    case 1:
      arms(top + 40, 66, 60);
      // Halving the sum and the difference makes the ellipse span exactly top to bottom: 20 and
      // 205 give a centre of 112.5 and a half height of 92.5.
      plate(img, ellipse_pts(130, (top + bottom) / 2, 76, (bottom - top) / 2));
      img.fill_circle(130, (top + bottom) / 2, 22, dark_grey);
      img.fill_circle(130, (top + bottom) / 2, 12, c_white);
      break;
    case 2:
      arms(top + 20, 90, 50);
      plate(img, rect_pts(30, top, 200, bottom - top, 20));
      for (int i = 0; i < 4; ++i) img.fill_rect(60 + 38 * i, top + 40, 24, 40, dark_grey);
      break;
    case 3:
      arms(top + 20, 74, 90);
      plate(img, {{50, top}, {210, top}, {176, bottom}, {84, bottom}});
      img.fill_polygon({{110, top + 40}, {150, top + 40}, {130, top + 90}}, dark_grey);
      break;
    case 4:
      arms(top + 30, 70, 70);
      plate(img, rect_pts(58, top, 144, bottom - top, 40));
      img.fill_circle(130, top + 75, 28, dark_grey);
      img.fill_circle(130, top + 75, 16, c_white);
      break;
    case 5:
      arms(top + 30, 46, -40);
      plate(img, rect_pts(84, top, 92, bottom - top, 10));
      for (int i = 0; i < 4; ++i) img.fill_rect(100, top + 30 + 34 * i, 60, 16, dark_grey);
      break;
    default:
      arms(top + 50, 80, 60);
      plate(img, ellipse_pts(130, top + 95, 96, 88));
      img.fill_rect(90, top + 70, 80, 16, dark_grey);
      img.fill_rect(90, top + 100, 80, 16, dark_grey);
      break;
  }
}

// Legs hang from y 0 (the hips); the picture's origin is (110, 40).
void paint_legs(image& img, int f) {
  switch (f) {
    case 0:  // two legs with feet
      for (const double x : {80.0, 140.0}) {
        img.line(x, 0, x, 120, 20, mid_grey);
        img.fill_circle(x, 60, 14, light_grey);
        plate(img, rect_pts(x - 30, 118, 60, 26, 8));
      }
      break;
    case 1:  // tracks
      plate(img, rect_pts(70, 0, 80, 50));
      plate(img, rect_pts(20, 60, 180, 80, 38));
      for (int i = 0; i < 4; ++i) {
        img.fill_circle(60 + 33 * i, 100, 16, dark_grey);
        img.fill_circle(60 + 33 * i, 100, 7, light_grey);
      }
      break;
    case 2:  // one wheel
      plate(img, rect_pts(92, 0, 36, 70));
      // Drawn after the post, the wheel covers its lower end; light over dark leaves a tyre 10
      // wide.
      img.fill_circle(110, 100, 50, dark_grey);
      img.fill_circle(110, 100, 40, light_grey);
      img.fill_circle(110, 100, 14, dark_grey);
      break;
    default:  // springs
      for (const double x : {80.0, 140.0}) {
        std::vector<point> zig;
        // Nine points swing 14 to either side and step down 13, from y 4 to 108, just above the
        // foot's top at 110.
        for (int i = 0; i <= 8; ++i) zig.push_back({x + (i % 2 == 0 ? -14 : 14), 4.0 + 13 * i});
        for (std::size_t i = 0; i + 1 < zig.size(); ++i)
          img.line(zig[i].x, zig[i].y, zig[i + 1].x, zig[i + 1].y, 7, light_grey);
        plate(img, ellipse_pts(x, 126, 30, 16));
      }
      break;
  }
}

// The contact buttons sit in the narrow strip between the credits' thanks line and the
// frame's bottom edge, so their ring is small.
constexpr double contact_ring = 23;

// The frame changes only the glyph; glow, disc and ring are common to all four. k is about 0.64,
// so a glyph's half width of 22 becomes 14 and stays inside the ring of 23. Line widths are not
// scaled.
void paint_contact(image& img, int f) {
  const double c = img.design_width() / 2.0;
  // The glyphs are drawn for a ring of 36 and scaled to the ring's own size.
  const double k = contact_ring / 36;
  img.glow(c, c, c, colour{0, 60, 90}, 0.6);
  img.fill_circle(c, c, contact_ring, colour{6, 16, 28}, 0.95);
  neon(img, stroke_list{arc(c, c, contact_ring, 0, 360, 40)}, 0, 0, 1, m_neon, m_ice, 3);
  stroke_list s;
  switch (f) {
    case 0:  // a social page: two people
      s = {arc(c - 10 * k, c - 10 * k, 8 * k, 0, 360, 16),
           arc(c - 10 * k, c + 18 * k, 15 * k, 30, 150, 10),
           arc(c + 12 * k, c - 6 * k, 7 * k, 0, 360, 16),
           arc(c + 12 * k, c + 18 * k, 12 * k, 30, 150, 10)};
      break;
    case 1:  // short messages: a speech bubble
      s = {{{c - 22 * k, c - 16 * k},
            {c + 22 * k, c - 16 * k},
            {c + 22 * k, c + 8 * k},
            {c - 2 * k, c + 8 * k},
            {c - 12 * k, c + 20 * k},
            {c - 12 * k, c + 8 * k},
            {c - 22 * k, c + 8 * k},
            {c - 22 * k, c - 16 * k}},
           {{c - 12 * k, c - 4 * k}, {c + 12 * k, c - 4 * k}}};
      break;
    case 2:  // the web site: a globe
      s = {arc(c, c, 22 * k, 0, 360, 32),
           {{c - 22 * k, c}, {c + 22 * k, c}},
           {{c, c - 22 * k}, {c, c + 22 * k}},
           arc(c, c, 11 * k, 90, 270, 12),
           arc(c, c, 11 * k, -90, 90, 12)};
      break;
    default:  // e-mail: an envelope
      s = {{{c - 22 * k, c - 14 * k},
            {c + 22 * k, c - 14 * k},
            {c + 22 * k, c + 14 * k},
            {c - 22 * k, c + 14 * k},
            {c - 22 * k, c - 14 * k}},
           {{c - 22 * k, c - 14 * k}, {c, c + 3 * k}, {c + 22 * k, c - 14 * k}}};
      break;
  }
  neon(img, s, 0, 0, 1, m_neon, m_ice, 2.6);
}

}  // namespace

// Frame counts must match the painters' switches: 5 heads, 7 bodies, 4 legs and 4 contacts.
// Painters that ignore their frame number are registered with 1.
void register_menu_art() {
  auto& reg = art_registry::get();
  auto add = [&reg](const char* name, int w, int h, double xo, double yo, int frames,
                    std::function<void(image&, int)> paint) {
    reg.add_picture({name, w, h, xo, yo, frames, std::move(paint)});
  };
  add(menu_logo, 480, 260, 240, 130, 1, paint_logo);
  add(menu_tap, 520, 90, 260, 45, 1, paint_tap);
  add(menu_spark, 14, 14, 7, 7, 1, paint_spark);
  add(menu_maker, 120, 120, 60, 60, 1, paint_maker);
  add(menu_gear, 200, 200, 100, 100, 1, paint_menu_gear);
  const double o = button_size / 2.0;
  add(icon_exit, button_size, button_size, o, o, 1, paint_exit);
  add(icon_settings, button_size, button_size, o, o, 1, paint_settings);
  add(icon_music, button_size, button_size, o, o, 1, paint_music);
  add(icon_sound, button_size, button_size, o, o, 1, paint_sound);
  add(icon_rotate, button_size, button_size, o, o, 1, paint_rotate);
  add(icon_signin, button_size, button_size, o, o, 1, paint_signin);
  add(icon_invite, button_size, button_size, o, o, 1, paint_invite);
  add(icon_reminder, button_size, button_size, o, o, 1, paint_reminder);
  add(icon_gear, 72, 72, 36, 36, 1, paint_gear);
  add(icon_thumb, 48, 48, 24, 24, 1, paint_thumb);
  add(pack_bar, 194, 34, 0, 0, 1, paint_pack_bar);
  add(robot_head, 220, 180, 110, 90, 5, paint_head);
  add(robot_body, 260, 220, 130, 100, 7, paint_body);
  add(robot_legs, 220, 160, 110, 40, 4, paint_legs);
  add(contact_icons, 64, 64, 32, 32, 4, paint_contact);
}

}  // namespace vm::art
