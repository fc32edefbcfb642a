// A full disk or a read-only folder is said once a run, so a player is never left unknowing.
#include "content/save_warning.h"

#include "platform/log.h"

namespace vm::game {
namespace {

struct save_warning_state {
  bool told = false;
};

}  // namespace

void save_failed(world& w, const std::string& path, const std::string& why) {
  log_line("Cannot save " + path + ": " + why);
  save_warning_state& s = w.part<save_warning_state>();
  if (s.told) return;
  s.told = true;
  w.show_message("Progress could not be saved: " + why);
}

bool save_failure_told(const world& w) { return w.part<save_warning_state>().told; }

}  // namespace vm::game
