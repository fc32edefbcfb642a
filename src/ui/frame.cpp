// The frame's title sits on the top edge: centred, its top half the edge's height down.
#include "ui/frame.h"

#include "platform/numbers.h"
#include "ui/draw_kit.h"

namespace vm::game {

void frame::create() { depth = depth_panel; }

void frame::draw(gfx& g) { draw_panel(g); }

void frame::draw_panel(gfx& g) const {
  draw_frame(g, x, y, width, height);
  if (title.empty()) return;
  g.set_font(title_fnt);
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  const double top_h = frame_piece_sizes().top_h;
  text_sourronded(g, x + idiv(width, 2), y + idiv(top_h, 2) + title_vert_adj, title, title_col);
}

frame* create_frame(world& w, double x, double y, double width, double height) {
  frame* f = w.create<frame>(x, y);
  f->width = width;
  f->height = height;
  return f;
}

}  // namespace vm::game
