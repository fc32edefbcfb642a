// A playground wired as the game wires it, on levels that hold nothing but their number.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/catalogue.h"
#include "board/controller.h"
#include "board/levelparser.h"
#include "content/globals.h"
#include "harness/board_fixture.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "play/game_gui.h"
#include "play/transitions.h"
#include "startup/scenes.h"

namespace vm::game::test_play {

class attempt_test : public test_board::board_test {
 protected:
  void SetUp() override {
    board_test::SetUp();
    // Every message reads "message N", so a page shows which text it took.
    for (int i = 0; i < 200; ++i) glob(game.w()).mess.push_back("message " + std::to_string(i));
    upcalls_of(game.w()).create_curtain = [](world& w) { create_courtain(w, 1); };
    std::string levels = "[HEADER]\nbytes=4\nlevels=10\n[DATA]\n";
    for (int i = 0; i < 10; ++i) levels += std::to_string(i) + "=\n";
    ASSERT_TRUE(atomic_write(data.file("levels.dat"), levels));
  }

  // Starts an attempt at a global level; the curtain opens from the next frame on. A second
  // attempt in one test starts from an empty scene, as a scene change would leave it.
  void play_level(int level) {
    for (entity* e : game.w().each<entity>(true)) e->destroy();
    glob(game.w()).level_selected = level;
    game.w().start_scene("playground");
  }

  // An empty playground, for pieces tested on their own.
  void empty_playground() {
    for (entity* e : game.w().each<entity>(true)) e->destroy();
    game.w().find_scene("playground")->start = nullptr;
    game.w().start_scene("playground");
  }

  world& w() { return game.w(); }
  // How often a sound has been started.
  int plays(const std::string& name) {
    const sound_id snd = art_registry::get().sound(name);
    int n = 0;
    for (const auto& c : game.sound().log) n += c.snd == snd ? 1 : 0;
    return n;
  }
};

}  // namespace vm::game::test_play
