// The board's marks beside its colours, in real pixels: each teleport colour carries the dots of
// a die's face, and a switch's ring is lit for the strength it has left. VM_SCREENS_DIR, when
// set, keeps a copy of the picture.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art/catalogue.h"
#include "board/element.h"
#include "board/levelparser.h"
#include "board/switch_element.h"
#include "content/globals.h"
#include "content/upcalls.h"
#include "harness/level_records.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "startup/scenes.h"

namespace vm::game {
namespace {

using test::record;
using test::rgb;

class marks_test : public ::testing::Test {
 protected:
  test::test_game game{test::pixels::real};
  temp_folder data;
  temp_folder out;
  test::screen_pixels shot;

  void SetUp() override {
    art::register_all();
    reset_globals(game.w());
    glob(game.w()).directional = 0;
    register_scenes(game.w());
    game.w().find_scene("playground")->start = [](world& w) { w.create<levelparser>(0, 0); };
    upcalls_of(game.w()).create_controller = [](world& w) { w.create<game_gui>(0, 0); };
    game.w().places.data_dir = data.path();
  }
  void load(const std::string& level) {
    ASSERT_TRUE(atomic_write(data.file("levels.dat"),
                             "[HEADER]\nbytes=4\nlevels=0\n[DATA]\n0=" + level + "\n"));
    glob(game.w()).level_selected = 0;
    game.w().start_scene("playground");
    game.run(2);
  }
  void take(const std::string& name) {
    const std::string path = out.file(name);
    ASSERT_TRUE(game.screenshot(path));
    EXPECT_EQ(test::keep_copy(path, "VM_SCREENS_DIR"), "");
    ASSERT_TRUE(shot.load(path)) << IMG_GetError();
  }
  // The screen pixel at an offset from an element's centre.
  rgb near(const g_gameobj& e, double dx, double dy) {
    const view& v = game.w().current_view();
    return shot.at(int(std::lround(e.x - v.x + dx)), int(std::lround(e.y - v.y + dy)));
  }
  static bool white(rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  static bool dark(rgb p) { return p.r + p.g + p.b < 180; }
};

TEST_F(marks_test, teleport_colours_carry_their_dots_and_switch_rings_show_the_strength_left) {
  // Every colour's pair in two rows, and three switches: strong, half worn, nearly gone.
  std::string level = record(0, 8, tc_emitter, 0) + record(14, 0, tc_receiver, 2);
  for (int k = 0; k < 5; ++k) {
    level += record(1 + 2 * k, 1, tc_teleport_0 + k) + record(1 + 2 * k, 3, tc_teleport_0 + k);
  }
  const int strengths[] = {255, 128, 40};
  for (int i = 0; i < 3; ++i) level += record(3 + 3 * i, 6, tc_switch, 0, 0, no_tie, strengths[i]);
  load(level);
  take("marks.png");

  // The five places a die's dots can take, and which of them each colour's face fills.
  constexpr double s = 4.6;
  const std::vector<std::pair<double, double>> places{{0, 0}, {-s, -s}, {s, s}, {s, -s}, {-s, s}};
  const std::set<int> faces[5] = {{0}, {1, 2}, {0, 1, 2}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}};
  for (int k = 0; k < 5; ++k) {
    for (const int row : {1, 3}) {
      const g_gameobj* t = element_at(game.w(), 1 + 2 * k, row);
      ASSERT_NE(t, nullptr);
      for (int p = 0; p < 5; ++p) {
        const rgb px = near(*t, places[std::size_t(p)].first, places[std::size_t(p)].second);
        if (faces[k].count(p)) {
          EXPECT_TRUE(white(px)) << "colour " << k << " lacks dot " << p << ": " << px;
        } else {
          EXPECT_TRUE(dark(px)) << "colour " << k << " has a dot at " << p << ": " << px;
        }
      }
    }
  }
  // Each ring is lit from the top clockwise for the share of 255 left, and dark beyond it.
  for (int i = 0; i < 3; ++i) {
    const g_gameobj* sw = element_at(game.w(), 3 + 3 * i, 6);
    ASSERT_NE(sw, nullptr);
    const double left = strengths[i] / 255.0;
    auto ring_at = [&](double clockwise) {
      const double a = deg_to_rad(90 - clockwise);
      return near(*sw, 23 * std::cos(a), -23 * std::sin(a));
    };
    EXPECT_TRUE(white(ring_at(360 * left / 2)))
        << "switch " << i << ": " << ring_at(360 * left / 2);
    if (left < 1) {
      const double gone = 360 * left + 360 * (1 - left) / 2;
      EXPECT_TRUE(dark(ring_at(gone))) << "switch " << i << ": " << ring_at(gone);
    }
  }
}

}  // namespace
}  // namespace vm::game
