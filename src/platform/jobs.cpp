// The job service's shared bookkeeping: which request of a kind is the newest, and what is ready.
#include "platform/jobs.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/log.h"

namespace vm {

// Wraps and runs slices of work, and tracks each request from waiting through running to ready. A
// request enters with add, start_next makes the oldest one running, and finish moves its outcome
// to the list that take_ready empties. A running request that gets replaced cannot be removed at
// once, so it is marked stale and its outcome is discarded in finish.
job_work one_slice(std::function<std::any(const std::stop_token& stop)> make) {
  return
      [make = std::move(make)](const std::stop_token& stop) { return finished_with(make(stop)); };
}

slice_outcome run_slice(const job_work& work, job_id id, const std::stop_token& stop) {
  slice_outcome out;
  out.reply.id = id;
  try {
    slice_result r = work(stop);
    out.finished = r.finished;
    if (r.finished) out.reply.result = std::move(r.result);
  } catch (const std::exception& e) {
    out.finished = true;
    out.reply.status = -1;
    out.error = e.what();
  } catch (...) {
    out.finished = true;
    out.reply.status = -1;
    out.error = "not an exception";
  }
  return out;
}

job_id job_queue::add(const std::string& kind, job_work work) {
  drop(kind);
  const job_id id = next_id_++;
  waiting_.push_back({id, kind, std::move(work), {}});
  return id;
}

void job_queue::drop(const std::string& kind) {
  std::erase_if(waiting_, [&](const request& r) { return r.kind == kind; });
  std::erase_if(ready_, [&](const ready& r) { return r.kind == kind; });
  // The request stays in running_ until finish, because its work is executing elsewhere; the flag
  // also keeps a second drop from repeating the stop.
  if (running_ && running_->kind == kind && !running_stale_) {
    running_stale_ = true;
    running_->stop.request_stop();
  }
}

void job_queue::close() {
  waiting_.clear();
  if (running_) {
    running_stale_ = true;
    running_->stop.request_stop();
  }
}

job_queue::started job_queue::start_next() {
  if (waiting_.empty()) return {};
  request r = std::move(waiting_.front());
  waiting_.pop_front();
  started s{r.id, std::move(r.work), r.stop.get_token()};
  // Moving from a std::function leaves it in an unspecified state, so it is emptied explicitly
  // before the request is kept.
  r.work = nullptr;
  running_ = std::move(r);
  running_stale_ = false;
  return s;
}

void job_queue::finish(std::optional<slice_outcome> outcome) {
  if (!running_) return;
  if (outcome && !running_stale_)
    ready_.push_back({running_->kind, std::move(outcome->reply), std::move(outcome->error)});
  running_.reset();
  running_stale_ = false;
}

std::vector<job_reply> job_queue::take_ready() {
  std::vector<job_reply> out;
  out.reserve(ready_.size());
  for (ready& r : ready_) {
    if (r.reply.status != 0) log_line("Job " + r.kind + " failed: " + r.error);
    out.push_back(std::move(r.reply));
  }
  ready_.clear();
  return out;
}

int job_queue::pending() const {
  const bool running_counts = running_ && !running_stale_;
  // A stale request will deliver nothing: one waiting, one ready and a stale one running count as
  // 2.
  return static_cast<int>(waiting_.size() + ready_.size()) + (running_counts ? 1 : 0);
}

}  // namespace vm
