// The level checker over every shipped level: how long proving the whole game winnable on the
// clock takes, on one core and with the levels side by side on every core, the slowest level and
// the process's peak memory; and a Hint asked at the start of every shipped level.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "content/content_files.h"
#include "levels/parallel_check.h"
#include "platform/log.h"
#include "platform/world.h"
#include "solver/board_errors.h"
#include "solver/check.h"
#include "solver/hint.h"

namespace {

vm::file_places shipped() {
  vm::file_places places;
  places.data_dir = VM_LEVELS_DATA_DIR;
  return places;
}

// The most memory the process has held so far.
double peak_rss_mib() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Range 0: the workers; 0 for one a core.
void bm_check_shipped_levels(benchmark::State& state) {
  vm::log_to_stderr(false);
  const vm::file_places places = shipped();
  std::vector<int> levels;
  for (int n = 0; n <= vm::game::levels_highest(places); ++n) levels.push_back(n);
  const int workers = state.range(0) > 0 ? int(state.range(0)) : vm::levels::default_workers();
  std::size_t boards = 0, played = 0;
  int solved = 0;
  double slowest = 0;
  for (auto _ : state) {
    boards = played = 0;
    solved = 0;
    slowest = 0;
    vm::levels::check_side_by_side(places, levels, {}, workers,
                                   [&](const vm::solver::level_result& r) {
                                     boards += r.states;
                                     played += r.simulated;
                                     solved += r.full >= 0 ? 1 : 0;
                                     slowest = std::max(slowest, r.seconds);
                                   });
  }
  state.counters["levels"] = double(levels.size());
  state.counters["workers"] = workers;
  state.counters["solved_100"] = solved;
  state.counters["boards"] = double(boards);
  state.counters["moves_played"] = double(played);
  state.counters["slowest_level_s"] = slowest;
  state.counters["peak_rss_mib"] = peak_rss_mib();
}
BENCHMARK(bm_check_shipped_levels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// One level, for comparing changes to the search or the board.
void bm_check_one_level(benchmark::State& state) {
  vm::log_to_stderr(false);
  const vm::file_places places = shipped();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vm::solver::check_level(places, int(state.range(0))));
  }
}
BENCHMARK(bm_check_one_level)->Arg(10)->Arg(21)->Arg(22)->Unit(benchmark::kMillisecond);

// A Hint at the start of every shipped level, one after another on one core, with the game's own
// limits: the slowest is the figure that counts.
void bm_hint_at_every_start(benchmark::State& state) {
  vm::log_to_stderr(false);
  const vm::file_places places = shipped();
  std::vector<vm::solver::sim_state> starts;
  for (int n = 0; n <= vm::game::levels_highest(places); ++n) {
    starts.push_back(
        vm::solver::start_state(vm::solver::read_board(vm::game::level_string(places, n)).records,
                                vm::solver::standard_opening));
  }
  double slowest = 0, total = 0;
  int slowest_level = -1;
  for (auto _ : state) {
    slowest = total = 0;
    for (std::size_t n = 0; n < starts.size(); ++n) {
      const auto began = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(vm::solver::find_hint(starts[n], vm::solver::hint_limits()));
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
              .count();
      total += ms;
      if (ms > slowest) {
        slowest = ms;
        slowest_level = int(n);
      }
    }
  }
  state.counters["slowest_hint_ms"] = slowest;
  state.counters["slowest_hint_level"] = slowest_level;
  state.counters["mean_hint_ms"] = total / double(starts.size());
}
BENCHMARK(bm_hint_at_every_start)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
