// Time of one busy board's drawing at 1366x768: on the SDL software renderer and on the recorder.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/gfx.h"
#include "platform/headless/recording_gfx.h"
#include "platform/log.h"
#include "platform/sdl/sdl_gfx.h"

namespace {

constexpr int screen_w = 1366;
constexpr int screen_h = 768;

void start_sdl() {
  // The benchmark library may call a benchmark function several times, so the static's initialiser
  // keeps the set-up to one run per process.
  static const bool started = [] {
    // The last argument, 0, leaves a driver already named in the environment in place. This has to
    // come before SDL_Init, which reads the variable.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    vm::log_to_stderr(false);
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    return true;
  }();
  (void)started;
}

// A glowing element tile, like the board's pictures: a lit disc in a soft halo.
vm::picture_id tile_picture() {
  vm::picture_def def;
  def.name = "bench_draw.tile";
  def.width = 64;
  def.height = 64;
  def.xorigin = 32;
  def.yorigin = 32;
  def.paint = [](vm::image& im, int) {
    im.glow(32, 32, 32, vm::c_cyan, 0.8);
    im.fill_circle(32, 32, 14, vm::c_white);
    im.ring(32, 32, 20, 2, vm::c_cyan);
  };
  return vm::art_registry::get().add_picture(std::move(def));
}

std::vector<std::string> hud_lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) {
    // The level number keeps the 30 strings distinct; i = 6 gives "Level 7: mirrors 1, beams lit
    // 19".
    lines.push_back("Level " + std::to_string(i + 1) + ": mirrors " + std::to_string(i * 3 % 17) +
                    ", beams lit " + std::to_string(i * 7 % 23));
  }
  return lines;
}

// 340 additive beams 2 to 34 wide (across, down and slanted), 50 stretched tinted tiles and
// 30 lines of text: a full board in the middle of play.
void busy_frame(vm::gfx& g, vm::picture_id tile, const std::vector<std::string>& lines) {
  g.begin_frame({8, 10, 24});
  g.set_blend(vm::blend_mode::additive);
  for (int i = 0; i < 340; ++i) {
    // 33 is a multiple of 3, so a given width is drawn in one direction only: 2 across, 3 down, 4
    // slanted.
    const double width = 2 + i % 33;
    // Beams start on the screen but may run off it: i = 100 starts at (138, 692) with length 420
    // and goes down to y = 1112.
    const double x = (i * 97) % screen_w;
    const double y = (i * 53) % screen_h;
    const double len = 120 + (i * 31) % 400;
    double x2 = x + len, y2 = y;
    if (i % 3 == 1) {
      x2 = x;
      y2 = y + len;
    } else if (i % 3 == 2) {
      x2 = x + len * 0.7;
      y2 = y - len * 0.7;
    }
    g.line(x, y, x2, y2, width, vm::c_cyan, {40, 120, 255}, 0.5);
  }
  g.set_blend(vm::blend_mode::normal);
  for (int i = 0; i < 50; ++i) {
    // Ten columns by five rows; i = 37 lands at (936, 450), stretched to 64 by 64.
    const double x = 40 + (i % 10) * 128;
    const double y = 60 + (i / 10) * 130;
    const vm::colour tint = i % 2 ? vm::c_orange : vm::colour{120, 255, 160};
    g.sprite_stretched(tile, 0, x, y, 48 + (i % 4) * 16, 48 + (i % 3) * 16, tint, 0.9);
  }
  g.set_colour(vm::c_white);
  for (int i = 0; i < 30; ++i) {
    g.set_font(i % 2 ? vm::font_role::small_menu : vm::font_role::menu);
    // The last line starts at y = 735, still above the bottom edge at 768.
    g.text(20, 10 + i * 25, lines[std::size_t(i)]);
  }
  g.present();
}

void fps_counter(benchmark::State& state) {
  // Must follow the timing loop, when the iteration count is final; 600 frames in 2 seconds give
  // 300.
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void busy_frame_software(benchmark::State& state) {
  start_sdl();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, screen_w, screen_h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    state.SkipWithError("no surface");
    return;
  }
  {
    // The renderer draws into the surface, so this inner block destroys it before the surface is
    // freed.
    vm::sdl_gfx g(surface);
    const vm::picture_id tile = tile_picture();
    const std::vector<std::string> lines = hud_lines();
    busy_frame(g, tile, lines);  // pictures and text textures are made on first use
    for (auto _ : state) busy_frame(g, tile, lines);
    fps_counter(state);
  }
  SDL_FreeSurface(surface);
}
BENCHMARK(busy_frame_software)->Unit(benchmark::kMillisecond)->UseRealTime();

void busy_frame_recording(benchmark::State& state) {
  start_sdl();
  vm::recording_gfx g;
  const vm::picture_id tile = tile_picture();
  const std::vector<std::string> lines = hud_lines();
  for (auto _ : state) {
    busy_frame(g, tile, lines);
    // Cleared every pass so that the record does not grow with the iteration count; the clearing
    // is timed too.
    g.clear();
  }
  fps_counter(state);
}
BENCHMARK(busy_frame_recording)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
