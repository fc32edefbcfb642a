// The beam and the playground: one trace of a long beam, and one whole frame of a busy board.
#include <benchmark/benchmark.h>

#include <string>

#include "art/catalogue.h"
#include "board/element.h"
#include "board/gamegrid.h"
#include "board/glitch.h"
#include "board/levelparser.h"
#include "board/live_bg.h"
#include "board/mirror_moving.h"
#include "board/ray.h"
#include "content/globals.h"
#include "content/level_codec.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"
#include "play/game_gui.h"
#include "startup/boot.h"

namespace {

using namespace vm;
using namespace vm::game;

std::string record(int c, int r, int code, int b0 = 0, int b1 = 0, int b2 = vm::game::no_tie,
                   int b3 = 0) {
  return vm::game::write_record({c, r, code, {b0, b1, b2, b3}});
}

// A beam snaking through every column: mirrors at every corner, a teleport pair in each
// upward column, half walls beside the beam on the way down.
std::string long_beam_level() {
  std::string s = record(0, 0, tc_emitter, 3) + record(0, 8, tc_mirror, 12);
  int colour = 0;
  for (int c = 1; c <= 13; ++c) {
    if (c % 2 == 1) {
      s += record(c, 8, tc_mirror, 4) + record(c, 0, tc_mirror, 4);
      if (colour < 5)
        s += record(c, 6, tc_teleport_0 + colour) + record(c, 3, tc_teleport_0 + colour);
      ++colour;
    } else {
      s += record(c, 0, tc_mirror, 12) + record(c, 8, tc_mirror, 12);
    }
  }
  // Down the last column past walls whose solid halves the beam only grazes.
  s += record(14, 0, tc_mirror, 12) + record(14, 8, tc_receiver, 1);
  for (int r = 2; r <= 6; r += 2)
    s += record(12, r, tc_rtile_2I, 0) + record(14, r, tc_rtile_2I, 0);
  return s;
}

// Every kind of element on one board.
std::string every_kind_level() {
  std::string s = long_beam_level();
  const int codes[] = {tc_switch,   tc_mine,    tc_adoor,   tc_rdoor,     tc_rtile_4,  tc_rtile_2I,
                       tc_rtile_2X, tc_rtile_1, tc_atile_4, tc_atile_3,   tc_atile_2I, tc_atile_2X,
                       tc_atile_1,  tc_random,  tc_lever,   tc_ggenerator};
  int i = 0;
  for (int code : codes) {
    const int c = 2 + 2 * (i % 6), r = 2 + (i / 6);
    s += record(c, r, code, 1, 0, 255, 200);
    ++i;
  }
  return s;
}

struct playground {
  // The attempt reads and saves the progress store: keep it out of the working folder.
  temp_folder save{"vm-bench"};
  headless_kit kit;
  world w{kit.svc(), 1};

  explicit playground(const std::string& level) {
    log_to_stderr(false);
    art::register_all();
    w.places.save_dir = save.path();
    reset_globals(w);
    set_particles(w);
    glob(w).directional = 1;
    scene sc;
    sc.name = "playground";
    sc.start = [level](world& wd) {
      wd.create<game_gui>(0, 0);
      parse_level_string(wd, level, 0);
      wd.create<gamegrid>(0, 0);
      wd.create<mirror_moving>(0, 0);
      wd.create<live_bg>(0, 0);
    };
    w.add_scene(sc);
    w.start_scene("playground");
  }
};

void one_trace_of_a_long_beam(benchmark::State& state) {
  playground p(long_beam_level());
  ray* r = p.w.first<ray>();
  for (auto _ : state) {
    r->angle = 270;  // the emitter sets the facing before every trace
    r->trace();
    benchmark::DoNotOptimize(r->ray_coords.data());
  }
  state.counters["points"] = double(r->ray_coords.size());
  state.counters["contact"] = r->contact ? 1 : 0;
}
BENCHMARK(one_trace_of_a_long_beam)->Unit(benchmark::kMicrosecond);

// Live play with a swarm of glitches over the pulsing background: the clock and the meter
// are held where they are so that no end of the attempt changes the load between runs.
void playground_frame_every_kind(benchmark::State& state) {
  playground p(every_kind_level());
  game_gui* gui = p.w.first<game_gui>();
  gui->active = 1;
  glob(p.w).glitches_gen = 6;
  const int spawn_cells[][2] = {{1, 2}, {3, 6}, {5, 4}, {9, 6}, {11, 4}, {13, 6}};
  for (const auto& c : spawn_cells) p.w.create<glitch>(234 + 64 * c[0], 128 + 64 * c[1]);
  p.w.frame();
  ray* r = p.w.first<ray>();
  for (auto _ : state) {
    gui->time = 120;
    r->load_level = 0;
    p.w.frame();
    p.kit.end_frame();
    p.kit.recording()->clear();
  }
  state.counters["elements"] = double(p.w.count<g_gameobj>());
  state.counters["glitches"] = double(p.w.count<glitch>());
  state.counters["cells"] = double(p.w.count<backg_cell>());
  state.counters["particles"] = double(glob(p.w).parts_system->count());
  state.counters["won"] = gui->connected;
}
BENCHMARK(playground_frame_every_kind)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
