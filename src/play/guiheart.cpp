// The beat threshold is half the seconds left, in frames, with a floor of half a second; the
// monitor goes flat only when the clock ran out without a connection.
#include "play/guiheart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/controller.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "startup/boot.h"
#include "ui/draw_kit.h"

namespace vm::game {

namespace {

// One beat of the trace starting at x: a small bump, the tall spike with its dip, a wave. It
// stays inside the HUD's heartbeat slot, 11 px either side of the baseline.
void add_beat(std::vector<point>& pts, double x) {
  constexpr double b = heartbeat_baseline;
  const point beat[] = {{0, b},      {6, b - 3}, {12, b}, {18, b},     {22, b + 2}, {28, b - 9},
                        {34, b + 8}, {38, b},    {48, b}, {56, b - 4}, {64, b}};
  for (const point& p : beat) pts.push_back({x + p.x, p.y});
}

// Three beats between flat stretches along the slot left of the clock, laid out for the
// narrow layout.
path make_heartbeat_path() {
  std::vector<point> pts{{131, heartbeat_baseline}};
  for (double x : {160.0, 265.0, 370.0}) add_beat(pts, x);
  pts.push_back({453, heartbeat_baseline});
  return path(std::move(pts));
}

// Each world keeps its own trace, since a following pulse holds on to it.
struct heartbeat_trace {
  path p = make_heartbeat_path();
  double shifted = 0;
};

// The ribbon is 70 percent as wide as the pulse picture.
double ribbon_width(picture_id pic) {
  const picture_def* d = gfx::picture_info(pic);
  return d ? std::floor(d->width * 0.7) : 0;
}

}  // namespace

const path& heartbeat_path(world& w) {
  heartbeat_trace& t = w.part<heartbeat_trace>();
  const double shift = boot_state(w).heartbeat_shift;
  if (t.shifted != shift) {
    t.p.shift(shift - t.shifted, 0);
    t.shifted = shift;
  }
  return t.p;
}

void guiheart::step() {
  world& wd = w();
  const board_controller* c = controller(wd);
  if (!c) return;
  const double threshold = std::max(c->time / 2, frame_rate / 2.0);
  if (!truthy(c->connected)) my_time = c->time;
  if (my_time != 0) {
    cycles += 1;
    if (cycles > threshold) {
      cycles = 0;
      wd.create<heartbeat>(x, y);
    }
  }
}

void heartbeat::create() {
  depth = depth_heartbeat;
  sprite = art_registry::get().picture("heartbeat_pulse");
  trail = 16;
  path_ended = 0;
  path_start(heartbeat_path(w()), b_speed, path_end_action::stop, true);
  ribbon_.clear();
}

void heartbeat::path_end() { path_ended = 1; }

void heartbeat::draw(gfx& g) {
  if (path_ended == 1) {
    trail -= 1;
    if (trail < 0) {
      ribbon_.clear();
      destroy();
      return;
    }
    // Left behind at the end, the ribbon draws in towards the pulse.
    ribbon_.shrink();
  } else {
    ribbon_.add_point(x, y);
  }
  draw_self(g);
  ribbon_.draw(g, ribbon_width(sprite), c_green, 0.6, 0.6);
  path_speed = y == heartbeat_baseline ? b_speed : 2 * b_speed;
}

void heartbeat::removed() { ribbon_.clear(); }

}  // namespace vm::game
