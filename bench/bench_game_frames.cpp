// Whole frames of the game as a player meets them: play on level 8, the title, the first menu
// frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/setup.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

using namespace vm;

// The record of level 8 kept beside the benchmarks, so figures taken as the levels change
// still play the board they were first taken on.
std::string level8_record() {
  std::ifstream in(VM_BENCH_LEVEL8);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != ';') return line;
  return "";
}

// The shipped content with level 8 replaced by the kept record.
void write_bench_data(const std::string& dir) {
  namespace fs = std::filesystem;
  fs::copy(VM_BENCH_DATA_DIR, dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::ifstream in(fs::path(dir) / "levels.dat");
  std::stringstream kept;
  std::string line;
  bool replaced = false;
  while (std::getline(in, line)) {
    if (line.rfind("8=", 0) == 0) {
      line = "8=" + level8_record();
      replaced = true;
    }
    kept << line << '\n';
    if (line == "[DATA]" && !replaced) {
      kept << "8=" << level8_record() << '\n';
      replaced = true;
    }
  }
  in.close();
  atomic_write((fs::path(dir) / "levels.dat").string(), kept.str());
}

// A game on the headless kit with its own content and save folders.
struct bench_game {
  temp_folder data{"voltmender-bench-data"};
  temp_folder saves{"voltmender-bench-saves"};
  headless_kit kit;
  std::unique_ptr<world> w;

  // `skip_unseen` false rasterises every frame, as a window would.
  bench_game(pixels mode, bool skip_unseen, int level) : kit(mode) {
    log_to_stderr(false);
    write_bench_data(data.path());
    kit.graphics().skip_unseen_frames(skip_unseen);
    w = std::make_unique<world>(kit.svc(), 1);
    w->places.data_dir = data.path();
    w->places.save_dir = saves.path();
    w->places.working_dir = saves.path();
    app_options opts;
    opts.level = level;
    game::setup_game(*w, opts);
  }

  void frame() {
    w->frame();
    kit.end_frame();
    if (recording_gfx* r = kit.recording()) r->clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs until the scene has changed to `name`: the next frame is that scene's first.
  bool run_until_scene(const std::string& name, int limit) {
    for (int i = 0; i < limit && w->scene_name() != name; ++i) frame();
    return w->scene_name() == name;
  }
};

// Level 8 after its curtain has opened and the countdown made it live, the beam lit.
constexpr int frames_to_live_play = 260;

void play_level8(benchmark::State& state, pixels mode, bool skip_unseen) {
  bench_game game(mode, skip_unseen, 8);
  game.frames(frames_to_live_play);
  if (game.w->scene_name() != "playground") {
    state.SkipWithError("level 8 did not start");
    return;
  }
  for (auto _ : state) game.frame();
}

// Every frame rasterised on the software renderer, as a window on it draws them.
void play_frame_level8_software(benchmark::State& state) {
  play_level8(state, pixels::real, false);
}
BENCHMARK(play_frame_level8_software)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same headless, no screenshot due: the draw handlers run, the screen is not rasterised.
void play_frame_level8_headless(benchmark::State& state) { play_level8(state, pixels::real, true); }
BENCHMARK(play_frame_level8_headless)->Unit(benchmark::kMicrosecond)->UseRealTime();

void play_frame_level8_recording(benchmark::State& state) {
  play_level8(state, pixels::recorded, true);
}
BENCHMARK(play_frame_level8_recording)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A headless frame whose screenshot is due: drawn, read back and written as a PNG.
void play_frame_level8_screenshot(benchmark::State& state) {
  bench_game game(pixels::real, true, 8);
  game.frames(frames_to_live_play);
  const std::string path = game.saves.file("shot.png");
  for (auto _ : state) {
    game.w->screenshot_this_frame(path);
    game.frame();
  }
  if (!game.w->last_screenshot_ok()) state.SkipWithError("the screenshot failed");
}
BENCHMARK(play_frame_level8_screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The title screen with its gears turning, every frame rasterised on the software renderer.
void title_frame_software(benchmark::State& state) {
  bench_game game(pixels::real, false, -1);
  if (!game.run_until_scene("menu", 600)) {
    state.SkipWithError("the title did not come up");
    return;
  }
  game.frames(30);
  for (auto _ : state) game.frame();
}
BENCHMARK(title_frame_software)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the splash's last frame, at whose end the menu starts, to the first menu frame presented:
// what a player sees as the pause after the splash, rasterised, with the music and the pictures
// the menu needs. Sounds once made stay made for the process, so it is timed once a run.
void first_menu_frame(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    bench_game game(pixels::real, false, -1);
    clock::duration last_splash_frame{};
    for (int i = 0; i < 600 && game.w->scene_name() != "menu"; ++i) {
      const auto start = clock::now();
      game.frame();
      last_splash_frame = clock::now() - start;
    }
    if (game.w->scene_name() != "menu") {
      state.SkipWithError("the title did not come up");
      return;
    }
    const auto start = clock::now();
    game.frame();
    const std::chrono::duration<double> took = last_splash_frame + (clock::now() - start);
    state.SetIterationTime(took.count());
  }
}
BENCHMARK(first_menu_frame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
