// The editor scene started as `--editor` does, on a copy of the shipped content folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/content_files.h"
#include "editor/ed_object.h"
#include "editor/ed_ops.h"
#include "editor/editor.h"
#include "editor/level.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "platform/app.h"
#include "platform/files.h"

namespace vm::test {

class editor_fixture : public ::testing::Test {
 protected:
  test_game game;

  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string dir = game.save_file("content");
    fs::copy(VM_TEST_DATA_DIR, dir, fs::copy_options::recursive);
    game.w().places.data_dir = dir;
    app_options opts;
    opts.editor = true;
    game::setup_game(game.w(), opts);
    game.run(2);
    ASSERT_EQ(game.w().scene_name(), "editor");
  }
  void TearDown() override { set_atomic_write_fault({}); }

  world& w() { return game.w(); }
  editor::editor& ed() { return *editor::editor_of(w()); }
  editor::ed_object& palette() { return *ed().palette(); }
  const editor::level& compiler() { return *w().first<editor::level>(true); }
  std::string levels_path() { return game::levels_file_path(w().places); }

  // The board element standing on a cell, or null.
  editor::ed_object* at(int column, int row) {
    for (editor::ed_object* o : w().each<editor::ed_object>(true))
      if (!o->Adam && o->x == editor::cell_centre_x(column) && o->y == editor::cell_centre_y(row))
        return o;
    return nullptr;
  }
  int board_count() {
    int n = 0;
    for (const editor::ed_object* o : w().each<editor::ed_object>(true)) n += o->Adam ? 0 : 1;
    return n;
  }
  // Loads a board of the given string into the editor, as a level of levels.dat would be.
  void board(const std::string& level_string) {
    editor::ed_parse_level(w(), level_string);
    game.run(1);
  }

  // Pointer 0 down, moved and up, a frame each.
  void press(double x, double y) {
    game.press(x, y);
    game.run(1);
  }
  void move(double x, double y) {
    game.move(x, y);
    game.run(1);
  }
  void release(double x, double y) {
    game.release(x, y);
    game.run(1);
  }
  void drag(double x0, double y0, double x1, double y1) {
    press(x0, y0);
    move((x0 + x1) / 2, (y0 + y1) / 2);
    move(x1, y1);
    release(x1, y1);
  }
  void tap(double x, double y) {
    press(x, y);
    release(x, y);
  }
  // Types a number into the open integer prompt and confirms it.
  void answer(const std::string& digits) {
    for (const char c : digits) game.key(c == '-' ? 45 : c);
    game.key(13);
    game.run(2);
  }
  void cancel() {
    game.key(27);
    game.run(2);
  }
};

}  // namespace vm::test
