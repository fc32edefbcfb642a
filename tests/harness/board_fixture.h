// A playground on the test game: levels written as records, loaded as the game loads them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "art/catalogue.h"
#include "board/controller.h"
#include "board/element.h"
#include "board/levelparser.h"
#include "board/ray.h"
#include "content/globals.h"
#include "content/upcalls.h"
#include "harness/level_records.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "play/game_gui.h"
#include "startup/scenes.h"

namespace vm::game::test_board {

using test::record;

// Board coordinates of a cell centre.
inline double cx(int column) { return 64.0 * column + 32; }
inline double cy(int row) { return 64.0 * row + 32; }
// Scene coordinates of a cell centre in the playground.
inline double sx(int column) { return 234.0 + 64 * column; }
inline double sy(int row) { return 128.0 + 64 * row; }

class board_test : public ::testing::Test {
 protected:
  test::test_game game;
  temp_folder data;

  void SetUp() override {
    art::register_all();
    reset_globals(game.w());
    glob(game.w()).directional = 0;
    register_scenes(game.w());
    game.w().find_scene("playground")->start = [](world& w) { w.create<levelparser>(0, 0); };
    upcalls_of(game.w()).create_controller = [](world& w) { w.create<game_gui>(0, 0); };
    game.w().places.data_dir = data.path();
  }

  // Loads a level string as level 0 of a levels file of its own.
  void load(const std::string& level) {
    ASSERT_TRUE(atomic_write(data.file("levels.dat"),
                             "[HEADER]\nbytes=4\nlevels=0\n[DATA]\n0=" + level + "\n"));
    glob(game.w()).level_selected = 0;
    // A second load in one test starts from an empty scene, as a scene change would.
    for (entity* e : game.w().each<entity>(true)) e->destroy();
    game.w().start_scene("playground");
    // Live at once, as the countdown would make it.
    if (board_controller* c = ctrl()) c->go_live();
  }

  ray* beam() { return game.w().first<ray>(true); }
  board_controller* ctrl() { return controller(game.w()); }
  template <class T>
  T* at(int column, int row) {
    return dynamic_cast<T*>(element_at(game.w(), column, row));
  }
  // One trace of the beam as it stands, without a frame.
  ray& trace() {
    ray* r = beam();
    r->trace();
    return *r;
  }
};

}  // namespace vm::game::test_board
