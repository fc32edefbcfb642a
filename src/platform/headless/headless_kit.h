// The headless kit: every service of a world without a window, a sound device or a network.
#pragma once

#include <memory>
#include <string>

#include "platform/headless/fake_http.h"
#include "platform/headless/fake_services.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/recording_gfx.h"
#include "platform/headless/sliced_jobs.h"
#include "platform/services.h"

namespace vm {

// A new folder under the system's temporary folder, removed with everything in it.
class temp_folder final {
 public:
  // The folder's name starts with the prefix, so a leftover one says whose it was.
  explicit temp_folder(const std::string& prefix = "voltmender");
  ~temp_folder();
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;

  // False when no folder could be made; then path() names one that does not exist, so the
  // first file written there fails loudly rather than landing in the working folder.
  bool made() const { return made_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool made_ = false;
};

enum class pixels {
  recorded,  // the recording gfx: every call kept with its state, no pixels
  real,      // the SDL software renderer into a surface in memory, for screenshots; frames
             // without one leave the screen unrasterised (gfx::skip_unseen_frames)
};

// The recording gfx or a software-rendered surface, the silent mixer, the job service in slices,
// and the scripted web, social network, notifications, analytics and system. Tests, benchmarks and
// tools run their worlds on it; the app's --headless run takes from it what it has no real back-end
// for.
class headless_kit final {
 public:
  explicit headless_kit(pixels mode = pixels::recorded, int width = 1366, int height = 768);
  ~headless_kit();
  headless_kit(const headless_kit&) = delete;
  headless_kit& operator=(const headless_kit&) = delete;

  // Every service of the kit, for a world.
  services svc();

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

  // After each world frame: the silent mixer's time moves on by one frame.
  void end_frame() { audio_.advance_frame(); }

 private:
  struct surface_deleter {
    void operator()(void* surface) const;
  };
  std::unique_ptr<void, surface_deleter> surface_;
  std::unique_ptr<gfx> gfx_;
  recording_gfx* recording_ = nullptr;
  null_audio audio_;
  fake_http http_;
  sliced_jobs jobs_;
  fake_social social_;
  fake_notifications notify_;
  fake_analytics stats_;
  fake_system sys_;
};

}  // namespace vm
