// What the maker's service costs a frame: the title screen idle, and with the news, the game
// count, an upload and a download all waiting on a server that never answers.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "content/globals.h"
#include "game/setup.h"
#include "platform/curl_http.h"
#include "platform/headless/headless_kit.h"
#include "platform/ini.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

using namespace vm;

// A port on 127.0.0.1 whose connections the kernel completes and nobody reads: every request
// sent there stays outstanding until its time-out.
class silent_port final {
 public:
  silent_port() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 64) != 0)
      return;
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~silent_port() {
    if (fd_ >= 0) ::close(fd_);
  }
  silent_port(const silent_port&) = delete;
  silent_port& operator=(const silent_port&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The game on the headless kit with real web requests, its maker's service at `base`.
struct online_game {
  temp_folder saves{"voltmender-bench-saves"};
  headless_kit kit{pixels::recorded};
  curl_http web;
  std::unique_ptr<world> w;

  explicit online_game(const std::string& base) {
    log_to_stderr(false);
    ini_file settings(saves.file("voltmender.dat"));
    settings.write_string("SERVICES", "maker_base_url", base);
    settings.close();
    services svc = kit.svc();
    svc.web = &web;
    w = std::make_unique<world>(svc, 1);
    w->places.data_dir = VM_BENCH_DATA_DIR;
    w->places.save_dir = saves.path();
    w->places.working_dir = saves.path();
    game::setup_game(*w);
  }
  void frame() {
    w->frame();
    kit.end_frame();
    if (recording_gfx* r = kit.recording()) r->clear();
  }
  bool reach_menu() {
    for (int i = 0; i < 600 && w->scene_name() != "menu"; ++i) frame();
    for (int i = 0; i < 30; ++i) frame();
    return w->scene_name() == "menu";
  }
};

// Nothing outstanding: the start-up's two questions were refused at once by a closed port.
void title_frame_idle(benchmark::State& state) {
  int closed = 0;
  {
    const silent_port probe;
    closed = probe.port();
  }
  online_game game("http://127.0.0.1:" + std::to_string(closed) + "/");
  if (!game.reach_menu() || game.web.pending() != 0) {
    state.SkipWithError("the title did not come up with nothing outstanding");
    return;
  }
  for (auto _ : state) game.frame();
}
BENCHMARK(title_frame_idle)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The news and the game count from the start-up, with an upload and a download beside them,
// all waiting.
void title_frame_four_requests_waiting(benchmark::State& state) {
  const silent_port server;
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  online_game game(base);
  if (!game.reach_menu()) {
    state.SkipWithError("the title did not come up");
    return;
  }
  const http_headers bearer{"Authorization: Bearer bench-token"};
  game.web.post(base + "vm/savedata.php?", "sc=%7B%7D&fb=123", bearer);
  game.web.get(base + "vm/loaddata.php?fb=123", bearer);
  for (int i = 0; i < 10; ++i) game.frame();
  if (game.web.pending() != 4) {
    state.SkipWithError("the four requests are not all waiting");
    return;
  }
  for (auto _ : state) game.frame();
  if (game.web.pending() != 4) state.SkipWithError("a request ended while measured");
}
BENCHMARK(title_frame_four_requests_waiting)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
