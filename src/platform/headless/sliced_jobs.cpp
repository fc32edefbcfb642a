// Slices of the job service's work run in the asynchronous phase of each frame.
#include "platform/headless/sliced_jobs.h"

#include <utility>

namespace vm {

job_id sliced_jobs::submit(const std::string& kind, job_work work) {
  return queue_.add(kind, std::move(work));
}

void sliced_jobs::cancel(const std::string& kind) { queue_.drop(kind); }

std::vector<job_reply> sliced_jobs::poll() {
  int budget = slices_per_frame_;
  while (budget > 0) {
    if (!running_) {
      if (!queue_.has_waiting()) break;
      running_ = queue_.start_next();
    }
    // A replaced request costs no slice: its stop was raised between frames.
    if (running_->stop.stop_requested()) {
      running_.reset();
      queue_.finish(std::nullopt);
      continue;
    }
    --budget;
    slice_outcome o = run_slice(running_->work, running_->id, running_->stop);
    if (o.finished) {
      running_.reset();
      queue_.finish(std::move(o));
    }
  }
  return queue_.take_ready();
}

}  // namespace vm
