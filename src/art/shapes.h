// The drawing kit every family of pictures shares: palette, noise, distance-field shapes and their
// paints.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace vm::art {

// ---------------------------------------------------------------------------
// Colours: one palette, so the board, the HUD and the menus read as one machine.

inline constexpr colour beam_cyan{40, 240, 255};
inline constexpr colour ice{200, 252, 255};
inline constexpr colour steel_rim{82, 110, 132};
inline constexpr colour amber{255, 176, 32};
inline constexpr colour danger_red{255, 40, 36};

// ---------------------------------------------------------------------------
// Numbers

inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// std::hypot guards against overflow that picture coordinates never reach, at many times the cost.
inline double mag(double x, double y) { return std::sqrt(x * x + y * y); }

// Towards white for k > 0, towards black for k < 0.
colour shade(colour c, double k);

// Repeatable noise in [0, 1), so every start-up paints and plays the same. The board's
// pieces draw from their own stream: the two streams are kept apart so that neither
// family's flicker and crackle shift when the other changes.
double hash01(int a, int b = 0, int c = 0);
double board_hash01(int a, int b = 0, int c = 0);

// Unit vector of a drawing angle: counter-clockwise from +x with y growing downward.
point along(double deg);

// The point `r` from `c` along a drawing angle.
point at_angle(point c, double r, double deg);

// 0..1..0 over an animation's frames, brightest at frame 0.
double pulse(int frame, int frames);

// ---------------------------------------------------------------------------
// Shapes as signed distance fields (negative inside): unions, cut-outs, outlines and bevels
// then all come from the same few lines, and joined shapes get one seamless outline.

using field = std::function<double(double x, double y)>;

field circle_f(double cx, double cy, double r);
field box_f(double cx, double cy, double hw, double hh, double round);

// The box [x0, x1) x [y0, y1): with round 0 its field is -0.5 at the first pixel centre
// inside, so fills and cut-outs land on exact pixel columns.
field rect_f(double x0, double y0, double x1, double y1, double round = 0);

field ring_f(double cx, double cy, double r, double half);

// An endless band of half-width `half` through (cx, cy) along a drawing angle.
field strip_f(double cx, double cy, double deg, double half);

field polygon_f(std::vector<point> pts);

// An ellipse; not an exact distance, but close enough for the small shapes it draws.
field ellipse_f(double cx, double cy, double rx, double ry);

// An arc of a ring from angle a0 counter-clockwise to a1 (degrees), with round ends.
field arc_f(double cx, double cy, double r, double width, double a0, double a1);

field unite(std::vector<field> parts);
field cut(field a, field b);
field intersect(field a, field b);

// The shape reflected about the vertical line x = axis2 / 2: passing twice the axis keeps
// whole-pixel shapes on whole pixels, so a left-hand part lands exactly on its right twin.
field mirrored(field f, double axis2);

// ---------------------------------------------------------------------------
// Painting fields

using paint_fn = std::function<colour(double x, double y, double d)>;

// Fills a field's inside with a one-pixel soft edge, the colour chosen per pixel. The
// distance handed to the painter is exact within eight pixels of the edge; deeper in it is
// only a bound below -8, which is all a bevel needs, and it spares large plates from
// asking the field about every pixel.
void fill(image& img, const field& f, const paint_fn& paint, double alpha = 1);
void fill(image& img, const field& f, colour c, double alpha = 1);

// A line along the field's edge, `inset` pixels inside it; only where `clip` is inside, if given.
void stroke(image& img, const field& f, double inset, double width, colour c, double alpha = 1,
            const field& clip = {});

enum class side { both, inside, outside };

// Light hugging a field's edge, fading over `r` pixels: the neon outline.
void edge_glow(image& img, const field& f, double r, colour c, double strength, side s = side::both,
               const field& clip = {});

// Dark metal lit from the top left: a bevel along the rim from the field's slope, so any
// shape gets the same machined look. A negative strength sinks the shape instead, for recesses.
colour bevel(const field& f, colour base, double x, double y, double d, double depth = 3.5,
             double strength = 0.45);

// A board piece's metal: bevelled, with a faint top-to-bottom fall-off over the 64 px cell
// that keeps large plates from looking flat.
void metal(image& img, const field& f, colour base, double strength = 0.45);

// A metal plate spanning y0..y1: lit from the top, with a faint brushed grain so hundreds of
// pixels of metal do not look like flat paint.
void plate(image& img, const field& f, colour base, double y0, double y1, double strength = 0.45,
           double depth = 3.5, double grain = 0.05);

// Makes the inside of a field fully transparent (with a soft edge): windows that other
// drawing shows through must stay clear whatever light was added around them.
void punch(image& img, const field& f);

// ---------------------------------------------------------------------------
// Strokes and small parts

void arc(image& img, double cx, double cy, double r, double width, double a0, double a1, colour c,
         double alpha = 1);
void glow_polyline(image& img, const std::vector<point>& pts, double r, colour c, double strength);
void polyline(image& img, const std::vector<point>& pts, double width, colour c, double alpha = 1);

// A neon tube: soft light, a coloured body and a white-hot core.
void neon(image& img, const std::vector<point>& pts, colour c, double width = 3, double glow = 9,
          double strength = 0.55);

// A filled sector from `from` degrees turning counter-clockwise through `sweep` degrees.
void sector(image& img, point c, double r, double from, double sweep, colour col);

void rivet(image& img, double x, double y, double r = 2.2);

// A short-lived hot point: where a beam strikes something.
void flare(image& img, double x, double y, double r, colour c);

// One frame of a registered picture, centred at (cx, cy), scaled, turned (degrees
// counter-clockwise) and optionally mirrored left to right, sampled bilinearly.
void stamp(image& img, const char* name, int frame, double cx, double cy, double scale = 1,
           double deg = 0, bool mirror = false);

}  // namespace vm::art
