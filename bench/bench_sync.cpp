// A menu frame with the progress sync's upload and download and two more requests in flight, beside
// an idle one: waiting for the maker's server must cost a frame next to nothing.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "content/globals.h"
#include "game/setup.h"
#include "platform/app.h"
#include "platform/curl_http.h"
#include "platform/files.h"
#include "platform/headless/fake_http.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"
#include "platform/world.h"
#include "progress/scope_retrieve.h"
#include "progress/store.h"

namespace {

using namespace vm;

// A server on loopback that takes every connection and never answers: the kernel completes the
// connections on its queue, so each request is sent and then waits for a reply that never comes.
class silent_server final {
 public:
  silent_server() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(fd_, 64) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~silent_server() {
    if (fd_ >= 0) ::close(fd_);
  }
  silent_server(const silent_server&) = delete;
  silent_server& operator=(const silent_server&) = delete;
  bool ok() const { return port_ > 0; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The game on the headless kit at its title screen, its web requests through `web`.
struct menu_game {
  temp_folder saves{"voltmender-bench-saves"};
  headless_kit kit;
  std::unique_ptr<world> w;

  explicit menu_game(http& web) {
    log_to_stderr(false);
    services s = kit.svc();
    s.web = &web;
    w = std::make_unique<world>(s, 1);
    w->places.data_dir = VM_BENCH_DATA_DIR;
    w->places.save_dir = saves.path();
    w->places.working_dir = saves.path();
    game::setup_game(*w, app_options{});
    for (int i = 0; i < 600 && w->scene_name() != "menu"; ++i) frame();
    frames(30);
  }
  void frame() {
    w->frame();
    kit.end_frame();
    if (recording_gfx* r = kit.recording()) r->clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool at_title() const { return w->scene_name() == "menu"; }

  // Signed in, a save made and the download asked for, and the news and the game count asked,
  // all four left waiting.
  void start_four_requests(http& web, const std::string& base) {
    game::globals& g = game::glob(*w);
    g.services.maker_base_url = base;
    g.my_fb_id = 4242;
    kit.social_net().set_status("AUTHORISED");
    game::save_player_scope(*w);
    game::start_scope_download(*w);
    web.get(base + "getmess.php?os=os_android");
    web.get(base + "ag.php");
    frames(10);
  }
};

// Every run plays the same frames of the title from the same seed, so the four differ only in
// what waits on the network.
constexpr int frames_measured = 20'000;

// The same frames on the scripted back-end: what the game's own entities cost while they wait.
void menu_frame_fake(benchmark::State& state, bool outstanding) {
  fake_http web;
  menu_game game(web);
  if (!game.at_title()) {
    state.SkipWithError("the title did not come up");
    return;
  }
  if (outstanding) game.start_four_requests(web, "http://maker.test/");
  for (auto _ : state) game.frame();
  state.counters["outstanding"] = web.pending();
  if (outstanding && web.pending() != 4) state.SkipWithError("the requests did not stay in flight");
}
void menu_frame_idle_fake(benchmark::State& state) { menu_frame_fake(state, false); }
void menu_frame_waiting_fake(benchmark::State& state) { menu_frame_fake(state, true); }
BENCHMARK(menu_frame_idle_fake)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(frames_measured);
BENCHMARK(menu_frame_waiting_fake)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(frames_measured);

// Through libcurl to a loopback server that never answers, as a player's game waits on a slow
// server: every frame polls four live transfers.
void menu_frame_curl(benchmark::State& state, bool outstanding) {
  silent_server server;
  if (!server.ok()) {
    state.SkipWithError("no loopback socket");
    return;
  }
  curl_http web;
  menu_game game(web);
  if (!game.at_title()) {
    state.SkipWithError("the title did not come up");
    return;
  }
  if (outstanding) game.start_four_requests(web, server.base_url());
  for (auto _ : state) game.frame();
  state.counters["outstanding"] = web.pending();
  if (outstanding && web.pending() != 4) state.SkipWithError("the requests did not stay in flight");
}
void menu_frame_idle_curl(benchmark::State& state) { menu_frame_curl(state, false); }
void menu_frame_waiting_curl(benchmark::State& state) { menu_frame_curl(state, true); }
BENCHMARK(menu_frame_idle_curl)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(frames_measured);
BENCHMARK(menu_frame_waiting_curl)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(frames_measured);

}  // namespace

BENCHMARK_MAIN();
