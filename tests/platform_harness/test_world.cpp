// The platform's test world: its set-up and its input and screenshot helpers.
#include "test_world.h"

namespace vm::test {

test_world::test_world(pixels mode, std::uint64_t seed, int width, int height)
    : kit_(mode, width, height) {
  kit_.graphics().set_logical_size(width, height);
  world_ = std::make_unique<world>(kit_.svc(), seed);
  // Both places lead to the temporary folder, so saves and working files stay away from the
  // machine's own.
  world_->places.save_dir = save_.path();
  world_->places.working_dir = save_.path();
}

// The world goes first, while the kit whose services it was given still stands.
test_world::~test_world() { world_.reset(); }

void test_world::run(int frames) {
  for (int i = 0; i < frames; ++i) {
    world_->frame();
    kit_.end_frame();
  }
}

namespace {
input_event pointer_event(input_kind k, double x, double y) {
  input_event ev;
  ev.kind = k;
  ev.x = ev.raw_x = x;
  ev.y = ev.raw_y = y;
  return ev;
}
}  // namespace

void test_world::press(double x, double y) {
  world_->queue_input(pointer_event(input_kind::press, x, y));
}
void test_world::move(double x, double y) {
  world_->queue_input(pointer_event(input_kind::move, x, y));
}
void test_world::release(double x, double y) {
  world_->queue_input(pointer_event(input_kind::release, x, y));
}

// A frame after each half keeps press and release apart, as two inputs of one frame would not be.
void test_world::tap(double x, double y) {
  press(x, y);
  run(1);
  release(x, y);
  run(1);
}

// Takes off the view's corner that the pointer will add again: with the view at x 50, world x 300
// is tapped at 250.
void test_world::tap_world(double x, double y) {
  const view& v = world_->current_view();
  tap(x - v.x, y - v.y);
}

void test_world::key(int code, int mods) {
  input_event ev;
  ev.kind = input_kind::key;
  ev.key = code;
  ev.mods = mods;
  world_->queue_input(ev);
}

void test_world::wheel(double notches) {
  input_event ev;
  ev.kind = input_kind::wheel;
  ev.wheel_dy = notches;
  world_->queue_input(ev);
}

bool test_world::screenshot(const std::string& path) {
  if (recording()) return false;
  // Must be asked for before the frame that is to be saved. The recording back-end has no pixels,
  // so that mode is refused above.
  world_->screenshot_this_frame(path);
  run(1);
  return world_->last_screenshot_ok();
}

}  // namespace vm::test
