// The application loop: SDL set-up, events into input, one world frame per tick.
#include "platform/app.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL_image.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>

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
#include "platform/token_store.h"
#include "platform/world.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_notifications.h"
#include "platform/web/fetch_http.h"
#else
#include "platform/curl_http.h"
#include "platform/systemd_notifications.h"
#include "platform/thread_jobs.h"
#endif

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
#ifdef __EMSCRIPTEN__
  // The page mounts its IndexedDB-backed folder here before the game starts.
  return "/saves";
#endif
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

// One run of the game, from start-up to the last frame. The desktop calls frame() in a loop of
// its own; the browser calls it from its animation frames, so nothing here may block.
class app_run final {
 public:
  app_run(const app_options& opts, const std::function<void(world&, const app_options&)>& setup);
  ~app_run();
  app_run(const app_run&) = delete;
  app_run& operator=(const app_run&) = delete;

  // Events, the script's input, one step and one draw; false once the run is over. A frame
  // marked unseen leaves the window's pixels undrawn (a frame run to catch up with the clock).
  bool frame(bool seen = true);
  // The before-exit handler and the run's figures; returns the exit code. Call once.
  int finish();
  bool paced() const { return !opts_.headless || opts_.realtime; }
  // The number the next frame() will run.
  std::int64_t next_frame() const { return n_; }

 private:
  app_options opts_;
  int code_ = 0;
  bool sdl_started_ = false;
  std::unique_ptr<headless_kit> kit_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<sdl_gfx> window_gfx_;
  std::unique_ptr<sdl_audio> device_audio_;
  std::unique_ptr<http> web_;
  std::unique_ptr<http> social_web_;
  std::unique_ptr<jobs> work_;
  std::unique_ptr<sdl_system> sys_;
  std::unique_ptr<desktop_social> social_net_;
  std::unique_ptr<notifications> notify_;
  fake_analytics stats_;
  std::unique_ptr<world> world_;
  std::vector<script_event> script_;
  std::size_t script_pos_ = 0;
  std::multimap<std::int64_t, std::string> shots_;
  std::int64_t n_ = 1;
  std::int64_t frames_run_ = 0;
  Uint64 started_ = 0;
};

std::unique_ptr<http> make_web() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<fetch_http>();
#else
  return std::make_unique<curl_http>();
#endif
}

app_run::app_run(const app_options& opts,
                 const std::function<void(world&, const app_options&)>& setup)
    : opts_(opts) {
  if (opts_.headless) {
    // Headless runs draw with the software renderer into memory and play no sound.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log_line(std::string("SDL could not start: ") + SDL_GetError());
    code_ = 1;
    return;
  }
  sdl_started_ = true;
  if (TTF_Init() != 0) log_line(std::string("SDL_ttf could not start: ") + TTF_GetError());
#ifndef __EMSCRIPTEN__
  IMG_Init(IMG_INIT_PNG);
#endif

  file_places places;
  places.save_dir = opts_.save_dir.empty() ? default_save_dir() : opts_.save_dir;
  places.data_dir = opts_.data_dir.empty() ? default_data_dir() : opts_.data_dir;
  places.working_dir = ".";
  if (!make_dirs(places.save_dir)) log_line("Cannot create the save folder " + places.save_dir);
  log_open_file(join_path(places.save_dir, "voltmender.log"));

  // Headless, the kit draws with the software renderer into memory and plays no sound; the
  // run keeps its real web requests, system services and save folder, so it can be driven
  // against a real server.
  if (opts_.headless) {
    kit_ = std::make_unique<headless_kit>(pixels::real, design_w, design_h);
  } else {
    // The first window fits the display it opens on, in the design's shape.
    const SDL_Rect fit = fitted_window(0, design_w, design_h);
    window_ = SDL_CreateWindow("Voltmender", fit.x, fit.y, fit.w, fit.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      log_line(std::string("Cannot open the window: ") + SDL_GetError());
      code_ = 1;
      return;
    }
    window_gfx_ = std::make_unique<sdl_gfx>(window_);
    // What the player's frame rate stands on: a software rasteriser behind "opengl" costs far
    // more than a GPU, so reports of slow play need it.
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(window_gfx_->renderer(), &out_w, &out_h);
    log_line("Renderer: " + window_gfx_->renderer_name() + ", output " + std::to_string(out_w) +
             "x" + std::to_string(out_h));
    device_audio_ = std::make_unique<sdl_audio>();
  }
  gfx& graphics = kit_ ? kit_->graphics() : *window_gfx_;

  web_ = make_web();
  // Headless runs keep the results in fixed frames, as the tests do; the browser has no
  // threads, so its jobs run in slices too.
#ifdef __EMSCRIPTEN__
  work_ = std::make_unique<sliced_jobs>();
#else
  if (opts_.headless)
    work_ = std::make_unique<sliced_jobs>();
  else
    work_ = std::make_unique<thread_jobs>();
#endif
  sys_ = std::make_unique<sdl_system>(window_);
  // The social sign-in has a web service of its own, so its replies never reach the game's
  // entities; headless runs sign in too, so two of them can share one player's progress.
  // Its waits between polls count frames, as every wait of the game does, so a headless run
  // that outpaces the clock still polls at the pace the network asked for.
  social_web_ = make_web();
  const double started_at = double(std::time(nullptr));
  social_net_ = std::make_unique<desktop_social>(
      *social_web_, open_token_store(places.save_dir), [this, started_at] {
        return started_at + (world_ ? double(world_->frame_count()) / frame_rate : 0.0);
      });
  // Reminders are user timers of systemd on the desktop and not offered in a browser; neither
  // has an analytics account, and the fake keeps the answers a device without one gives.
#ifdef __EMSCRIPTEN__
  notify_ = std::make_unique<browser_notifications>();
#else
  notify_ = std::make_unique<systemd_notifications>(*sys_);
#endif

  services svc;
  if (kit_) svc = kit_->svc();
  svc.graphics = &graphics;
  svc.sound = kit_ ? static_cast<audio*>(&kit_->sound()) : device_audio_.get();
  svc.web = web_.get();
  svc.work = work_.get();
  svc.sys = sys_.get();
  svc.social_net = social_net_.get();
  if (!kit_) {
    svc.notify = notify_.get();
    svc.stats = &stats_;
  }

  world_ = std::make_unique<world>(svc, opts_.seed);
  world_->places = places;
  social_net_->show_code = [this](const std::string& text) { return world_->show_message(text); };
  social_net_->withdraw_code = [this](int box) { world_->withdraw_message(box); };

  if (!opts_.script.empty()) {
    // A script is what the run was asked to play: without it the run would prove nothing.
    if (auto text = read_file(opts_.script)) {
      script_ = parse_script(*text);
    } else {
      const std::string refusal = read_refusal(opts_.script);
      log_line("Cannot read the input script " + opts_.script + ": " +
               (refusal.empty() ? std::string(std::strerror(errno)) : refusal));
      code_ = 1;
    }
  }
  shots_.insert(opts_.screenshots.begin(), opts_.screenshots.end());

  if (code_ == 0) setup(*world_, opts_);
  started_ = SDL_GetPerformanceCounter();
}

bool app_run::frame(bool seen) {
  if (code_ != 0 || !world_ || (opts_.frames >= 0 && n_ > opts_.frames)) return false;
  world& w = *world_;
  gfx& graphics = kit_ ? kit_->graphics() : *window_gfx_;
  if (!pump_events(window_gfx_ ? window_gfx_->renderer() : nullptr, w, graphics)) return false;
  while (script_pos_ < script_.size() && script_[script_pos_].frame <= n_)
    w.queue_input(script_[script_pos_++].ev);
  auto [first, last] = shots_.equal_range(n_);
  for (auto it = first; it != last; ++it) w.screenshot_this_frame(it->second);
  // Only the window's frames are ever unseen; headless ones decide that for themselves.
  if (window_gfx_) window_gfx_->skip_unseen_frames(!seen);
  w.frame();
  if (kit_) kit_->end_frame();
  const std::int64_t n = n_++;
  if (first != last && !w.last_screenshot_ok()) {
    log_line("Cannot write the screenshot of frame " + std::to_string(n) + " to " +
             std::prev(last)->second);
    w.exit_code = 1;
    return false;
  }
  if (sys_->end_requested() || w.exit_code != 0) return false;
  ++frames_run_;
  return true;
}

int app_run::finish() {
  if (world_ && code_ == 0) {
    if (world_->before_exit) world_->before_exit(*world_);
    code_ = world_->exit_code;
  }
  if (sdl_started_)
    log_run_figures(
        frames_run_,
        double(SDL_GetPerformanceCounter() - started_) / double(SDL_GetPerformanceFrequency()),
        window_gfx_.get());
  return code_;
}

app_run::~app_run() {
  if (social_net_) {
    social_net_->show_code = nullptr;
    social_net_->withdraw_code = nullptr;
  }
  world_.reset();
  window_gfx_.reset();
  device_audio_.reset();
  kit_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) {
#ifndef __EMSCRIPTEN__
    IMG_Quit();
#endif
    TTF_Quit();
    SDL_Quit();
  }
  log_close_file();
}

#ifdef __EMSCRIPTEN__
// The page may hold the game on one frame (its browser test compares that frame with the
// desktop's): frames up to it run, it is drawn, and then the clock waits.
std::int64_t hold_at_frame = -1;

// The browser's animation frames drive the game: each runs as many game frames as the clock
// says are due since the last (60 a second whatever the display's rate), drawing only the last
// of them. A page more than a quarter second behind drops the debt and runs slower instead.
struct browser_loop {
  std::unique_ptr<app_run> run;
  double started_ms = 0;
  std::int64_t frames_done = 0;
};

void browser_frame(void* arg) {
  auto& loop = *static_cast<browser_loop*>(arg);
  constexpr std::int64_t most_behind = frame_rate / 4;
  const double now_ms = emscripten_get_now();
  std::int64_t due =
      std::int64_t((now_ms - loop.started_ms) * frame_rate / 1000.0) + 1 - loop.frames_done;
  if (due > most_behind) {
    loop.frames_done += due - most_behind;
    due = most_behind;
  }
  if (hold_at_frame >= 0) {
    const std::int64_t left = hold_at_frame - loop.run->next_frame() + 1;
    if (due > left) {
      loop.frames_done += due - std::max<std::int64_t>(left, 0);  // the clock waits too
      due = std::max<std::int64_t>(left, 0);
    }
  }
  for (std::int64_t i = 0; i < due; ++i) {
    ++loop.frames_done;
    if (!loop.run->frame(i + 1 == due)) {
      loop.run->finish();
      emscripten_cancel_main_loop();
      loop.run.reset();
      return;
    }
  }
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void vm_hold_at_frame(double frame) {
  hold_at_frame = std::int64_t(frame);
}
#endif

int run_app(const app_options& opts, const std::function<void(world&, const app_options&)>& setup) {
#ifdef __EMSCRIPTEN__
  // The page lives on after main returns: the run is kept for the browser's frames to drive.
  static browser_loop loop;
  loop.run = std::make_unique<app_run>(opts, setup);
  loop.started_ms = emscripten_get_now();
  emscripten_set_main_loop_arg(browser_frame, &loop, 0, 1);
  return 0;
#else
  app_run run(opts, setup);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 tick = freq / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  while (run.frame()) {
    if (!run.paced()) continue;
    next += tick;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next)
      SDL_Delay(Uint32((next - now) * 1000 / freq));
    else if (now - next > freq / 4)
      next = now;  // far behind: run slower, never skip
  }
  return run.finish();
#endif
}

}  // namespace vm
