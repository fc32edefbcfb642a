// Retry from the failure message and from the pause panel: the same level again through the
// curtains, straight to the countdown, counted as a new game; its button clear of the others.
#include "platform/input.h"
#include "play/attempt_fixture.h"
#include "play/countdown.h"
#include "play/courtain.h"
#include "play/game_mess.h"
#include "play/game_pause.h"
#include "play/retry_but.h"
#include "play/tutorial_msg.h"
#include "progress/inventory.h"
#include "ui/boxed.h"

namespace vm::game::test_play {
namespace {

class retry_test : public attempt_test {
 protected:
  void SetUp() override {
    attempt_test::SetUp();
    dg_new_inventory(w(), 2);
  }
  game_gui* gui() { return the_game_gui(w()); }
  double games() { return glob(w()).player_scope.number("stats_games", 0); }

  // Plays a tutorial level up to live play, ticking through its pages.
  void live_after_the_pages(int level) {
    play_level(level);
    for (int i = 0; i < 2000 && !(gui() && truthy(gui()->active)); ++i) {
      if (const tutorial_msg* t = w().first<tutorial_msg>(true)) {
        const entity* tick = w().find(t->my_tick);
        if (tick && t->width >= t->w_obj) game.tap_world(tick->x, tick->y);
      }
      game.run(1);
    }
    ASSERT_TRUE(gui() && truthy(gui()->active));
  }
  gb_retry* wait_for_retry() {
    for (int i = 0; i < 120 && !w().exists<gb_retry>(true); ++i) game.run(1);
    game.run(20);  // the panel at rest
    return w().first<gb_retry>(true);
  }
  // No other button of the panel lies under the retry button.
  void expect_clear_of_the_others(const gb_retry& retry) {
    const rect r = retry.bounds();
    for (const generic_button* e : w().each<generic_button>(true)) {
      if (e == &retry || !e->has_extent()) continue;
      rect o = e->bounds();
      // A boxed button answers over its whole box.
      if (const auto* b = dynamic_cast<const boxed_button*>(e))
        o = {b->x - b->width / 2, b->y - b->height / 2, b->width, b->height};
      const bool apart =
          r.right() <= o.x || o.right() <= r.x || r.bottom() <= o.y || o.bottom() <= r.y;
      EXPECT_TRUE(apart) << "the retry button overlaps a button at " << e->x << ", " << e->y;
    }
  }
};

TEST_F(retry_test, from_a_time_out_or_a_pause_the_level_opens_again_on_the_countdown) {
  enum class from { time_out, pause };
  for (const from f : {from::time_out, from::pause}) {
    SCOPED_TRACE(f == from::time_out ? "after a time-out" : "from the pause panel");
    live_after_the_pages(1);
    if (HasFatalFailure()) return;
    if (f == from::time_out) {
      gui()->time = 0;
    } else {
      game.key(key_back);
    }
    gb_retry* retry = wait_for_retry();
    ASSERT_NE(retry, nullptr);
    expect_clear_of_the_others(*retry);
    const double before = games();
    game.tap_world(retry->x, retry->y);
    EXPECT_EQ(games(), before + 1);
    ASSERT_TRUE(w().exists<courtain>(true));
    // The curtain closes, the playground starts again, and the curtain opens on the countdown.
    bool paged = false, counted = false;
    for (int i = 0; i < 200 && !counted; ++i) {
      game.run(1);
      paged = paged || w().exists<tutorial_msg>(true);
      counted = w().exists<countdown>(true);
    }
    EXPECT_TRUE(counted);
    EXPECT_FALSE(paged);
    EXPECT_EQ(w().scene_name(), "playground");
    EXPECT_FALSE(w().exists<game_mess>(true) || w().exists<game_pause>(true));
    ASSERT_NE(gui(), nullptr);
    EXPECT_EQ(gui()->time, 120);
    EXPECT_EQ(games(), before + 1);
    // Started again from the menus, the level shows its pages as ever.
    play_level(1);
    bool pages_again = false;
    for (int i = 0; i < 100 && !pages_again; ++i) {
      game.run(1);
      pages_again = w().exists<tutorial_msg>(true);
    }
    EXPECT_TRUE(pages_again);
  }
}

}  // namespace
}  // namespace vm::game::test_play
