// The application loop: SDL set-up, events into input, one world frame per tick.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>

#include "platform/curl_http.h"
#include "platform/desktop_social.h"
#include "platform/files.h"
#include "platform/headless/fake_services.h"
#include "platform/headless/headless_kit.h"
#include "platform/headless/sliced_jobs.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gfx.h"
#include "platform/sdl/sdl_system.h"
#include "platform/systemd_notifications.h"
#include "platform/thread_jobs.h"
#include "platform/token_store.h"
#include "platform/world.h"

namespace vm {
namespace {

constexpr int design_w = 1366;
constexpr int design_h = 768;

int key_code(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return key_back;
    case SDLK_ESCAPE:
      return key_escape;
    case SDLK_F12:
      return key_f12;
    case SDLK_F11:
      return key_f11;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return key_enter;
    case SDLK_TAB:
      return key_tab;
    case SDLK_SPACE:
      return key_space;
    case SDLK_LEFT:
      return key_left;
    case SDLK_UP:
      return key_up;
    case SDLK_RIGHT:
      return key_right;
    case SDLK_DOWN:
      return key_down;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return key_minus;
    default:
      break;
  }
  if (k >= SDLK_a && k <= SDLK_z) return int('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return int('0' + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return int('1' + (k - SDLK_KP_1));
  if (k == SDLK_KP_0) return '0';
  return 0;
}

// Translates the window's events into the world's input; false on quit.
bool pump_events(SDL_Renderer* renderer, world& w, gfx& g) {
  SDL_Event e;
  bool keep = true;
  while (SDL_PollEvent(&e)) {
    input_event ev;
    switch (e.type) {
      case SDL_QUIT:
        keep = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        // The renderer has already turned the position into logical pixels.
        const int lx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        const int ly = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? input_kind::press
                  : e.type == SDL_MOUSEBUTTONUP ? input_kind::release
                                                : input_kind::move;
        ev.x = lx;
        ev.y = ly;
        int rx = lx, ry = ly;
        if (renderer) SDL_RenderLogicalToWindow(renderer, float(lx), float(ly), &rx, &ry);
        ev.raw_x = rx;
        ev.raw_y = ry;
        w.queue_input(ev);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        ev.kind = input_kind::key;
        ev.key = key_code(e.key.keysym.sym);
        ev.mods = (e.key.keysym.mod & KMOD_SHIFT ? mod_shift : 0) |
                  (e.key.keysym.mod & KMOD_CTRL ? mod_ctrl : 0) |
                  (e.key.keysym.mod & KMOD_ALT ? mod_alt : 0);
        if (ev.key) w.queue_input(ev);
        break;
      case SDL_MOUSEWHEEL:
        ev.kind = input_kind::wheel;
        ev.wheel_dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        w.queue_input(ev);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          ev.kind = input_kind::app_paused;
          w.queue_input(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          if (w.window_changed) w.window_changed(w);
          break;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED) {
          ev.kind = input_kind::app_resumed;
          w.queue_input(ev);
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        ev.kind = input_kind::app_paused;
        w.queue_input(ev);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        ev.kind = input_kind::app_resumed;
        w.queue_input(ev);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        g.canvases_lost();
        break;
      default:
        break;
    }
  }
  return keep;
}

std::string default_save_dir() {
  std::string dir = ".";
  if (char* p = SDL_GetPrefPath("Voltmender", "Voltmender")) {
    dir = p;
    SDL_free(p);
    if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  }
  return dir;
}

std::string default_data_dir() {
  std::string dir = "data";
  if (char* p = SDL_GetBasePath()) {
    dir = std::string(p) + "data";
    SDL_free(p);
  }
  return dir;
}

// The frame rate the run kept and, in a window, the fill each frame cost: what
// scripts/measure-window reads back from the log.
void log_run_figures(std::int64_t frames, double seconds, const sdl_gfx* window_gfx) {
  char line[160];
  std::snprintf(line, sizeof line, "Ran %lld frames in %.2f s: %.1f a second",
                static_cast<long long>(frames), seconds,
                seconds > 0 ? double(frames) / seconds : 0.0);
  log_line(line);
  if (!window_gfx || frames <= 0) return;
  const double per_frame = window_gfx->pixels_filled() / double(frames);
  std::snprintf(line, sizeof line, "Window pixels filled: %.3f Mpx a frame (%.2f screens)",
                per_frame / 1e6, per_frame / (double(design_w) * design_h));
  log_line(line);
}

}  // namespace

int run_app(const app_options& opts, const std::function<void(world&, const app_options&)>& setup) {
  if (opts.headless) {
    // Headless runs draw with the software renderer into memory and play no sound.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log_line(std::string("SDL could not start: ") + SDL_GetError());
    return 1;
  }
  if (TTF_Init() != 0) log_line(std::string("SDL_ttf could not start: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);

  file_places places;
  places.save_dir = opts.save_dir.empty() ? default_save_dir() : opts.save_dir;
  places.data_dir = opts.data_dir.empty() ? default_data_dir() : opts.data_dir;
  places.working_dir = ".";
  if (!make_dirs(places.save_dir)) log_line("Cannot create the save folder " + places.save_dir);
  log_open_file(join_path(places.save_dir, "voltmender.log"));

  // Headless, the kit draws with the software renderer into memory and plays no sound; the
  // run keeps its real web requests, system services and save folder, so it can be driven
  // against a real server.
  std::unique_ptr<headless_kit> kit;
  SDL_Window* window = nullptr;
  std::unique_ptr<sdl_gfx> window_gfx;
  std::unique_ptr<sdl_audio> device_audio;
  if (opts.headless) {
    kit = std::make_unique<headless_kit>(pixels::real, design_w, design_h);
  } else {
    // The first window fits the display it opens on, in the design's shape.
    const SDL_Rect fit = fitted_window(0, design_w, design_h);
    window = SDL_CreateWindow("Voltmender", fit.x, fit.y, fit.w, fit.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      log_line(std::string("Cannot open the window: ") + SDL_GetError());
      return 1;
    }
    window_gfx = std::make_unique<sdl_gfx>(window);
    // What the player's frame rate stands on: a software rasteriser behind "opengl" costs far
    // more than a GPU, so reports of slow play need it.
    log_line("Renderer: " + window_gfx->renderer_name());
    device_audio = std::make_unique<sdl_audio>();
  }
  gfx& graphics = kit ? kit->graphics() : *window_gfx;
  SDL_Renderer* renderer = window_gfx ? window_gfx->renderer() : nullptr;

  curl_http web;
  // Headless runs keep the results in fixed frames, as the tests do.
  std::unique_ptr<jobs> work;
  if (opts.headless)
    work = std::make_unique<sliced_jobs>();
  else
    work = std::make_unique<thread_jobs>();
  sdl_system sys(window);
  // The social sign-in has a web service of its own, so its replies never reach the game's
  // entities; headless runs sign in too, so two of them can share one player's progress.
  // Its waits between polls count frames, as every wait of the game does, so a headless run
  // that outpaces the clock still polls at the pace the network asked for.
  curl_http social_web;
  const world* frames_of = nullptr;
  const double started_at = double(std::time(nullptr));
  desktop_social social_net(
      social_web, open_token_store(places.save_dir), [&frames_of, started_at] {
        return started_at + (frames_of ? double(frames_of->frame_count()) / frame_rate : 0.0);
      });
  // Reminders are user timers of systemd; the desktop has no analytics account, and the fake
  // keeps the answers a device without one gives.
  systemd_notifications notify(sys);
  fake_analytics stats;

  services svc;
  if (kit) svc = kit->svc();
  svc.graphics = &graphics;
  svc.sound = kit ? static_cast<audio*>(&kit->sound()) : device_audio.get();
  svc.web = &web;
  svc.work = work.get();
  svc.sys = &sys;
  svc.social_net = &social_net;
  if (!kit) {
    svc.notify = &notify;
    svc.stats = &stats;
  }

  int code = 0;
  {
    world w(svc, opts.seed);
    w.places = places;
    social_net.show_code = [&w](const std::string& text) { return w.show_message(text); };
    social_net.withdraw_code = [&w](int box) { w.withdraw_message(box); };
    frames_of = &w;

    std::vector<script_event> script;
    if (!opts.script.empty()) {
      // A script is what the run was asked to play: without it the run would prove nothing.
      if (auto text = read_file(opts.script)) {
        script = parse_script(*text);
      } else {
        const std::string refusal = read_refusal(opts.script);
        log_line("Cannot read the input script " + opts.script + ": " +
                 (refusal.empty() ? std::string(std::strerror(errno)) : refusal));
        code = 1;
      }
    }
    std::multimap<std::int64_t, std::string> shots(opts.screenshots.begin(),
                                                   opts.screenshots.end());

    if (code == 0) setup(w, opts);

    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 tick = freq / 60;
    Uint64 next = SDL_GetPerformanceCounter();
    const Uint64 started = next;
    std::int64_t frames_run = 0;
    std::size_t script_pos = 0;
    for (std::int64_t n = 1; code == 0 && (opts.frames < 0 || n <= opts.frames);
         ++n, ++frames_run) {
      if (!pump_events(renderer, w, graphics)) break;
      while (script_pos < script.size() && script[script_pos].frame <= n)
        w.queue_input(script[script_pos++].ev);
      auto [first, last] = shots.equal_range(n);
      for (auto it = first; it != last; ++it) w.screenshot_this_frame(it->second);
      w.frame();
      if (kit) kit->end_frame();
      if (first != last && !w.last_screenshot_ok()) {
        log_line("Cannot write the screenshot of frame " + std::to_string(n) + " to " +
                 std::prev(last)->second);
        w.exit_code = 1;
        break;
      }
      if (sys.end_requested() || w.exit_code != 0) break;
      if (!opts.headless || opts.realtime) {
        next += tick;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next)
          SDL_Delay(Uint32((next - now) * 1000 / freq));
        else if (now - next > freq / 4)
          next = now;  // far behind: run slower, never skip
      }
    }
    if (w.before_exit && code == 0) w.before_exit(w);
    if (code == 0) code = w.exit_code;
    social_net.show_code = nullptr;
    social_net.withdraw_code = nullptr;
    frames_of = nullptr;
    log_run_figures(frames_run, double(SDL_GetPerformanceCounter() - started) / double(freq),
                    window_gfx.get());
  }
  window_gfx.reset();
  device_audio.reset();
  kit.reset();
  if (window) SDL_DestroyWindow(window);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  log_close_file();
  return code;
}

}  // namespace vm
