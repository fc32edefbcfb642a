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
#include "harness/plan_in_game.h"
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
  test::plan_in_game plan{game};

  world& w() { return game.w(); }
  game_gui* ctrl() { return the_game_gui(w()); }

  // Boots the game straight into the level and waits for the attempt to go live, stepping
  // through any tutorial pages on the way; glitches are taken away as they come, as the plan
  // assumes none comes.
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
    plan.reset(1);  // the frame in which the countdown made the attempt live
    plan.after_frame = [this] {
      for (glitch* g : w().each<glitch>(true)) g->destroy();
    };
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
  plan.play_all(r.full_win);
  EXPECT_EQ(plan.won_at, r.full_win.won_at) << solver::describe_moves(r.full_win.moves);
  EXPECT_EQ(glob(w()).switchs, 0);
  EXPECT_GT(ctrl()->time, 0);
  const ray* beam = w().first<ray>(true);
  ASSERT_NE(beam, nullptr);
  EXPECT_LT(beam->load_level, 255);
}

INSTANTIATE_TEST_SUITE_P(shipped, played_plan, testing::ValuesIn(shipped_levels()));

}  // namespace
}  // namespace vm::game
