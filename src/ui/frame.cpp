// The frame's title sits on the top edge: centred, its top half the edge's height down.
#include "ui/frame.h"

#include "platform/numbers.h"
#include "ui/draw_kit.h"

namespace vm::game {

// Draws titled panels and runs the buttons made from them. `draw_panel` is the shared drawing that
// derived kinds build on. A `frame_button` takes its width from its label once, at creation, then
// reads the pointer's state in each step.
void frame::create() { depth = depth_panel; }

void frame::draw(gfx& g) { draw_panel(g); }

void frame_button::create() {
  frame::create();
  depth = depth_control;
  title = label();
  title_col = c_cyan;
  gfx& g = w().g();
  // The width is only right if measured in the title's own font.
  g.set_font(title_fnt);
  width = g.text_width(title) + 40;
  g.set_font(font_role::menu);
  height = 130;
  title_vert_adj = 10;
  pressed = 0;
}

void frame_button::step() {
  const pointer_state& p = w().pointer();
  // Checked before `pressed` is renewed, so it sees the last step's value; the click counts even
  // if the pointer has left by now.
  if (truthy(pressed) && !p.held) clicked();
  const bool inside = p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  pressed = inside && p.held ? 1 : 0;
}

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
