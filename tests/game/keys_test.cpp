// Every key the game knows, pressed in every scene of a normal run, leaves the player on a
// screen that shows something and still answers the back key: no key strands the player.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "board/controller.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "menus/menu_controller.h"
#include "platform/app.h"
#include "platform/input.h"
#include "play/game_pause.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

// Every code the window's key map gives: back, Escape, F12, Enter, minus and the digits.
const int handled_keys[] = {key_back, key_escape, key_f12, 13,  '-', '0', '1', '2',
                            '3',      '4',        '5',     '6', '7', '8', '9'};

// A scene of a normal run, and how the run gets there.
struct scene_case {
  const char* scene;
  int level;  // started straight in play on this level, or -1 for the title screen
};

// One run of the game from its start, brought to a scene.
class one_run {
 public:
  test::test_game game;

  world& w() { return game.w(); }

  // From the start to the moment the scene is ready for a key.
  bool reach(const scene_case& c) {
    app_options opts;
    opts.level = c.level;
    setup_game(w(), opts);
    const std::string want = c.scene;
    if (want == "boot") return true;  // the key comes in the very first frame
    return game.run_until(
        [&] {
          if (w().scene_name() != want) return false;
          if (want == "menu") return menu_which(w()) >= 0;
          if (want == "playground") return controller_active(w());
          return true;
        },
        600);
  }

  // What the back key may change: the scene, the screen of the menu, an open question, the
  // pause panel.
  std::string what_shows() {
    std::string s = w().scene_name();
    if (s == "menu") s += " screen " + std::to_string(menu_which(w()));
    if (confirm_open(w())) s += ", a question";
    if (game_pause_exists(w())) s += ", paused";
    return s;
  }

  // Drawing calls of one frame, beside beginning and presenting it.
  int drawn_in_a_frame() {
    recording_gfx& rec = *game.recording();
    rec.clear();
    game.run(1);
    int n = 0;
    for (const draw_record& r : rec.records) n += r.op != "begin_frame" && r.op != "present";
    return n;
  }
};

void PrintTo(const scene_case& c, std::ostream* os) { *os << c.scene; }

class keys_test : public ::testing::TestWithParam<scene_case> {};

TEST_P(keys_test, every_key_leaves_a_screen_that_draws_and_answers_the_back_key) {
  for (const int key : handled_keys) {
    SCOPED_TRACE("key " + std::to_string(key));
    one_run run;
    ASSERT_TRUE(run.reach(GetParam())) << "never reached " << GetParam().scene;
    run.game.key(key);
    run.game.run(5);
    // The opening scenes hand over by themselves: wait for the title screen or play.
    run.game.run_until(
        [&] { return run.w().scene_name() != "boot" && run.w().scene_name() != "splash"; }, 600);
    run.game.run(60);
    EXPECT_GT(run.drawn_in_a_frame(), 0) << "nothing drawn in " << run.w().scene_name();
    const std::string before = run.what_shows();
    run.game.key(key_back);
    run.game.run(40);
    EXPECT_NE(run.what_shows(), before) << "the back key changed nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(normal_run, keys_test,
                         ::testing::Values(scene_case{"boot", -1}, scene_case{"splash", -1},
                                           scene_case{"menu", -1}, scene_case{"playground", 15}),
                         [](const ::testing::TestParamInfo<scene_case>& info) {
                           return std::string(info.param.scene);
                         });

}  // namespace
}  // namespace vm::game
