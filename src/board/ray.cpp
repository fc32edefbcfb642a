// Every frame the beam is walked over the board as it stands; the ray keeps the path and its
// own meter, and hands what the walk met to the controller.
#include "board/ray.h"

#include <algorithm>
#include <vector>

#include "board/controller.h"
#include "board/element.h"
#include "board/geometry.h"
#include "platform/gfx.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {
meter_change meter_after_walk(double load_level, const beam_walk_result& walk, bool active) {
  meter_change m;
  double load = load_level;
  if (active) {
    for (const beam_event& e : walk.events) {
      if (e.kind == beam_event_kind::mine_hit) load += 2;
    }
    if (walk.overload) load += 1;
  }
  m.raised = load;
  if (load > 255) load = 255;
  if (!walk.overload && !walk.contact && load > 0 && active) load -= 1;
  m.after = load;
  return m;
}

void ray::create() {
  depth = 50;
  load_level = 0;
  ray_coords.clear();
}

void ray::step() {
  if (!controller_active(w()) && !controller_connected(w())) return;
  trace();
}

void ray::add_ray_point(double px, double py, int flag) {
  if (!add_beam_point(ray_coords, px, py, flag)) overload = true;
}

void ray::trace() {
  world& wd = w();
  board_controller* ctrl = wd.get<board_controller>(controller_id);
  if (!ctrl) {
    ctrl = controller(wd);
    controller_id = ctrl ? ctrl->id() : no_entity;
  }
  const bool active = ctrl && truthy(ctrl->active);
  const point origin = board_origin(wd);
  const double px = idiv(x - origin.x, 64) * 64 + 32;
  const double py = idiv(y - origin.y, 64) * 64 + 32;
  walk_beam(board_view(wd), px, py, angle, last_walk);
  ray_coords = last_walk.points;
  ready = last_walk.ready;
  overload = last_walk.overload;
  contact = last_walk.contact;
  angle = last_walk.angle;
  last_meter = meter_after_walk(load_level, last_walk, active);
  load_level = last_meter.after;
  // What the walk met belongs to the attempt: it applies the wear, the levers, the contact
  // and the sounds.
  if (ctrl) ctrl->beam_walked(*this, active);
}

bool ray::drain(double amount) {
  load_level -= amount;
  if (load_level >= 0) return false;
  load_level = 0;
  return true;
}

void ray::draw(gfx& g) {
  if (ray_coords.size() < 2) return;
  // A board of many emitters or teleports can walk far more segments than any level means to;
  // drawn whole, each of its 17 glow lines a segment would stall the frame.
  const std::size_t drawn = std::min(ray_coords.size(), most_drawn_beam_points);
  const point origin = board_origin(w());
  const colour c = contact ? c_white : overload ? c_red : c_cyan;
  const blend_mode was_blend = g.state().blend;
  const double was_alpha = g.state().alpha;
  g.set_blend(blend_mode::additive);
  auto glow = [&](const ray_point& p, double r, double a) {
    g.circle(p.x + origin.x + 1, p.y + origin.y + 1, r, false, c, c_black, a);
  };
  // Light adds up the same in any order, so every segment's 17 lines go to the device in one
  // batch and the teleport glows after them.
  std::vector<line_piece> beam_lines;
  beam_lines.reserve(17 * drawn);
  for (std::size_t i = 1; i < drawn; ++i) {
    const ray_point& a = ray_coords[i - 1];
    const ray_point& b = ray_coords[i];
    if (b.flag != 1) continue;
    for (int k = 1; k <= 17; ++k) {
      beam_lines.push_back({a.x + origin.x, a.y + origin.y, b.x + origin.x, b.y + origin.y, 2.0 * k,
                            c, c, k <= 4 ? 0.16 : 0.02});
    }
  }
  g.lines(beam_lines);
  for (std::size_t i = 1; i < drawn; ++i) {
    if (ray_coords[i].flag == 1) continue;
    for (const ray_point* p : {&ray_coords[i], &ray_coords[i - 1]}) {
      glow(*p, 36, 0.2);
      glow(*p, 12, 0.5);
    }
  }
  glow(ray_coords[drawn - 1], 36, 0.5);
  glow(ray_coords[drawn - 1], 8, 0.5);
  g.set_blend(was_blend);
  g.set_alpha(was_alpha);
}

}  // namespace vm::game
