// Entity defaults: drawing its own picture, its extent, following a path.
#include "platform/entity.h"

#include <cmath>

#include "platform/gfx.h"
#include "platform/world.h"

namespace vm {

// Gives an entity its default drawing, its box and its motion along a path. path_start places it,
// then each advance_path adds to path_position, a fraction from 0 to 1, and works out x and y
// afresh from the path plus an offset, so other changes to x and y are lost while a path runs. The
// path is held by pointer and must outlive its use.
void entity::draw(gfx& g) { draw_self(g); }

void entity::draw_self(gfx& g) const {
  if (sprite == no_picture) return;
  g.sprite(sprite, frame, x, y, xscale, yscale, angle, tint, alpha);
}

bool entity::has_extent() const { return use_hit_box || gfx::picture_info(sprite) != nullptr; }

rect entity::bounds() const {
  // The hit box follows x and y but ignores scale.
  if (use_hit_box) return {x + hit_box.x, y + hit_box.y, hit_box.w, hit_box.h};
  const picture_def* p = gfx::picture_info(sprite);
  if (!p) return {x, y, 0, 0};
  double left = x - p->xorigin * xscale;
  double top = y - p->yorigin * yscale;
  double w = p->width * xscale;
  double h = p->height * yscale;
  // A mirrored picture (negative scale) still covers a positive box.
  if (w < 0) {
    // With x 100, origin 8, width 32 and scale -1, left starts at 108 and w at -32; this gives 76
    // and 32.
    left += w;
    w = -w;
  }
  if (h < 0) {
    top += h;
    h = -h;
  }
  return {left, top, w, h};
}

void entity::destroy() {
  if (world_) world_->remove(id_);
}

void entity::path_start(const path& p, double speed, path_end_action at_end, bool absolute) {
  path_ = &p;
  path_speed = speed;
  path_action_ = at_end;
  path_position = speed < 0 ? 1.0 : 0.0;
  point start = p.at(path_position);
  if (absolute || p.size() == 0) {
    path_dx_ = 0;
    path_dy_ = 0;
  } else {
    // The offset keeps a relative path from moving the entity at its start.
    path_dx_ = x - start.x;
    path_dy_ = y - start.y;
  }
  x = start.x + path_dx_;
  y = start.y + path_dy_;
}

void entity::path_stop() { path_ = nullptr; }

void entity::advance_path() {
  if (!path_) return;
  const double len = path_->length();
  bool ended = false;
  // An empty length ends the path at once and avoids dividing by zero.
  if (len <= 0) {
    ended = true;
  } else {
    // Speed 5 on a length of 200 adds 0.025.
    path_position += path_speed / len;
    // Steps that add up to the whole length must end the path, rounding or not.
    constexpr double slack = 1e-9;
    if ((path_speed > 0 && path_position >= 1.0 - slack) ||
        (path_speed < 0 && path_position <= slack))
      ended = true;
  }
  if (ended) {
    const bool forward = path_speed >= 0;
    switch (path_action_) {
      case path_end_action::stop:
        path_position = forward ? 1.0 : 0.0;
        break;
      case path_end_action::restart:
        path_position = forward ? 0.0 : 1.0;
        break;
      case path_end_action::continue_on: {
        // Carries on from where the path ended, as if it began again there.
        point a = path_->at(0.0);
        point b = path_->at(1.0);
        const double sign = forward ? 1.0 : -1.0;
        path_dx_ += sign * (b.x - a.x);
        path_dy_ += sign * (b.y - a.y);
        path_position = forward ? 0.0 : 1.0;
        break;
      }
      case path_end_action::reverse:
        path_position = forward ? 1.0 : 0.0;
        path_speed = -path_speed;
        break;
    }
  }
  point p = path_->at(path_position);
  x = p.x + path_dx_;
  y = p.y + path_dy_;
  if (ended) {
    // Cleared before path_end, so a path started in there is kept.
    if (path_action_ == path_end_action::stop) path_ = nullptr;
    path_end();
  }
}

}  // namespace vm
