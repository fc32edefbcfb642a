// The editor's verdict on a shipped level: from the request to the desktop's worker thread to
// its answer, beside the level checker called directly on the same board.
#include <benchmark/benchmark.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "content/content_files.h"
#include "editor/ed_verdict.h"
#include "platform/log.h"
#include "platform/thread_jobs.h"
#include "platform/world.h"
#include "solver/check.h"

namespace {

// The content folder of the source tree this benchmark was built from.
std::string shipped_level(int n) {
  vm::file_places places;
  places.data_dir = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
  return vm::game::level_string(places, n);
}

// Range 0: the level. The game's thread asks five times a millisecond, far more often than a frame,
// so the time is what the worker adds to the search itself.
void bm_verdict_through_jobs(benchmark::State& state) {
  vm::log_to_stderr(false);
  const std::string level = shipped_level(int(state.range(0)));
  vm::thread_jobs work;
  int turns = -1;
  double polls = 0;
  for (auto _ : state) {
    const vm::job_id id = work.submit("verdict", vm::editor::verdict_work(level));
    bool answered = false;
    while (!answered) {
      for (const vm::job_reply& r : work.poll()) {
        if (r.id != id) continue;
        answered = true;
        turns = std::any_cast<vm::editor::board_verdict>(r.result).turns;
      }
      if (!answered) std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++polls;
    }
  }
  state.counters["turns"] = turns;
  state.counters["polls"] = polls / double(state.iterations());
}
BENCHMARK(bm_verdict_through_jobs)->Arg(8)->Arg(22)->Unit(benchmark::kMillisecond)->UseRealTime();

void bm_check_directly(benchmark::State& state) {
  vm::log_to_stderr(false);
  const std::string level = shipped_level(int(state.range(0)));
  int turns = -1;
  for (auto _ : state) {
    const vm::solver::level_result r = vm::solver::check_level_string(level, 0);
    turns = r.fewest;
    benchmark::DoNotOptimize(r.states);
  }
  state.counters["turns"] = turns;
}
BENCHMARK(bm_check_directly)->Arg(8)->Arg(22)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
