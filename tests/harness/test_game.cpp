// The test game's content folder and its log helpers.
#include "harness/test_game.h"

#include <algorithm>

#include "platform/log.h"

namespace vm::test {

test_game::test_game(pixels mode, std::uint64_t seed, int width, int height)
    : test_world(mode, seed, width, height) {
  log_to_stderr(false);
  log_capture(true);
  log_clear_captured();
  w().places.data_dir = VM_TEST_DATA_DIR;
}

test_game::~test_game() {
  log_capture(false);
  log_clear_captured();
}

bool test_game::tap_entity(entity_id id) {
  const entity* e = w().find(id);
  if (!e) return false;
  tap_world(e->x, e->y);
  return true;
}

std::vector<std::string> test_game::log() const { return log_captured(); }

bool test_game::logged(const std::string& line) const {
  const auto& lines = log_captured();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void test_game::clear_log() { log_clear_captured(); }

}  // namespace vm::test
