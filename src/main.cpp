// Voltmender: reads the command line, then runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "game/setup.h"
#include "platform/app.h"
#include "platform/world.h"

namespace {

void setup(vm::world& w, const vm::app_options& opts) { vm::game::setup_game(w, opts); }

}  // namespace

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
