// The level checker over every shipped level: how long proving the whole game solvable takes.
#include <benchmark/benchmark.h>

#include "content/content_files.h"
#include "platform/log.h"
#include "platform/world.h"
#include "solver/check.h"

namespace {

void bm_check_shipped_levels(benchmark::State& state) {
  vm::log_to_stderr(false);
  vm::file_places places;
  places.data_dir = VM_LEVELS_DATA_DIR;
  const int highest = vm::game::levels_highest(places);
  std::size_t boards = 0, played = 0;
  int solved = 0;
  for (auto _ : state) {
    boards = played = 0;
    solved = 0;
    for (int n = 0; n <= highest; ++n) {
      const vm::solver::level_result r = vm::solver::check_level(places, n);
      boards += r.states;
      played += r.simulated;
      solved += r.full >= 0 ? 1 : 0;
    }
  }
  state.counters["levels"] = highest + 1;
  state.counters["solved_100"] = solved;
  state.counters["boards"] = double(boards);
  state.counters["turns_played"] = double(played);
}
BENCHMARK(bm_check_shipped_levels)->Unit(benchmark::kSecond)->Iterations(1);

// One mid-sized level, for comparing changes to the search or the board.
void bm_check_one_level(benchmark::State& state) {
  vm::log_to_stderr(false);
  for (auto _ : state) {
    vm::file_places places;
    places.data_dir = VM_LEVELS_DATA_DIR;
    benchmark::DoNotOptimize(vm::solver::check_level(places, int(state.range(0))));
  }
}
BENCHMARK(bm_check_one_level)->Arg(10)->Arg(21)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
