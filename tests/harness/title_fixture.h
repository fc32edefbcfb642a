// The whole game booted through the splash to its title screen, for tests of the menus.
#pragma once

#include <gtest/gtest.h>

#include "game/setup.h"
#include "harness/test_game.h"

namespace vm::test {

class title_screen_test : public ::testing::Test {
 protected:
  test_game game;

  void SetUp() override {
    game::setup_game(game.w());
    for (int i = 0; i < 400 && game.w().scene_name() != "menu"; ++i) game.run();
    ASSERT_EQ(game.w().scene_name(), "menu");
    game.run();
  }

  world& w() { return game.w(); }
};

}  // namespace vm::test
