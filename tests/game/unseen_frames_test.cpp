// A picture taken after frames left unrasterised is the picture of a run that drew every frame.
// VM_SCREENS_DIR, when set, keeps a copy of every picture.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/setup.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "platform/app.h"

namespace vm::game {
namespace {

struct tap_at {
  int frame;  // the press goes in at the start of this frame, the release in the next
  double x, y;
};

struct run_plan {
  int level = -1;  // -1 boots through the splash to the title
  std::vector<tap_at> taps;
  std::vector<int> pictures;  // frames whose picture is saved, in order
};

// Plays the plan through a fresh game and saves the pictures of its frames, named by `tag`.
std::vector<std::string> play(const run_plan& plan, bool skip_unseen, const temp_folder& out,
                              const std::string& tag) {
  test::test_game game{test::pixels::real};
  game.graphics().skip_unseen_frames(skip_unseen);
  app_options opts;
  opts.level = plan.level;
  setup_game(game.w(), opts);
  std::vector<std::string> paths;
  std::size_t next_tap = 0, next_picture = 0;
  for (int frame = 1; next_picture < plan.pictures.size(); ++frame) {
    if (next_tap < plan.taps.size()) {
      const tap_at& t = plan.taps[next_tap];
      if (t.frame == frame) game.press(t.x, t.y);
      if (t.frame + 1 == frame) {
        game.release(t.x, t.y);
        ++next_tap;
      }
    }
    if (plan.pictures[next_picture] == frame) {
      paths.push_back(out.file(tag + "_" + std::to_string(frame) + ".png"));
      EXPECT_TRUE(game.screenshot(paths.back())) << paths.back();
      EXPECT_EQ(test::keep_copy(paths.back(), "VM_SCREENS_DIR"), "");
      ++next_picture;
    } else {
      game.run(1);
    }
  }
  return paths;
}

// Pixels that differ between two pictures of one size; -1 when they cannot be compared.
int differing_pixels(const test::screen_pixels& a, const test::screen_pixels& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const test::rgb p = a.at(x, y), q = b.at(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
    }
  }
  return n;
}

void expect_same_pictures(const run_plan& plan) {
  temp_folder out;
  const std::vector<std::string> skipped = play(plan, true, out, "skipped");
  const std::vector<std::string> drawn = play(plan, false, out, "drawn");
  ASSERT_EQ(skipped.size(), plan.pictures.size());
  ASSERT_EQ(drawn.size(), plan.pictures.size());
  for (std::size_t i = 0; i < plan.pictures.size(); ++i) {
    test::screen_pixels a, b;
    ASSERT_TRUE(a.load(skipped[i])) << IMG_GetError();
    ASSERT_TRUE(b.load(drawn[i])) << IMG_GetError();
    // A black picture would match a black one: the frame must show something.
    const int lit =
        a.count(0, 0, a.width(), a.height(), [](test::rgb p) { return p.r + p.g + p.b > 60; });
    EXPECT_GT(lit, a.width() * a.height() / 50) << "frame " << plan.pictures[i];
    EXPECT_EQ(differing_pixels(a, b), 0) << "frame " << plan.pictures[i];
  }
}

TEST(unseen_frames, the_title_and_its_glide_to_the_packs_look_as_if_every_frame_was_drawn) {
  // The splash, the title's first frame, the start tapped and the glide under way, the packs.
  run_plan plan;
  plan.taps = {{200, 683, 500}};
  plan.pictures = {150, 190, 214, 232};
  expect_same_pictures(plan);
}

TEST(unseen_frames, a_busy_board_in_play_looks_as_if_every_frame_was_drawn) {
  // Level 8 with its mines and teleports: the curtain opening, the countdown, the beam live.
  run_plan plan;
  plan.level = 8;
  plan.pictures = {40, 120, 260};
  expect_same_pictures(plan);
}

}  // namespace
}  // namespace vm::game
