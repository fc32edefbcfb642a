// A world on the headless kit with a temporary save folder and a fixed seed, for tests of the
// platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless/headless_kit.h"
#include "platform/world.h"

namespace vm::test {

using vm::pixels;

// Knows nothing of the game: the game's test harness builds on it.
class test_world {
 public:
  // With pixels::real the world draws through the SDL software renderer into memory, so
  // screenshots show what a player would see.
  explicit test_world(pixels mode = pixels::recorded, std::uint64_t seed = 1, int width = 1366,
                      int height = 768);
  virtual ~test_world();
  test_world(const test_world&) = delete;
  test_world& operator=(const test_world&) = delete;

  world& w() { return *world_; }
  headless_kit& kit() { return kit_; }
  gfx& graphics() { return kit_.graphics(); }
  // The recording back-end; null in real-pixel mode.
  recording_gfx* recording() { return kit_.recording(); }
  null_audio& sound() { return kit_.sound(); }
  fake_http& web() { return kit_.web(); }
  sliced_jobs& work() { return kit_.work(); }
  fake_social& social_net() { return kit_.social_net(); }
  fake_notifications& notify() { return kit_.notify(); }
  fake_analytics& stats() { return kit_.stats(); }
  fake_system& sys() { return kit_.sys(); }
  const std::string& save_dir() const { return save_.path(); }
  std::string save_file(const std::string& name) const { return save_.file(name); }

  // Runs n whole frames (input queued before is handled in the first).
  void run(int frames = 1);
  // Pointer 0 at a point of the screen (design pixels), handled next frame.
  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  // Press, one frame, release, one frame.
  void tap(double x, double y);
  // A tap where the current view shows the world point (x, y).
  void tap_world(double x, double y);
  void key(int code, int mods = 0);
  // The wheel turned by `notches`, positive away from the player; handled next frame.
  void wheel(double notches);
  // Draws one frame and saves it as a PNG (real-pixel mode only); false on failure.
  bool screenshot(const std::string& path);

 private:
  temp_folder save_{"voltmender-test"};
  headless_kit kit_;
  std::unique_ptr<world> world_;
};

}  // namespace vm::test
