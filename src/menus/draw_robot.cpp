// Robots are numbered by picture; each part wraps through its own frames, so numbers beyond the
// frame counts still give a robot, and neighbouring numbers differ in every part.
#include "menus/draw_robot.h"

#include "art/menu_art.h"
#include "ui/draw_kit.h"

namespace vm::game {

double robot_head_offset(int body) {
  switch (body) {
    case 2:
      return 22;
    case 3:
      return 14;
    case 4:
      return 10;
    case 6:
      return -2;
    case 7:
      return 18;
    default:
      return 0;
  }
}

int robot_part_value(int n, int frames) {
  if (frames <= 0 || n <= frames) return n;
  return (n - 1) % frames + 1;  // what taking `frames` away until it fits leaves
}

void draw_robot(gfx& g, double x, double y, int n) {
  const auto& reg = art_registry::get();
  const picture_id head = reg.picture(art::robot_head);
  const picture_id body = reg.picture(art::robot_body);
  const picture_id legs = reg.picture(art::robot_legs);
  auto frames = [](picture_id p) {
    const picture_def* d = gfx::picture_info(p);
    return d ? d->frames : 1;
  };
  const int h = robot_part_value(n, frames(head));
  const int b = robot_part_value(n, frames(body));
  const int l = robot_part_value(n, frames(legs));
  const double offset = robot_head_offset(b);
  g.sprite(head, h, x, y + offset, 0.4, 0.4, 0, c_grey_cyan, 1);
  g.sprite(body, b, x, y + 65, 0.4, 0.4, 0, c_grey_cyan, 1);
  g.sprite(legs, l, x, y + 118, 0.4, 0.4, 0, c_grey_cyan, 1);
}

}  // namespace vm::game
