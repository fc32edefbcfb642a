// The monkey: random taps, drags, back and Escape keys and wheel steps over the whole game, with
// a seed, watching for dead ends and for memory that keeps growing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vm::monkey {

struct monkey_options {
  std::int64_t frames = 100000;
  std::uint64_t seed = 1;
  std::string data_dir;  // the content folder
  std::string save_dir;  // empty: a temporary folder
  // Frames of the monkey's own input that change neither the scene, nor the camera, nor the
  // set of entities that answer a press, after which the state is a dead end.
  int dead_end_frames = 600;
  // Memory is measured from this frame on; earlier growth is the game warming up.
  std::int64_t warm_frames = 30000;
  // Live heap the run may gain after warming up before it counts as growing.
  std::size_t growth_allowed = std::size_t(8) << 20;
};

struct dead_end {
  std::int64_t frame = 0;
  std::string scene;
  double camera_x = 0, camera_y = 0;
  int answering = 0;  // entities that answer a press
};

struct monkey_result {
  std::int64_t frames = 0;
  int launches = 0;  // starts of the game, the first included (a quit relaunches it)
  std::vector<dead_end> dead_ends;
  std::vector<std::string> scenes_seen;
  std::size_t heap_at_warm = 0;  // live heap bytes at warm_frames (0 when the run is shorter)
  std::size_t heap_at_end = 0;
  std::size_t rss_at_warm = 0, rss_at_end = 0;
  bool memory_grows = false;
};

monkey_result run_monkey(const monkey_options& opts);
// Bytes of the heap in use now (the sanitizer's count in sanitized builds), and the resident set.
std::size_t live_heap_bytes();
std::size_t resident_bytes();

}  // namespace vm::monkey
