// The test game: the platform's test world with the game's content folder and its log read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test_world.h"

namespace vm::test {

class test_game final : public test_world {
 public:
  // With pixels::real the world draws through the SDL software renderer
  // into memory, so screenshots show what a player would see.
  explicit test_game(pixels mode = pixels::recorded, std::uint64_t seed = 1, int width = 1366,
                     int height = 768);
  ~test_game() override;

  // A tap on an entity's position; false, tapping nothing, when it does not exist.
  bool tap_entity(entity_id id);
  // Runs frames until `done` holds; false when it still does not after `limit` frames.
  template <class F>
  bool run_until(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      run(1);
    }
    return done();
  }
  // Everything logged since the game was made (or since clear_log).
  std::vector<std::string> log() const;
  bool logged(const std::string& line) const;
  void clear_log();
};

}  // namespace vm::test
