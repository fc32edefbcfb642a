// The worker thread of the desktop's job service and the lock it shares with the game's thread.
#include "platform/thread_jobs.h"

#include <optional>
#include <utility>

namespace vm {

thread_jobs::~thread_jobs() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    queue_.close();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

job_id thread_jobs::submit(const std::string& kind, job_work work) {
  job_id id = -1;
  {
    const std::lock_guard lock(mutex_);
    id = queue_.add(kind, std::move(work));
    if (!worker_.joinable()) worker_ = std::thread(&thread_jobs::work_loop, this);
  }
  wake_.notify_one();
  return id;
}

void thread_jobs::cancel(const std::string& kind) {
  const std::lock_guard lock(mutex_);
  queue_.drop(kind);
}

std::vector<job_reply> thread_jobs::poll() {
  const std::lock_guard lock(mutex_);
  return queue_.take_ready();
}

int thread_jobs::pending() const {
  const std::lock_guard lock(mutex_);
  return queue_.pending();
}

void thread_jobs::work_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return closing_ || queue_.has_waiting(); });
    if (closing_) return;
    job_queue::started job = queue_.start_next();
    lock.unlock();
    // The slices run without the lock, so the game's thread can submit, cancel and
    // poll meanwhile; the stop token is how it reaches the work.
    std::optional<slice_outcome> outcome;
    while (!job.stop.stop_requested()) {
      slice_outcome o = run_slice(job.work, job.id, job.stop);
      if (o.finished) {
        outcome = std::move(o);
        break;
      }
    }
    // What the work captured is freed here, off the lock and off the game's thread.
    job.work = nullptr;
    lock.lock();
    queue_.finish(std::move(outcome));
  }
}

}  // namespace vm
