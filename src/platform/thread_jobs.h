// The desktop's job service: one worker thread runs each request's slices back to back.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/jobs.h"

namespace vm {

// The only thread the game starts. It is started by the first request, so a run
// that never asks for work has none, and joined on destruction: the running
// request is asked to stop, waiting ones are dropped, and the destructor returns
// once the slice in progress has returned.
class thread_jobs final : public jobs {
 public:
  thread_jobs() = default;
  ~thread_jobs() override;
  thread_jobs(const thread_jobs&) = delete;
  thread_jobs& operator=(const thread_jobs&) = delete;

  job_id submit(const std::string& kind, job_work work) override;
  void cancel(const std::string& kind) override;
  std::vector<job_reply> poll() override;
  int pending() const override;

 private:
  void work_loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  job_queue queue_;
  bool closing_ = false;
  std::thread worker_;
};

}  // namespace vm
