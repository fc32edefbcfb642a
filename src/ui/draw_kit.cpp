// What each drawing operation leaves in the drawing state is part of its contract: callers
// draw the next text or shape relying on it.
#include "ui/draw_kit.h"

#include <array>
#include <cmath>

#include "art/ui_art.h"
#include "platform/numbers.h"

namespace vm::game {

// Draws text effects, frames, boxes and pie sectors from the basic operations of `gfx`. Glow text
// puts the ellipse down first and the outlined text over it. A frame finds its pictures by name,
// measures them, then fills the space between its corners. The box outline, its fill and the
// bright side of its glow take their corners from one hexagon, so they line up.
void text_sourronded(gfx& g, double x, double y, std::string_view text, colour col) {
  g.set_colour(c_black);
  for (const double d : {-2.0, -1.0, 1.0, 2.0}) g.text(x + d, y, text);
  for (const double d : {-2.0, -1.0, 1.0, 2.0}) g.text(x, y + d, text);
  g.set_colour(col);
  g.text(x, y, text);
  g.set_valign(valign::middle);
  g.set_halign(halign::center);
}

void dtag_ellipse(gfx& g, double x, double y, std::string_view text, colour col, double alpha) {
  // Measured in the current font, so the caller sets that first. A text 100 wide and 20 high at
  // (200, 50) gets an ellipse from (80, 30) to (320, 70).
  const double w = g.text_width(text);
  const double h = g.text_height(text);
  g.set_blend(blend_mode::additive);
  g.set_alpha(alpha);
  g.ellipse(x - w - 20, y - h, x + w + 20, y + h, false, col, c_black, alpha);
  g.set_blend(blend_mode::normal);
  g.set_alpha(1);
}

void draw_text_alpha_grad(gfx& g, double x, double y, std::string_view text, colour col,
                          double alpha) {
  // The glow must come first: it ends by restoring normal blending, and the black outline would
  // add nothing to the picture under additive blending.
  dtag_ellipse(g, x, y, text, col, alpha);
  text_sourronded(g, x, y, text, col);
}

namespace {

// The nine pieces, found by name once they are all registered.
struct frame_pieces {
  picture_id tl = no_picture, tr = no_picture, bl = no_picture, br = no_picture;
  picture_id top = no_picture, bottom = no_picture, left = no_picture, right = no_picture;
  picture_id bg = no_picture;
  bool complete() const {
    for (const picture_id p : {tl, tr, bl, br, top, bottom, left, right, bg})
      if (p == no_picture) return false;
    return true;
  }
};

const frame_pieces& pieces() {
  static frame_pieces p;
  // While even one piece is missing, every call looks all nine up again, so a call made before the
  // art is registered does not fix the gaps for good. Once complete, the set is kept.
  if (!p.complete()) {
    const auto& reg = art_registry::get();
    p.tl = reg.picture(art::frame_top_left);
    p.tr = reg.picture(art::frame_top_right);
    p.bl = reg.picture(art::frame_bottom_left);
    p.br = reg.picture(art::frame_bottom_right);
    p.top = reg.picture(art::frame_top);
    p.bottom = reg.picture(art::frame_bottom);
    p.left = reg.picture(art::frame_left);
    p.right = reg.picture(art::frame_right);
    p.bg = reg.picture(art::frame_background);
  }
  return p;
}

double width_of(picture_id id) {
  const picture_def* d = gfx::picture_info(id);
  // An unknown picture counts as 0 wide, so layout sums still work without it.
  return d ? d->width : 0;
}

double height_of(picture_id id) {
  const picture_def* d = gfx::picture_info(id);
  return d ? d->height : 0;
}

std::array<point, 6> hexagon(double x1, double y1, double x2, double y2) {
  // Corners in clockwise order on screen, which the strips and the fan depend on. For (0, 0) to
  // (200, 100) they are (27, 0), (200, 0), (200, 73), (173, 100), (0, 100) and (0, 27).
  return {point{x1 + box_cut, y1}, point{x2, y1}, point{x2, y2 - box_cut},
          point{x2 - box_cut, y2}, point{x1, y2}, point{x1, y1 + box_cut}};
}

}  // namespace

frame_metrics frame_piece_sizes() {
  const frame_pieces& p = pieces();
  frame_metrics m;
  m.tl_w = width_of(p.tl);
  m.tl_h = height_of(p.tl);
  m.tr_w = width_of(p.tr);
  m.bl_h = height_of(p.bl);
  m.br_w = width_of(p.br);
  m.br_h = height_of(p.br);
  m.top_h = height_of(p.top);
  m.bottom_h = height_of(p.bottom);
  m.right_w = width_of(p.right);
  return m;
}

void draw_frame(gfx& g, double x, double y, double w, double h) {
  const frame_pieces& p = pieces();
  const frame_metrics m = frame_piece_sizes();
  g.set_blend(blend_mode::normal);
  g.set_alpha(1);

  const double bg_w = w - 2 * m.br_w;
  const double bg_h = h - 2 * m.br_h;
  if (bg_w > 0 && bg_h > 0) g.sprite_stretched(p.bg, 0, x + m.tl_w, y + m.tl_h, bg_w, bg_h);

  // The edges are one pixel long: each is stretched over as many whole pixels as a copy at
  // every pixel would cover, which draws the same and costs one call instead of hundreds.
  const double across = std::ceil(w - m.tl_w - m.tr_w);
  // Rounding up avoids a gap before the far corner: 140.5 between the corners becomes 141, and the
  // spare half pixel runs under that corner.
  if (across > 0) {
    g.sprite_stretched(p.top, 0, x + m.tl_w, y, across, m.top_h);
    g.sprite_stretched(p.bottom, 0, x + m.tl_w, y + h - m.bottom_h, across, m.bottom_h);
  }
  const double down = std::ceil(h - m.tl_h - m.bl_h);
  if (down > 0) {
    g.sprite_stretched(p.left, 0, x, y + m.tl_h, width_of(p.left), down);
    g.sprite_stretched(p.right, 0, x + w - m.right_w, y + m.tl_h, m.right_w, down);
  }

  // The corners go last so that they cover whatever the rounded-up edges run over.
  g.sprite(p.tl, 0, x, y);
  g.sprite(p.tr, 0, x + w - m.tr_w, y);
  g.sprite(p.bl, 0, x, y + h - m.bl_h);
  g.sprite(p.br, 0, x + w - m.br_w, y + h - m.br_h);
}

void draw_box_primitive(gfx& g, double x1, double y1, double x2, double y2) {
  const auto hex = hexagon(x1, y1, x2, y2);
  g.primitive_begin(primitive_kind::line_strip);
  for (const point& p : hex) g.vertex(p.x, p.y);
  // A line strip does not close itself; returning to the first corner draws the sixth side.
  g.vertex(hex[0].x, hex[0].y);
  g.primitive_end();
}

void draw_selected_box(gfx& g, double x1, double y1, double x2, double y2, double w) {
  // Half the band width shifts the ends of the slanted cuts. With w 8, d is 4: the outer cut
  // starts at x1 + 23 on y1 - 8, the inner at x1 + 31 on y1 + 8. Each slant then lies about 8.5
  // from the outline, so the band stays nearly as wide there as on the straight sides.
  const double d = std::trunc(w / 2);
  const auto on = hexagon(x1, y1, x2, y2);
  const std::array<point, 6> outer{
      point{x1 + box_cut - d, y1 - w}, point{x2 + w, y1 - w}, point{x2 + w, y2 - box_cut + d},
      point{x2 - box_cut + d, y2 + w}, point{x1 - w, y2 + w}, point{x1 - w, y1 + box_cut - d}};
  const std::array<point, 6> inner{
      point{x1 + box_cut + d, y1 + w}, point{x2 - w, y1 + w}, point{x2 - w, y2 - box_cut - d},
      point{x2 - box_cut - d, y2 - w}, point{x1 + w, y2 - w}, point{x1 + w, y1 + box_cut + d}};
  g.set_blend(blend_mode::additive);
  for (const auto* offsets : {&outer, &inner}) {
    g.primitive_begin(primitive_kind::triangle_strip);
    // One pass more than there are corners: at i = 6, k wraps to 0 and the strip joins its own
    // start. The three hexagons must list their corners in the same order, since vertices are
    // paired by index.
    for (std::size_t i = 0; i <= on.size(); ++i) {
      const std::size_t k = i % on.size();
      g.vertex(on[k].x, on[k].y, c_cyan, 0.5);
      g.vertex((*offsets)[k].x, (*offsets)[k].y, c_cyan, 0);
    }
    g.primitive_end();
  }
  g.set_blend(blend_mode::normal);
}

void draw_box(gfx& g, double x1, double y1, double x2, double y2, bool selected) {
  g.set_colour(c_cyan);
  if (selected) {
    draw_selected_box(g, x1, y1, x2, y2, 8);
    g.set_colour(c_white);
  }
  draw_box_primitive(g, x1, y1, x2, y2);
}

void draw_box_filled(gfx& g, double x1, double y1, double x2, double y2) {
  // The hexagon is convex, so a fan from its first corner covers it exactly.
  g.primitive_begin(primitive_kind::triangle_fan);
  for (const point& p : hexagon(x1, y1, x2, y2)) g.vertex(p.x, p.y);
  g.primitive_end();
}

void draw_circle_part(gfx& g, double x, double y, double r, double sweep, double start,
                      double outline) {
  const bool arc = truthy(outline);
  // Whole circles leave before the remainder is taken, which would turn 360 into 0.
  if (sweep >= 360) {
    g.circle(x, y, r, arc);
    return;
  }
  // The size and direction of the sweep are split here: -450 gives n = 90 and s = -1, so the
  // angles run start, start - 1 and on down to start - 89.
  const double n = std::fabs(std::fmod(sweep, 360.0));
  const double s = sweep > 0 ? 1 : (sweep < 0 ? -1 : 0);
  g.primitive_begin(arc ? primitive_kind::line_strip : primitive_kind::triangle_fan);
  // A sector's fan needs the centre as its first vertex; an arc must not have it, or a line would
  // run out from the middle.
  if (!arc) g.vertex(x, y);
  g.vertex(x + lengthdir_x(r, start), y + lengthdir_y(r, start));
  for (int k = 0; k < n; ++k) {
    const double a = start + k * s;
    g.vertex(x + lengthdir_x(r, a), y + lengthdir_y(r, a));
  }
  g.primitive_end();
}

}  // namespace vm::game
