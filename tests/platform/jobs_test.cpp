// The job service: results as async events on both back-ends, fixed frames when sliced,
// replacement by kind, and shutting down with work in flight.
#include "platform/jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/sliced_jobs.h"
#include "platform/log.h"
#include "platform/thread_jobs.h"
#include "platform/world.h"
#include "test_world.h"

namespace vm {
namespace {

using namespace std::chrono_literals;
using test::test_world;

// Only guards against a hang: a healthy worker answers in microseconds.
constexpr auto hang_bound = 20s;

struct verdict {
  bool solvable = false;
  int moves = 0;
};

// Keeps every job result the world hands out, with the frame (counted from 1) it came in.
class listener final : public entity {
 public:
  struct heard {
    std::int64_t frame = 0;
    async_event ev;
  };
  void async(const async_event& ev) override {
    if (ev.from == async_event::source::job) got.push_back({w().frame_count() + 1, ev});
  }
  std::vector<heard> got;
};

// What a piece of work saw: how many slices ran, and the stop token of the last one.
struct probe {
  std::atomic<int> calls{0};
  std::stop_token seen;  // read only in single-threaded tests
};

// Work of `slices` slices that finishes with `result`.
job_work counted(int slices, std::any result, const std::shared_ptr<probe>& p) {
  return [slices, result = std::move(result), p](const std::stop_token& stop) {
    p->seen = stop;
    if (++p->calls < slices) return more_to_do();
    return finished_with(result);
  };
}

// One slice that holds the worker until it is asked to stop, as a long search polling its
// stop flag does. It gives up after the hang bound, so a service that never asks fails the
// test rather than stalling it.
struct held_work {
  std::mutex m;
  std::condition_variable_any cv;
  bool started = false;
  bool saw_stop = false;
};

job_work hold_until_stopped(const std::shared_ptr<held_work>& h) {
  return one_slice([h](const std::stop_token& stop) -> std::any {
    std::unique_lock lock(h->m);
    h->started = true;
    h->cv.notify_all();
    h->cv.wait_for(lock, stop, hang_bound, [] { return false; });
    h->saw_stop = stop.stop_requested();
    return std::string("stale");
  });
}

bool wait_started(held_work& h) {
  std::unique_lock lock(h.m);
  return h.cv.wait_for(lock, hang_bound, [&] { return h.started; });
}

// Runs frames until the service has delivered everything asked of it.
bool settle(test_world& game, const jobs& work) {
  const auto deadline = std::chrono::steady_clock::now() + hang_bound;
  while (work.pending() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    game.run(1);
    std::this_thread::sleep_for(100us);
  }
  return true;
}

// Starts the test game's world on one scene with a listener in it.
listener* start_listening(test_world& game) {
  scene s;
  s.name = "boot";
  game.w().add_scene(s);
  game.w().start_scene("boot");
  return game.w().create<listener>(0, 0);
}

// A test game whose world runs on the back-end under test.
template <class back_end>
class jobs_service : public ::testing::Test {
 protected:
  void SetUp() override {
    game.w().svc().work = &work;
    ear = start_listening(game);
    log_to_stderr(false);
    log_capture(true);
    log_clear_captured();
  }
  void TearDown() override { log_capture(false); }
  static bool logged(const std::string& line) {
    const auto& lines = log_captured();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  back_end work;  // outlives the world that polls it
  test_world game;
  listener* ear = nullptr;
};

using back_ends = ::testing::Types<sliced_jobs, thread_jobs>;
TYPED_TEST_SUITE(jobs_service, back_ends);

TYPED_TEST(jobs_service, results_arrive_as_async_events_with_their_ids_and_payloads) {
  const auto p = std::make_shared<probe>();
  const job_id v = this->work.submit("verdict", counted(3, verdict{true, 12}, p));
  const job_id h = this->work.submit("hint", one_slice([](const std::stop_token&) -> std::any {
                                       return std::string("mirror 3 4");
                                     }));
  EXPECT_NE(v, h);
  ASSERT_TRUE(settle(this->game, this->work));

  ASSERT_EQ(this->ear->got.size(), 2u);
  const async_event& first = this->ear->got[0].ev;
  EXPECT_EQ(first.id, v);
  EXPECT_EQ(first.status, 0);
  const auto* answer = std::any_cast<verdict>(&first.result);
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->solvable);
  EXPECT_EQ(answer->moves, 12);
  const async_event& second = this->ear->got[1].ev;
  EXPECT_EQ(second.id, h);
  EXPECT_EQ(std::any_cast<std::string>(second.result), "mirror 3 4");
  EXPECT_EQ(p->calls, 3);  // no slice after the one that finished
}

TYPED_TEST(jobs_service, the_newest_request_of_a_kind_replaces_a_stale_one_and_other_kinds_stay) {
  const auto stale = std::make_shared<probe>();
  const auto hint = std::make_shared<probe>();
  const auto fresh = std::make_shared<probe>();
  // On the thread the stale verdict may be waiting, running or even finished when the
  // fresh one comes; in every case its result must not come out.
  const job_id old_verdict = this->work.submit("verdict", counted(3, 1, stale));
  const job_id h = this->work.submit("hint", counted(2, 2, hint));
  const job_id new_verdict = this->work.submit("verdict", counted(1, 3, fresh));
  ASSERT_TRUE(settle(this->game, this->work));
  this->game.run(3);

  ASSERT_EQ(this->ear->got.size(), 2u);
  EXPECT_EQ(this->ear->got[0].ev.id, h);
  EXPECT_EQ(std::any_cast<int>(this->ear->got[0].ev.result), 2);
  EXPECT_EQ(this->ear->got[1].ev.id, new_verdict);
  EXPECT_EQ(std::any_cast<int>(this->ear->got[1].ev.result), 3);
  for (const auto& heard : this->ear->got) EXPECT_NE(heard.ev.id, old_verdict);
}

TYPED_TEST(jobs_service, a_cancelled_kind_delivers_nothing_and_leaves_the_others) {
  const auto hint = std::make_shared<probe>();
  const auto verdict = std::make_shared<probe>();
  this->work.submit("hint", counted(2, 1, hint));
  const job_id v = this->work.submit("verdict", counted(1, 2, verdict));
  this->work.cancel("hint");
  ASSERT_TRUE(settle(this->game, this->work));
  this->game.run(3);
  ASSERT_EQ(this->ear->got.size(), 1u);
  EXPECT_EQ(this->ear->got[0].ev.id, v);
}

TYPED_TEST(jobs_service, work_that_throws_fails_its_request_only) {
  const job_id bad = this->work.submit("verdict", [](const std::stop_token&) -> slice_result {
    throw std::runtime_error("board too large");
  });
  const auto p = std::make_shared<probe>();
  const job_id good = this->work.submit("hint", counted(1, 5, p));
  ASSERT_TRUE(settle(this->game, this->work));

  ASSERT_EQ(this->ear->got.size(), 2u);
  EXPECT_EQ(this->ear->got[0].ev.id, bad);
  EXPECT_EQ(this->ear->got[0].ev.status, -1);
  EXPECT_FALSE(this->ear->got[0].ev.result.has_value());
  EXPECT_TRUE(this->logged("Job verdict failed: board too large"));
  EXPECT_EQ(this->ear->got[1].ev.id, good);
  EXPECT_EQ(this->ear->got[1].ev.status, 0);
}

// -- the sliced back-end ---------------------------------------------------------------

TEST(sliced_jobs_frames, results_arrive_in_the_frame_their_slice_counts_fix) {
  struct frame_case {
    const char* what;
    int per_frame;
    std::vector<int> slices;  // one request of its own kind each, submitted before frame 1
    std::vector<std::int64_t> frames;
  };
  const frame_case cases[] = {
      {"one slice comes in the first frame", 1, {1}, {1}},
      {"three slices take three frames", 1, {3}, {3}},
      {"a request runs to its end before the next starts", 1, {2, 2}, {2, 4}},
      {"what a frame has left goes to the next request", 3, {2, 2}, {1, 2}},
      {"short requests share a frame", 4, {1, 1, 1}, {1, 1, 1}},
  };
  for (const frame_case& c : cases) {
    SCOPED_TRACE(c.what);
    test_world g;
    const listener* l = start_listening(g);
    g.work().set_slices_per_frame(c.per_frame);
    std::vector<job_id> ids;
    std::vector<std::shared_ptr<probe>> probes;
    for (std::size_t i = 0; i < c.slices.size(); ++i) {
      probes.push_back(std::make_shared<probe>());
      ids.push_back(g.work().submit("kind" + std::to_string(i),
                                    counted(c.slices[i], int(i) * 10, probes.back())));
    }
    g.run(int(c.frames.back()) + 2);
    ASSERT_EQ(l->got.size(), c.slices.size());
    for (std::size_t i = 0; i < c.slices.size(); ++i) {
      EXPECT_EQ(l->got[i].ev.id, ids[i]);
      EXPECT_EQ(l->got[i].frame, c.frames[i]);
      EXPECT_EQ(std::any_cast<int>(l->got[i].ev.result), int(i) * 10);
      EXPECT_EQ(probes[i]->calls, c.slices[i]);
    }
  }
}

class sliced : public jobs_service<sliced_jobs> {};

TEST_F(sliced, a_request_replaced_while_running_is_stopped_and_gets_no_more_slices) {
  const auto stale = std::make_shared<probe>();
  const auto fresh = std::make_shared<probe>();
  work.submit("hint", counted(3, 1, stale));
  game.run(1);
  ASSERT_EQ(stale->calls, 1);
  EXPECT_FALSE(stale->seen.stop_requested());

  const job_id newer = work.submit("hint", counted(1, 2, fresh));
  EXPECT_TRUE(stale->seen.stop_requested());
  game.run(1);
  // The stale request costs the frame no slice, so the newer one is done at once.
  ASSERT_EQ(ear->got.size(), 1u);
  EXPECT_EQ(ear->got[0].ev.id, newer);
  EXPECT_EQ(ear->got[0].frame, 2);
  game.run(3);
  EXPECT_EQ(ear->got.size(), 1u);
  EXPECT_EQ(stale->calls, 1);
}

// A result finished but not yet polled is as stale as one still running: the threaded
// back-end can finish between two frames, so the queue itself must drop it.
TEST(job_queue_rules, a_finished_result_not_yet_taken_is_dropped_by_a_newer_request) {
  job_queue q;
  q.add("verdict", one_slice([](const std::stop_token&) -> std::any { return 1; }));
  job_queue::started s = q.start_next();
  q.finish(run_slice(s.work, s.id, s.stop));
  EXPECT_EQ(q.pending(), 1);
  const job_id newer =
      q.add("verdict", one_slice([](const std::stop_token&) -> std::any { return 2; }));
  EXPECT_EQ(q.pending(), 1);
  s = q.start_next();
  EXPECT_EQ(s.id, newer);
  q.finish(run_slice(s.work, s.id, s.stop));
  const std::vector<job_reply> ready = q.take_ready();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].id, newer);
  EXPECT_EQ(std::any_cast<int>(ready[0].result), 2);
}

// -- the threaded back-end -------------------------------------------------------------

class threaded : public jobs_service<thread_jobs> {};

TEST_F(threaded, a_running_request_replaced_is_asked_to_stop_and_its_result_never_comes) {
  const auto held = std::make_shared<held_work>();
  const auto fresh = std::make_shared<probe>();
  const job_id stale = work.submit("verdict", hold_until_stopped(held));
  ASSERT_TRUE(wait_started(*held));
  const job_id newer = work.submit("verdict", counted(1, 7, fresh));
  ASSERT_TRUE(settle(game, work));
  game.run(3);

  {
    const std::lock_guard lock(held->m);
    EXPECT_TRUE(held->saw_stop);
  }
  ASSERT_EQ(ear->got.size(), 1u);
  EXPECT_EQ(ear->got[0].ev.id, newer);
  EXPECT_NE(ear->got[0].ev.id, stale);
  EXPECT_EQ(std::any_cast<int>(ear->got[0].ev.result), 7);
}

// Destroys the service on a helper thread; false when that does not return in time, so a
// hang fails the test instead of stalling the run.
bool destroyed_in_time(std::unique_ptr<thread_jobs> work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([w = std::move(work), done]() mutable {
    w.reset();
    done->set_value();
  }).detach();
  return finished.wait_for(hang_bound) == std::future_status::ready;
}

TEST(thread_jobs_shutdown, destroying_the_service_stops_running_work_and_frees_what_waits) {
  auto work = std::make_unique<thread_jobs>();
  const auto held = std::make_shared<held_work>();
  auto waiting_probe = std::make_shared<probe>();
  const std::weak_ptr<held_work> running_state = held;
  const std::weak_ptr<probe> waiting_state = waiting_probe;
  work->submit("verdict", hold_until_stopped(held));
  work->submit("hint", counted(1, 1, waiting_probe));
  ASSERT_TRUE(wait_started(*held));
  waiting_probe.reset();

  ASSERT_TRUE(destroyed_in_time(std::move(work)));
  {
    const std::lock_guard lock(held->m);
    EXPECT_TRUE(held->saw_stop);
  }
  EXPECT_EQ(running_state.use_count(), 1);  // only this test's own reference is left
  EXPECT_TRUE(waiting_state.expired());
}

TEST(thread_jobs_shutdown, a_service_never_asked_for_work_goes_at_once) {
  EXPECT_TRUE(destroyed_in_time(std::make_unique<thread_jobs>()));
}

}  // namespace
}  // namespace vm
