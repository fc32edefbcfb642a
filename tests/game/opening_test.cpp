// The solver's clock is the game's: every way into a level (the menus, --level, Retry) opens the
// attempt on the board and the clock the solver starts from, and a board whose win needs every
// frame of the clock is won in the game exactly when the solver says it is, and lost one frame
// of beam later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/element.h"
#include "content/globals.h"
#include "content/level_codec.h"
#include "game/setup.h"
#include "harness/level_records.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "play/retry_but.h"
#include "solver/check.h"
#include "solver/live.h"

namespace vm::game {
namespace {

element_record piece(int column, int row, int code, int b0 = 0, int b1 = 0, int tie = no_tie,
                     int b3 = 0) {
  return {column, row, code, {b0, b1, tie, b3}};
}

// The first level of the first pack after the tutorial, reached from the menus by taps.
constexpr int first_pack_level = 6;

// The whole game on a copy of the shipped content whose level 6 is a board of the test's own.
class opening_test : public ::testing::Test {
 protected:
  test::test_game game;
  temp_folder data;

  world& w() { return game.w(); }
  game_gui* ctrl() { return the_game_gui(w()); }

  void put_level(const std::vector<element_record>& board) {
    for (const char* f : {"english.ini", "pack_00.dat", "pack_01.dat", "pack_02.dat"}) {
      const auto text = read_file(std::string(VM_TEST_DATA_DIR) + "/" + f);
      ASSERT_TRUE(text && atomic_write(data.file(f), *text)) << f;
    }
    std::string levels = read_file(std::string(VM_TEST_DATA_DIR) + "/levels.dat").value_or("");
    const std::string key = "\n" + std::to_string(first_pack_level) + "=";
    const std::size_t at = levels.find(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = levels.find('\n', at + 1);
    levels = levels.substr(0, at) + key + write_level(board) + levels.substr(end);
    ASSERT_TRUE(atomic_write(data.file("levels.dat"), levels));
    w().places.data_dir = data.path();
  }

  // Runs until a new controller has been made, then until its attempt goes live; the frames in
  // between are the opening. The game's board is read at the end of the first live frame.
  int open_attempt() {
    const entity_id before = ctrl() ? ctrl()->id() : no_entity;
    for (int i = 0; i < 2000 && !(ctrl() && ctrl()->id() != before); ++i) game.run(1);
    if (!(ctrl() && ctrl()->id() != before)) return -1;
    int frames = 0;
    for (; frames < 2000 && !truthy(ctrl()->active); ++frames) game.run(1);
    return frames;
  }

  // The game's board after its first live frame against the solver's start played one frame.
  void expect_the_solvers_start(const std::vector<element_record>& board) {
    const solver::sim_state in_game = solver::live_state(w());
    solver::simulator sim(solver::start_state(board, solver::standard_opening));
    sim.frame();
    const solver::sim_state& planned = sim.state();
    EXPECT_TRUE(solver::same_board(in_game, planned));
    ASSERT_EQ(in_game.el.size(), planned.el.size());
    for (std::size_t i = 0; i < in_game.el.size(); ++i) {
      EXPECT_EQ(in_game.el[i].position, planned.el[i].position) << "element " << i;
      EXPECT_EQ(in_game.el[i].angle, planned.el[i].angle) << "element " << i;
    }
    EXPECT_EQ(in_game.clock_timer, planned.clock_timer);
    EXPECT_EQ(in_game.time, planned.time);
    EXPECT_EQ(in_game.load_level, planned.load_level);
  }
};

// A mirror and a door that turn by themselves from odd starts, so that every frame of the
// opening shows in where they stand when play begins.
std::vector<element_record> turning_board() {
  return {piece(0, 4, tc_emitter, 0),
          piece(3, 4, tc_mirror, 4),
          piece(14, 4, tc_receiver, 2),
          piece(8, 8, tc_mirror, 3, 1),
          piece(8, 6, tc_adoor, 3, 2),
          piece(11, 1, tc_rdoor, 5, 1),
          piece(5, 7, tc_switch, 0, 0, no_tie, 40)};
}

TEST_F(opening_test, every_way_into_a_level_opens_on_the_solvers_start) {
  const std::vector<element_record> board = turning_board();
  put_level(board);
  if (HasFatalFailure()) return;
  const int opening = solver::standard_opening.frames + 1;  // the live frame ends it

  {
    SCOPED_TRACE("--level");
    app_options o;
    o.level = first_pack_level;
    setup_game(w(), o);
    EXPECT_EQ(open_attempt(), opening);
    expect_the_solvers_start(board);
  }
  {
    SCOPED_TRACE("Retry from the pause panel");
    game.key(key_back);
    gb_retry* retry = nullptr;
    for (int i = 0; i < 200 && !(retry = w().first<gb_retry>(true)); ++i) game.run(1);
    ASSERT_NE(retry, nullptr);
    game.run(30);  // the panel at rest
    game.tap_world(retry->x, retry->y);
    EXPECT_EQ(open_attempt(), opening);
    expect_the_solvers_start(board);
  }
}

TEST_F(opening_test, the_menus_open_the_level_on_the_solvers_start) {
  const std::vector<element_record> board = turning_board();
  put_level(board);
  if (HasFatalFailure()) return;
  setup_game(w());
  for (int i = 0; i < 400 && w().scene_name() != "menu"; ++i) game.run(1);
  ASSERT_EQ(w().scene_name(), "menu");
  // The title, the first pack after the tutorial, its first robot, its first level: each tap
  // once the camera has come to rest on the screen before it.
  for (const point p : {point{683, 500}, point{617, 400}, point{400, 360}, point{603, 316}}) {
    game.run(40);
    game.tap(p.x, p.y);
  }
  EXPECT_EQ(open_attempt(), solver::standard_opening.frames + 1);
  EXPECT_EQ(int(glob(w()).level_selected), first_pack_level);
  expect_the_solvers_start(board);
}

// Twenty-nine switches the beam wears one after another with no move: twenty-eight of 255
// frames and a last one of `last`, before a receiver behind an exit that their breaking opens.
std::vector<element_record> long_fuse(int last) {
  std::vector<int> strengths(28, 255);
  strengths.push_back(last);
  return test::snake_records(strengths);
}

TEST_F(opening_test, the_last_winnable_frame_of_the_clock_is_the_same_in_the_game_and_the_solver) {
  // The solver's last winnable strength of the last switch: one more frame of beam loses.
  int last = -1;
  for (int s = 1; s <= 255; ++s) {
    const solver::level_result r = solver::check_level_string(write_level(long_fuse(s)), 0);
    if (r.outcome != solver::verdict::solved) break;
    last = s;
  }
  ASSERT_GT(last, 0);
  ASSERT_LT(last, 255);
  const solver::level_result won = solver::check_level_string(write_level(long_fuse(last)), 0);
  ASSERT_EQ(won.outcome, solver::verdict::solved);
  // The win is seen in the clock's very last frame: the one whose tick would end the attempt,
  // where a contact seen comes first.
  EXPECT_EQ(won.shortest.won_at, solver::standard_opening.clock_timer +
                                     (solver::attempt_seconds - 1) * solver::clock_frames);
  EXPECT_EQ(solver::check_level_string(write_level(long_fuse(last + 1)), 0).outcome,
            solver::verdict::unsolvable);

  for (const int s : {last, last + 1}) {
    SCOPED_TRACE("last switch of " + std::to_string(s) + " frames");
    put_level(long_fuse(s));
    if (HasFatalFailure()) return;
    app_options o;
    o.level = first_pack_level;
    setup_game(w(), o);
    ASSERT_EQ(open_attempt(), solver::standard_opening.frames + 1);
    int live = 1, won_at = -1;
    while (live < 8000 && ctrl() && ctrl()->mess_shown == 0) {
      game.run(1);
      ++live;
      if (won_at < 0 && ctrl() && ctrl()->mess_shown == 1 && truthy(ctrl()->connected))
        won_at = live;
    }
    if (s == last) {
      EXPECT_EQ(won_at, won.shortest.won_at);
    } else {
      EXPECT_EQ(won_at, -1) << "won in the game at " << won_at;
      ASSERT_NE(ctrl(), nullptr);
      EXPECT_EQ(ctrl()->time, 0);
    }
  }
}

}  // namespace
}  // namespace vm::game
