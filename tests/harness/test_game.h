// The test game: a world on the fake services, a temporary save folder and a fixed seed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/fake_http.h"
#include "platform/headless/fake_services.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/recording_gfx.h"
#include "platform/headless/sliced_jobs.h"
#include "platform/world.h"

namespace vm::test {

// A folder under the system's temporary folder, removed with everything in it.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

enum class pixels { recorded, real };

class test_game {
 public:
  // With pixels::real the world draws through the SDL software renderer
  // into memory, so screenshots show what a player would see.
  explicit test_game(pixels mode = pixels::recorded, std::uint64_t seed = 1, int width = 1366,
                     int height = 768);
  ~test_game();

  world& w() { return *world_; }
  gfx& graphics() { return *gfx_; }
  // The recording back-end; null in real-pixel mode.
  recording_gfx* recording() { return recording_; }
  null_audio& sound() { return audio_; }
  fake_http& web() { return http_; }
  sliced_jobs& work() { return jobs_; }
  fake_social& social_net() { return social_; }
  fake_notifications& notify() { return notify_; }
  fake_analytics& stats() { return stats_; }
  fake_system& sys() { return sys_; }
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
  // A tap on an entity's position; false, tapping nothing, when it does not exist.
  bool tap_entity(entity_id id);
  // Runs frames until `done` holds; false when it still does not after `limit` frames.
  template <class F>
  bool run_until(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      run(1);
    }
    return done();
  }
  void key(int code);
  // Everything logged since the game was made (or since clear_log).
  std::vector<std::string> log() const;
  bool logged(const std::string& line) const;
  void clear_log();
  // Draws one frame and saves it as a PNG (real-pixel mode only); false on failure.
  bool screenshot(const std::string& path);

 private:
  temp_dir save_;
  std::unique_ptr<gfx> owned_gfx_;
  gfx* gfx_ = nullptr;
  recording_gfx* recording_ = nullptr;
  void* surface_ = nullptr;
  null_audio audio_;
  fake_http http_;
  sliced_jobs jobs_;
  fake_social social_;
  fake_notifications notify_;
  fake_analytics stats_;
  fake_system sys_;
  std::unique_ptr<world> world_;
};

}  // namespace vm::test
