// A glide that starts at speed m covers m + (m - 1) + ... + 1 pixels, unless a bound stops it.
#include "ui/scroll.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

constexpr double wheel_step = 60;  // content pixels a wheel notch scrolls

double clamp_offset(double v, double max) {
  if (v < 0) v = 0;
  if (v >= max) v = max;
  return v;
}

// One frame of a glide along one axis; a bound reached stops it at once.
void glide(double& offset, double& speed, double dir, double max) {
  if (speed <= 0) return;
  if (dir == 0) {
    offset -= speed;
    if (offset <= 0) {
      offset = 0;
      speed = 0;
    }
  } else {
    offset += speed;
    if (offset >= max) {
      offset = max;
      speed = 0;
    }
  }
  if (speed > 0) speed -= 1;
}

}  // namespace

void scroll::create() {
  depth = depth_control;
  const view& v = w().current_view();
  width = v.w - x - v.x;
  height = v.h - y - v.y;
}

bool scroll::in_view(double px, double py) const {
  return px >= x && px <= x + width && py >= y && py <= y + height;
}

void scroll::step() {
  if (truthy(ctrl) && my_ctrl == no_entity) {
    auto* bar = w().create<scroll_ctrl>(x, y);
    bar->scroll = id();
    my_ctrl = bar->id();
  }
  if (auto* bar = w().get<scroll_ctrl>(my_ctrl)) {
    bar->x = x;
    bar->y = y;
    bar->depth = depth - 1;
  }

  const pointer_state& p = w().pointer();
  // The wheel over the viewport scrolls the axis that has room, turned away showing what lies
  // above (or to the left); the glide stops, as a touch stops it.
  if (p.wheel != 0 && in_view(p.x, p.y) && !truthy(scroll)) {
    if (max_y_scroll > 0) {
      y_offset = clamp_offset(y_offset - p.wheel * wheel_step, max_y_scroll);
      momentum2 = 0;
    } else if (max_x_scroll > 0) {
      x_offset = clamp_offset(x_offset - p.wheel * wheel_step, max_x_scroll);
      momentum = 0;
    }
  }
  if (truthy(scroll)) {
    if (p.held && in_view(p.x, p.y)) {
      const double dx = p.raw_x - prevx;
      const double dy = p.raw_y - prevy;
      double nx = x_offset - dx;
      double ny = y_offset - dy;
      if (truthy(usemomentum)) {
        momentum = std::fabs(round_even(dx / 2));
        momentum2 = std::fabs(round_even(dy / 2));
        scrolldir = dx > 0 ? 0 : 1;
        scrolldir2 = dy > 0 ? 0 : 1;
      }
      x_offset = clamp_offset(nx, max_x_scroll);
      y_offset = clamp_offset(ny, max_y_scroll);
      prevx = p.raw_x;
      prevy = p.raw_y;
    }
    if (p.released) {
      prevx = 0;
      prevy = 0;
      scroll = 0;
    }
    return;
  }
  // Controls beneath a dialog or popup take no new drag; a glide under way still runs.
  if (p.pressed && in_view(p.x, p.y) && !beneath_overlay(*this)) {
    scroll = 1;
    prevx = p.raw_x;
    prevy = p.raw_y;
  }
  if (truthy(usemomentum)) {
    glide(x_offset, momentum, scrolldir, max_x_scroll);
    glide(y_offset, momentum2, scrolldir2, max_y_scroll);
  }
}

void scroll::removed() {
  if (my_ctrl != no_entity) w().remove(my_ctrl);
}

// -- the bar -----------------------------------------------------------------------------------

void scroll_ctrl::step() {
  auto* view = w().get<class scroll>(scroll);
  if (!view) return;
  const double W = view->width;
  const double H = view->height;
  const pointer_state& p = w().pointer();
  const bool in_column = p.x >= x + W + 10 && p.x <= x + W + 80;
  const bool in_row = p.y >= y + H + 10 && p.y <= y + H + 80;
  if (p.held) {
    if (!truthy(pressed)) {
      x_orig = p.x;
      y_orig = p.y;
      x_off = view->x_offset;
      y_off = view->y_offset;
      pressed = 1;
    }
    // Moving along one bar never scrolls the other axis.
    if (in_column) x_orig = p.x;
    if (in_row) y_orig = p.y;
    const bool vertical_zone = in_column && p.y >= y && p.y <= y + H;
    const bool horizontal_zone = in_row && p.x >= x && p.x <= x + W;
    if (!((view->max_y_scroll != 0 && vertical_zone) ||
          (view->max_x_scroll != 0 && horizontal_zone)))
      pressed = 0;
  } else {
    pressed = 0;
  }
  if (truthy(pressed) && p.held) {
    // A track with no room left for the thumb would divide by zero: that axis stays put.
    if (H - height != 0)
      view->y_offset = clamp_offset(y_off - (y_orig - p.y) * view->max_y_scroll / (H - height),
                                    view->max_y_scroll);
    if (W - width != 0)
      view->x_offset = clamp_offset(x_off - (x_orig - p.x) * view->max_x_scroll / (W - width),
                                    view->max_x_scroll);
  }
}

void scroll_ctrl::draw(gfx& g) {
  const auto* view = w().get<class scroll>(scroll);
  if (!view) return;
  const double W = view->width;
  const double H = view->height;
  const double mx = view->max_x_scroll;
  const double my = view->max_y_scroll;
  width = mx != 0 ? W * W / (mx + W) : 0;
  height = my != 0 ? H * H / (my + H) : 0;
  g.set_colour(c_grey_cyan);
  if (width != 0) {
    const double ty = y + H + 20;
    g.line(x, ty, x + W, ty, 1);
    const double from = x + view->x_offset * (W - width) / mx;
    g.line(from, ty, from + width, ty, 5);
  }
  if (height != 0) {
    const double tx = x + W + 20;
    g.line(tx, y, tx, y + H, 1);
    const double from = y + view->y_offset * (H - height) / my;
    g.line(tx, from, tx, from + height, 5);
  }
}

}  // namespace vm::game
