// The monkey's run: one headless game, relaunched on the same save folder whenever it quits.
#include "monkey.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include "game/setup.h"
#include "platform/app.h"
#include "platform/entity.h"
#include "platform/headless/headless_kit.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VM_MONKEY_ASAN 1
#endif
#ifdef VM_MONKEY_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace vm::monkey {

std::size_t live_heap_bytes() {
#ifdef VM_MONKEY_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t resident_bytes() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  if (!(statm >> pages >> resident)) resident = 0;
  return std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE));
}

namespace {

// What the player can see change: the scene, the camera and who answers a press.
struct state_mark {
  std::string scene;
  double x = 0, y = 0;
  bool prompt = false;
  std::set<entity_id> answering;
  bool operator==(const state_mark&) const = default;
};

state_mark mark_of(world& w) {
  state_mark m;
  m.scene = w.scene_name();
  m.x = w.current_view().x;
  m.y = w.current_view().y;
  m.prompt = w.prompt() != nullptr;
  for (entity* e : w.each<entity>())
    if (e->alive() && !e->suspended() && e->has_extent()) m.answering.insert(e->id());
  return m;
}

input_event pointer(input_kind kind, double x, double y) {
  input_event ev;
  ev.kind = kind;
  ev.x = ev.raw_x = x;
  ev.y = ev.raw_y = y;
  return ev;
}

input_event key(int code) {
  input_event ev;
  ev.kind = input_kind::key;
  ev.key = code;
  return ev;
}

// The monkey's hands: one gesture at a time, each spread over a few frames.
class hands final {
 public:
  explicit hands(std::uint64_t seed) : rng_(seed) {}

  // Queues this frame's part of the current gesture, starting a new one when it is done.
  void act(world& w) {
    if (steps_.empty()) plan();
    const step s = steps_.front();
    steps_.erase(steps_.begin());
    if (s.has_event) w.queue_input(s.ev);
  }

 private:
  struct step {
    bool has_event = false;
    input_event ev;
  };
  double uniform(double lo, double hi) { return lo + (hi - lo) * rng_.random(1.0); }
  void idle(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back({});
  }
  void plan() {
    const double x = uniform(0, 1366), y = uniform(0, 768);
    const double roll = rng_.random(1.0);
    if (roll < 0.55) {  // a tap
      steps_.push_back({true, pointer(input_kind::press, x, y)});
      idle(1 + int(uniform(0, 3)));
      steps_.push_back({true, pointer(input_kind::release, x, y)});
    } else if (roll < 0.75) {  // a drag
      const double dx = uniform(-500, 500), dy = uniform(-400, 400);
      const int moves = 3 + int(uniform(0, 12));
      steps_.push_back({true, pointer(input_kind::press, x, y)});
      for (int i = 1; i <= moves; ++i)
        steps_.push_back({true, pointer(input_kind::move, x + dx * i / moves, y + dy * i / moves)});
      steps_.push_back({true, pointer(input_kind::release, x + dx, y + dy)});
    } else if (roll < 0.83) {
      steps_.push_back({true, key(key_back)});
    } else if (roll < 0.88) {
      steps_.push_back({true, key(key_escape)});
    } else if (roll < 0.95) {
      input_event ev;
      ev.kind = input_kind::wheel;
      ev.wheel_dy = rng_.random(1.0) < 0.5 ? -1 : 1;
      steps_.push_back({true, ev});
    }
    idle(int(uniform(2, 30)));
  }

  random_stream rng_;
  std::vector<step> steps_;
};

// One launch of the game on the headless kit.
struct launch {
  headless_kit kit{pixels::recorded, 1366, 768};
  std::unique_ptr<world> w;
  launch(const monkey_options& opts, const std::string& save_dir, std::uint64_t seed) {
    kit.graphics().set_logical_size(1366, 768);
    w = std::make_unique<world>(kit.svc(), seed);
    w->places.save_dir = save_dir;
    w->places.working_dir = save_dir;
    w->places.data_dir = opts.data_dir;
    game::setup_game(*w, app_options{});
  }
  ~launch() { w.reset(); }
};

}  // namespace

monkey_result run_monkey(const monkey_options& opts) {
  monkey_result result;
  log_to_stderr(false);
  temp_folder scratch("vm-monkey");
  const std::string save_dir = opts.save_dir.empty() ? scratch.path() : opts.save_dir;
  hands h(opts.seed);
  std::set<std::string> scenes;

  auto game = std::make_unique<launch>(opts, save_dir, opts.seed);
  result.launches = 1;
  state_mark last = mark_of(*game->w);
  std::int64_t last_change = 0;
  bool reported_here = false;
  for (std::int64_t n = 1; n <= opts.frames; ++n) {
    world& w = *game->w;
    h.act(w);
    w.frame();
    game->kit.end_frame();
    // The kit keeps what it was asked to draw and play, for tests to read; the monkey reads
    // none of it, and kept it would be growth of the monkey's own.
    if (recording_gfx* r = game->kit.recording()) r->clear();
    game->kit.sound().log.clear();
    result.frames = n;
    scenes.insert(w.scene_name());
    if (game->kit.sys().end_requested()) {
      // The player quit: the next launch finds the save folder as this one left it.
      game.reset();
      game = std::make_unique<launch>(opts, save_dir, opts.seed + std::uint64_t(n));
      ++result.launches;
      last = mark_of(*game->w);
      last_change = n;
      reported_here = false;
      continue;
    }
    state_mark now = mark_of(w);
    if (!(now == last)) {
      last = std::move(now);
      last_change = n;
      reported_here = false;
    } else if (!reported_here && n - last_change >= opts.dead_end_frames) {
      result.dead_ends.push_back({n, last.scene, last.x, last.y, int(last.answering.size())});
      reported_here = true;
    }
    if (n == opts.warm_frames) {
      result.heap_at_warm = live_heap_bytes();
      result.rss_at_warm = resident_bytes();
    }
  }
  result.heap_at_end = live_heap_bytes();
  result.rss_at_end = resident_bytes();
  result.memory_grows =
      result.heap_at_warm > 0 && result.heap_at_end > result.heap_at_warm + opts.growth_allowed;
  result.scenes_seen.assign(scenes.begin(), scenes.end());
  return result;
}

}  // namespace vm::monkey
