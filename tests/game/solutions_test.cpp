// Every shipped level's winning plan, as the level checker finds it, played through the real
// game in one attempt: taps on the mirrors and holds on the rotate buttons at the planned frames,
// the clock and the meter running, the win seen in the very frame the plan says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/glitch.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "board/rotate_but.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "game/setup.h"
#include "harness/shipped_set.h"
#include "harness/test_game.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "play/tutorial_msg.h"
#include "solver/check.h"
#include "ui/buttons.h"

namespace vm::game {
namespace {

std::vector<int> shipped_levels() { return test::shipped_levels_to_play(); }

class played_plan : public testing::TestWithParam<int> {
 protected:
  test::test_game game;
  int live = 0;     // live frames played
  int won_at = -1;  // the live frame whose controller saw the contact

  world& w() { return game.w(); }
  game_gui* ctrl() { return the_game_gui(w()); }

  // One frame; glitches are taken away as they come, as the plan assumes none comes.
  void frame() {
    game.run(1);
    ++live;
    for (glitch* g : w().each<glitch>(true)) g->destroy();
    if (won_at < 0 && ctrl() && ctrl()->mess_shown == 1 && truthy(ctrl()->connected)) won_at = live;
  }
  void advance_to(int f) {
    while (live < f && won_at < 0) frame();
  }
  point screen(double x, double y) {
    const view& v = w().current_view();
    return {x - v.x, y - v.y};
  }

  // Boots the game straight into the level and waits for the attempt to go live, stepping
  // through any tutorial pages on the way.
  void start(int level) {
    app_options opts;
    opts.level = level;
    setup_game(w(), opts);
    for (int i = 0; i < 3000 && !(ctrl() && truthy(ctrl()->active)); ++i) {
      if (const tutorial_msg* t = w().first<tutorial_msg>(true)) {
        const entity* tick = w().find(t->my_tick);
        if (tick && t->width >= t->w_obj) game.tap_world(tick->x, tick->y);
      }
      game.run(1);
    }
    ASSERT_TRUE(ctrl() && truthy(ctrl()->active)) << "play never began";
    live = 1;  // the frame in which the countdown made the attempt live
  }

  void play(const solver::planned_move& m) {
    advance_to(m.decided_at);
    if (won_at >= 0) return;
    const mirror* mirror_here = nullptr;
    for (const mirror* x : w().each<mirror>(true))
      if (x->column() == m.column && x->row() == m.row) mirror_here = x;
    ASSERT_NE(mirror_here, nullptr);
    const rotate_but* button = nullptr;
    for (const rotate_but* b : w().each<rotate_but>(true))
      if (b->direction() == (m.steps > 0 ? 1 : -1)) button = b;
    ASSERT_NE(button, nullptr);
    const point at = screen(mirror_here->x, mirror_here->y);
    const point hold = screen(button->x, button->y);
    game.press(at.x, at.y);
    frame();
    game.release(at.x, at.y);
    game.press(hold.x, hold.y);
    advance_to(m.last_turn());
    game.release(hold.x, hold.y);
  }
};

TEST_P(played_plan, wins_in_the_frame_the_checker_planned) {
  const int n = GetParam();
  const solver::level_result r = solver::check_level(test::shipped_places(), n);
  ASSERT_EQ(r.outcome, solver::verdict::solved) << solver::result_line(r);
  ASSERT_GE(r.full, 0) << solver::result_line(r);
  start(n);
  ASSERT_FALSE(HasFatalFailure());
  if (tutorial_first_msg(n) < 0) {
    // Without tutorial pages the attempt opens as the checker assumes: the clock's next tick
    // is as far away in the game as in the plan.
    EXPECT_EQ(ctrl()->timers[game_gui::clock_timer], solver::standard_opening.clock_timer - 1);
  }
  for (const solver::planned_move& m : r.full_win.moves) {
    play(m);
    ASSERT_FALSE(HasFatalFailure());
  }
  for (int i = 0; i < 600 && won_at < 0; ++i) frame();
  EXPECT_EQ(won_at, r.full_win.won_at) << solver::describe_moves(r.full_win.moves);
  EXPECT_EQ(glob(w()).switchs, 0);
  EXPECT_GT(ctrl()->time, 0);
  const ray* beam = w().first<ray>(true);
  ASSERT_NE(beam, nullptr);
  EXPECT_LT(beam->load_level, 255);
}

INSTANTIATE_TEST_SUITE_P(shipped, played_plan, testing::ValuesIn(shipped_levels()));

}  // namespace
}  // namespace vm::game
