// The job service without threads: a fixed number of slices each frame on the game's own thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/jobs.h"

namespace vm {

// For tests, --headless runs and builds without threads. Each poll() runs up to
// slices_per_frame slices, oldest request first and each to its end before the
// next starts, then returns what finished, so a result arrives in a frame fixed by
// the slice counts alone. A request replaced while it runs gets no more slices.
class sliced_jobs final : public jobs {
 public:
  explicit sliced_jobs(int slices_per_frame = 1) { set_slices_per_frame(slices_per_frame); }

  job_id submit(const std::string& kind, job_work work) override;
  void cancel(const std::string& kind) override;
  std::vector<job_reply> poll() override;
  int pending() const override { return queue_.pending(); }

  // At least one, so every request finishes in a bounded number of frames.
  void set_slices_per_frame(int n) { slices_per_frame_ = n < 1 ? 1 : n; }
  int slices_per_frame() const { return slices_per_frame_; }

 private:
  job_queue queue_;
  std::optional<job_queue::started> running_;
  int slices_per_frame_ = 1;
};

}  // namespace vm
