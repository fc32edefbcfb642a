// Work that must not hold up a frame (verdicts, hints, start-up art); results come back as events.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace vm {

using job_id = int;

// What one slice says: more to do, or finished with what the work made.
struct slice_result {
  bool finished = false;
  std::any result;
};
inline slice_result more_to_do() { return {}; }
inline slice_result finished_with(std::any result) { return {true, std::move(result)}; }

// One bounded slice of a piece of work, called again and again until it says it
// has finished. The same object is called every time, so it keeps its progress in
// what it captured. On the desktop it runs on the worker thread: it must own
// everything it reads (copies, or shared state nobody else writes) and touch
// nothing of the world, the log or another service. `stop` is raised once a newer
// request of its kind replaces it or the service goes away; a slice that runs long
// polls it and returns early, and whatever it returns then is thrown away.
using job_work = std::function<slice_result(const std::stop_token& stop)>;

// Work that cannot be sliced: one slice, finished with what `make` returns.
job_work one_slice(std::function<std::any(const std::stop_token& stop)> make);

struct job_reply {
  job_id id = -1;
  int status = 0;  // 0 finished; -1 the work threw and made nothing
  std::any result;
};

class jobs {
 public:
  virtual ~jobs() = default;
  // Queues work of a kind ("verdict", "hint") and returns its id; nothing runs
  // inside this call. Only the newest request of a kind counts: an older one still
  // waiting is dropped, one running is asked to stop, and no older result of the
  // kind comes out of poll() any more, even one that had already finished.
  virtual job_id submit(const std::string& kind, job_work work) = 0;
  // Drops the requests of a kind as a newer one would, queuing nothing.
  virtual void cancel(const std::string& kind) = 0;
  // The results finished since the last poll, oldest first; never blocks.
  virtual std::vector<job_reply> poll() = 0;
  // Requests whose result poll() has not returned yet.
  virtual int pending() const = 0;
};

// Runs one slice; a throw becomes a failed finish, so bad work neither ends the
// worker thread nor leaves its requester waiting. `error` says what was thrown.
struct slice_outcome {
  bool finished = false;
  job_reply reply;
  std::string error;
};
slice_outcome run_slice(const job_work& work, job_id id, const std::stop_token& stop);

// The bookkeeping both back-ends share: requests waiting in order, the one
// running, and results ready to deliver. It takes no lock; the threaded back-end
// holds its mutex around every call.
class job_queue final {
 public:
  struct started {
    job_id id = -1;
    job_work work;
    std::stop_token stop;
  };

  job_id add(const std::string& kind, job_work work);
  void drop(const std::string& kind);
  // Drops everything waiting and stops the running request: the service is going.
  void close();

  bool has_waiting() const { return !waiting_.empty(); }
  // The oldest waiting request becomes the running one. Its work is handed out so
  // it can run without the queue, and without the threaded back-end's lock.
  started start_next();
  // Ends the running request; the outcome is kept for delivery unless the request
  // was replaced while it ran. A request stopped before finishing passes nullopt.
  void finish(std::optional<slice_outcome> outcome);
  // The ready results, oldest first, with failures logged; call on the game's thread.
  std::vector<job_reply> take_ready();
  int pending() const;

 private:
  struct request final {
    job_id id = -1;
    std::string kind;
    job_work work;
    std::stop_source stop;
  };
  struct ready final {
    std::string kind;
    job_reply reply;
    std::string error;
  };

  std::deque<request> waiting_;
  std::optional<request> running_;  // its work is with whoever runs it
  bool running_stale_ = false;
  std::vector<ready> ready_;
  job_id next_id_ = 1;
};

}  // namespace vm
