// Voltmender: reads the command line, then runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "game/setup.h"
#include "platform/app.h"
#include "platform/world.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "game/report.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The page may ask where the game stands (its browser test does): the running world, while
// there is one.
vm::world* running_world = nullptr;
#endif

void setup(vm::world& w, const vm::app_options& opts) {
  vm::game::setup_game(w, opts);
#ifdef __EMSCRIPTEN__
  running_world = &w;
  w.before_exit = [inner = w.before_exit](vm::world& ending) {
    if (inner) inner(ending);
    running_world = nullptr;
  };
#endif
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The run's report (what --report writes at the end) as it stands now; empty before start-up.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vm_state_report() {
  static std::string text;
  text = running_world ? vm::game::state_report(*running_world) : std::string();
  return text.c_str();
}
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = vm::parse_command_line(args, error);
  if (!opts) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), vm::usage_text().c_str());
    return 2;
  }
  if (opts->help) {
    std::printf("%s", vm::usage_text().c_str());
    return 0;
  }
  return vm::run_app(*opts, setup);
}
