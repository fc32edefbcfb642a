// The shine copies the beam once, at the win: the beam no longer changes then.
#include "board/shine.h"

#include "board/geometry.h"
#include "board/ray.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::game {

std::vector<path> shine_paths(const std::vector<ray_point>& points, point origin) {
  std::vector<path> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Flags 0, 1, 1, 0, 1 give two paths, of three and two points; the test for the first point
    // guarantees a path for back() whatever its flag.
    if (i == 0 || points[i].flag == 0) out.emplace_back();
    out.back().add_point(points[i].x + origin.x, points[i].y + origin.y);
  }
  return out;
}

void shine::create() {
  const ray* r = w().first<ray>(true);
  if (r) {
    depth = r->depth;
    paths = shine_paths(r->ray_coords, board_origin(w()));
  }
  current = 0;
  // Without a ray, or with a ray that has no points, there is no paths[0] to start on.
  if (paths.empty()) {
    destroy();
    return;
  }
  path_start(paths[0], speed, path_end_action::stop, true);
}

void shine::path_end() {
  // Counts before the check: with two paths, the first end starts paths[1] and the second brings
  // current to 2 and destroys the shine.
  ++current;
  if (current >= paths.size()) {
    destroy();
    return;
  }
  path_start(paths[current], speed, path_end_action::stop, true);
}

void shine::draw(gfx& g) {
  const blend_mode was = g.state().blend;
  g.set_blend(blend_mode::additive);
  g.circle(x, y, 64, false, c_white, c_black, 0.5);
  g.circle(x, y, 16, false, c_white, c_black, 0.5);
  g.set_blend(was);
}

}  // namespace vm::game
