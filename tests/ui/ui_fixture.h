// A menu scene on the test game with the kit's pictures, and helpers to read what it drew and
// played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/catalogue.h"
#include "art/ui_art.h"
#include "content/globals.h"
#include "harness/test_game.h"
#include "platform/world.h"

namespace vm::game::test_ui {

inline picture_id pic(const char* name) { return art_registry::get().picture(name); }

class ui_test : public ::testing::Test {
 protected:
  test::test_game game;

  void SetUp() override {
    art::register_all();
    reset_globals(game.w());
    for (const char* name : {"menu", "playground"}) {
      scene s;
      s.name = name;
      game.w().add_scene(s);
    }
    game.w().start_scene("menu");
  }

  world& w() { return game.w(); }
  recording_gfx& rec() { return *game.recording(); }

  // How many clicks have sounded.
  int clicks() {
    const sound_id click = art_registry::get().sound("click");
    int n = 0;
    for (const auto& call : game.sound().log) n += call.snd == click ? 1 : 0;
    return n;
  }

  // The sprite records of the last frame drawn that show picture p.
  std::vector<const draw_record*> sprites_of(picture_id p) {
    std::vector<const draw_record*> out;
    for (const draw_record* r : rec().of("sprite"))
      if (r->pic == p) out.push_back(r);
    return out;
  }

  // Runs a frame with only its own drawing recorded.
  void run_recorded() {
    rec().clear();
    game.run(1);
  }
};

}  // namespace vm::game::test_ui
