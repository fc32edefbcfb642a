// One frame of the level editor with every cell of its board taken (135 elements).
#include <benchmark/benchmark.h>

#include <string>

#include "content/level_codec.h"
#include "editor/ed_ops.h"
#include "editor/ed_verdict.h"
#include "game/setup.h"
#include "platform/app.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"

namespace {

using namespace vm;

// Every type in turn over the board, with auto-turning, sunk and linked elements among them.
std::string full_board() {
  std::string s;
  int n = 0;
  for (int c = 0; c < 15; ++c) {
    for (int r = 0; r < 9; ++r, ++n) {
      const int code = n % game::element_type_count;
      const int flags = (n % 3 == 0 ? 1 : 0) | (n % 7 == 0 ? 4 : 0);
      s += game::write_record(
          {c, r, code, {n % 4, flags, n % 5 == 0 ? game::tie_of(r, c % 9) : 255, n % 256}});
    }
  }
  return s;
}

void editor_frame_full_board(benchmark::State& state) {
  log_to_stderr(false);
  headless_kit kit;
  const temp_folder saves("voltmender-bench");
  world w(kit.svc(), 1);
  w.places.save_dir = saves.path();
  w.places.data_dir = VM_BENCH_DATA_DIR;
  app_options opts;
  opts.editor = true;
  game::setup_game(w, opts);
  for (int i = 0; i < 3; ++i) w.frame();
  editor::ed_parse_level(w, full_board());
  // The verdict on the board is worked out once; the frames timed are the editor's own.
  const editor::ed_verdict* verdict = w.first<editor::ed_verdict>();
  for (int i = 0; i < 10000 && verdict &&
                  (verdict->current().outcome == editor::board_verdict::kind::none ||
                   verdict->current().outcome == editor::board_verdict::kind::pending);
       ++i) {
    w.frame();
    kit.recording()->clear();
  }
  for (auto _ : state) {
    w.frame();
    kit.recording()->clear();
  }
  state.counters["ms_per_frame"] = benchmark::Counter(
      double(state.iterations()) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(editor_frame_full_board)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
