// Time of one frame of the runtime with 500 idle entities on the recording back-end.
#include <benchmark/benchmark.h>

#include "platform/headless/headless_kit.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

class idle final : public vm::entity {};

void empty_frame_500_entities(benchmark::State& state) {
  vm::log_to_stderr(false);
  vm::headless_kit kit;
  vm::world w(kit.svc(), 1);
  vm::scene sc;
  sc.name = "playground";
  w.add_scene(sc);
  w.start_scene("playground");
  for (int i = 0; i < 500; ++i) w.create<idle>(i % 1366, i % 768);
  for (auto _ : state) {
    w.frame();
    kit.recording()->clear();
  }
}
BENCHMARK(empty_frame_500_entities)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
