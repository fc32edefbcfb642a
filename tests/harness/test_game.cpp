// The test game's set-up and its input, log and screenshot helpers.
#include "harness/test_game.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/log.h"
#include "platform/sdl/sdl_gfx.h"

namespace vm::test {

temp_dir::temp_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "voltmender-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp writes the chosen name over the X's in place, so it gets a writable, null-terminated
  // copy of the template.
  buf.push_back('\0');
  if (mkdtemp(buf.data()))
    path_ = buf.data();
  else
    path_ = tmpl;  // the tests using it will fail on their first file
}

temp_dir::~temp_dir() {
  // With an error_code, a failed removal is dropped instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

test_game::test_game(pixels mode, std::uint64_t seed, int width, int height) {
  // The final 0 keeps a driver already set in the environment. Both variables must be set before
  // SDL_Init, which picks the video driver from them.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!TTF_WasInit()) TTF_Init();
  log_to_stderr(false);
  log_capture(true);
  // The captured log is shared by the whole process, so lines from an earlier game are dropped
  // here.
  log_clear_captured();

  if (mode == pixels::real) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    surface_ = s;
    owned_gfx_ = std::make_unique<sdl_gfx>(s);
  } else {
    auto rec = std::make_unique<recording_gfx>();
    // Taken before the move below empties rec; owned_gfx_ keeps only the base type.
    recording_ = rec.get();
    owned_gfx_ = std::move(rec);
  }
  gfx_ = owned_gfx_.get();
  gfx_->set_logical_size(width, height);

  services svc;
  svc.graphics = gfx_;
  svc.sound = &audio_;
  svc.web = &http_;
  svc.work = &jobs_;
  svc.social_net = &social_;
  svc.notify = &notify_;
  svc.stats = &stats_;
  svc.sys = &sys_;
  world_ = std::make_unique<world>(svc, seed);
  world_->places.save_dir = save_.path();
  world_->places.data_dir = VM_TEST_DATA_DIR;
  world_->places.working_dir = save_.path();
}

test_game::~test_game() {
  // Torn down in reverse order of making: the world holds a plain pointer to the back-end, which
  // was built on the surface.
  world_.reset();
  owned_gfx_.reset();
  if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
  log_capture(false);
  log_clear_captured();
}

void test_game::run(int frames) {
  for (int i = 0; i < frames; ++i) {
    world_->frame();
    // Sound time advances with the frames run, not with the clock.
    audio_.advance_frame();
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

void test_game::press(double x, double y) {
  world_->queue_input(pointer_event(input_kind::press, x, y));
}
void test_game::move(double x, double y) {
  world_->queue_input(pointer_event(input_kind::move, x, y));
}
void test_game::release(double x, double y) {
  world_->queue_input(pointer_event(input_kind::release, x, y));
}

void test_game::tap(double x, double y) {
  press(x, y);
  // This frame puts the press and the release in separate frames.
  run(1);
  release(x, y);
  run(1);
}

void test_game::tap_world(double x, double y) {
  const view& v = world_->current_view();
  // Input is in screen points, so the view's corner is taken off: with the view at x 1366, world x
  // 1436 is tapped at 70.
  tap(x - v.x, y - v.y);
}

bool test_game::tap_entity(entity_id id) {
  const entity* e = world_->find(id);
  if (!e) return false;
  tap_world(e->x, e->y);
  return true;
}

void test_game::key(int code) {
  input_event ev;
  ev.kind = input_kind::key;
  ev.key = code;
  world_->queue_input(ev);
}

std::vector<std::string> test_game::log() const { return log_captured(); }

bool test_game::logged(const std::string& line) const {
  const auto& lines = log_captured();
  // Matches a whole line exactly; part of a line does not count.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void test_game::clear_log() { log_clear_captured(); }

bool test_game::screenshot(const std::string& path) {
  if (!surface_) return false;
  // The request comes first because the frame run next takes the picture, so a screenshot also
  // moves the game on by one frame.
  world_->screenshot_this_frame(path);
  run(1);
  return world_->last_screenshot_ok();
}

}  // namespace vm::test
