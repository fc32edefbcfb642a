// The tint is kept as it was at the win, so the board does not flush cyan under the result.
#include "board/live_bg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/controller.h"
#include "content/globals.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

void live_bg::create() {
  beat_speed = 100;
  color = colour{0, 255, 255};
  gb = 255;
  r = 0;
  // Where the cells stand, so the canvas takes their place in the drawing order.
  depth = 1001;
  world& wd = w();
  const int columns = int(idiv(wd.current().width, 130));
  const int rows = int(idiv(wd.current().height, 130));
  const double left = wd.current_view().x;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      backg_cell* c = wd.create<backg_cell>(left + 160 * i, 190 * j + (i % 2 == 0 ? 95 : 0));
      c->bg = id();
    }
  }
}

void live_bg::step() {
  const board_controller* c = controller(w());
  if (c && !truthy(c->connected)) gb = std::min(255.0, c->time * 255 / 120);
  r = 255 - gb;
  const auto channel = [](double v) {
    return std::uint8_t(std::clamp(std::nearbyint(v), 0.0, 255.0));
  };
  color = colour{channel(r), channel(gb), channel(gb)};
  beat_speed = gb + 16;
}

int backg_cell::picture_frame(double level_selected_rel) {
  // Level numbers below 1 (the boot leaves -1) wrap on backwards through the three pictures.
  return int(wrap(level_selected_rel - 1, 3));
}

void backg_cell::create() {
  random_stream& rng = w().deco_random();
  size_w = 1 + rng.irandom(10) / 100.0;
  size_h = 1 + rng.irandom(10) / 100.0;
  if (rng.irandom(4) < 2) {
    g_w = 1;
    g_h = 0;
  } else {
    g_h = 1;
    g_w = 0;
  }
  sprite = art_registry::get().picture("backg_cell");
  frame_speed = 0;
  depth = 1001;
}

void backg_cell::step() {
  const live_bg* b = w().get<live_bg>(bg);
  const double beat = b ? b->beat_speed : 100;
  size_w += g_w / beat;
  if (size_w > 1.12) g_w = -1;
  if (g_w == -1 && size_w <= 1) {
    size_w = 1;
    g_w = 0;
    g_h = 1;
  }
  size_h += g_h / beat;
  if (size_h > 1.12) g_h = -1;
  if (g_h == -1 && size_h <= 1) {
    size_h = 1;
    g_h = 0;
    g_w = 1;
  }
}

void backg_cell::paint(gfx& g, int frame, colour tint) const {
  paint(g, sprite, x, y, size_w, size_h, frame, tint);
}

void backg_cell::paint(gfx& g, picture_id sprite, double x, double y, double size_w, double size_h,
                       int frame, colour tint) {
  g.sprite(sprite, frame, x, y, size_w, size_h, 0, tint, 1);
}

void live_bg::draw(gfx& g) {
  world& wd = w();
  const view& v = wd.current_view();
  std::vector<const backg_cell*> cells;
  for (const backg_cell* c : wd.each<backg_cell>())
    if (c->bg == id() && c->visible) cells.push_back(c);
  const board_controller* hud = controller(wd);
  const painting now{color,        backg_cell::picture_frame(glob(wd).level_selected_rel),
                     v.x,          v.y,
                     v.w,          v.h,
                     cells.size(), wd.frame_count() / breath_frames};
  const int cw = std::max(1, int(std::ceil(v.w))), ch = std::max(1, int(std::ceil(v.h)));
  if (g.canvas_exists(canvas_) && (painted_.view_w != v.w || painted_.view_h != v.h)) {
    g.canvas_free(canvas_);
    canvas_ = no_canvas;
  }
  if (!g.canvas_exists(canvas_)) {
    canvas_ = g.canvas_create(cw, ch);
    painted_ = painting{};
    hud_look_ = 0;
  }
  if (!g.canvas_exists(canvas_)) {
    // No canvas on this device: the cells go straight on the screen.
    for (const backg_cell* c : cells) c->paint(g, now.frame, color);
    return;
  }
  if (now != painted_) {
    looks_.clear();
    for (const backg_cell* c : cells)
      looks_.push_back({c->sprite, c->x, c->y, c->size_w, c->size_h});
    painted_ = now;
    stale_ = true;
  }
  if (const std::uint64_t look = hud ? hud->still_hud_look() : 0; look != hud_look_) {
    hud_look_ = look;
    stale_ = true;
  }
  if (stale_ && !g.frame_unseen()) {
    const draw_state was = g.state();
    g.canvas_target(canvas_);
    // Opaque black, as the screen below is, so the canvas holds what the screen would.
    g.canvas_clear(c_black, 1);
    g.set_blend(blend_mode::normal);
    g.set_offset(-painted_.view_x, -painted_.view_y);
    for (const cell_look& l : looks_)
      backg_cell::paint(g, l.sprite, l.x, l.y, l.size_w, l.size_h, painted_.frame, painted_.tint);
    if (hud) hud->paint_still_hud(g);
    g.canvas_reset();
    g.state() = was;
    stale_ = false;
  }
  // The canvas is opaque throughout, so it replaces the cleared screen without blending.
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::replace);
  g.canvas_draw(canvas_, v.x, v.y);
  g.set_blend(was);
  hud_frame_ = wd.frame_count();
}

bool live_bg::holds_still_hud() const { return hud_frame_ == w().frame_count(); }

void live_bg::removed() {
  gfx& g = w().g();
  if (g.canvas_exists(canvas_)) g.canvas_free(canvas_);
  canvas_ = no_canvas;
}

}  // namespace vm::game
