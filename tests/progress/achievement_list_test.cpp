// The achievements button's badge and the list: its title percentage, pictures, locks and pips.
#include "progress/achievement_list.h"

#include <gtest/gtest.h>

#include "art/shop_art.h"
#include "content/globals.h"
#include "content/settings.h"
#include "game/setup.h"
#include "harness/test_game.h"
#include "harness/title_fixture.h"
#include "menus/menu_controller.h"
#include "platform/files.h"
#include "progress/achievements.h"
#include "progress/store.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// Opens the achievements list from the booted title screen and checks what it draws by searching
// the recorded draw calls. A test puts levels or grants into the game, taps the list's button,
// waits until the camera rests and then looks at the draws of one fresh frame. The list is looked
// up in the world at every use, so a null result means it is closed, and the search for its
// pictures works only while it is open.
class achievement_list_test : public test::title_screen_test {
 protected:
  achievement_list* list() { return w().first<achievement_list>(true); }

  // Achievements are numbered from 1 and the vector from 0, so levels[2] is the level of
  // achievement 3. The vector needs an entry for every achievement, as no bounds are checked.
  void set_levels(const std::vector<int>& levels) {
    for (int n = 1; n <= achievement_count; ++n)
      glob(game.w()).player_scope.set(achievement_key(n), levels[n - 1]);
  }
  void open_list() {
    game.tap(350, 698);
    // Gives the camera at most 200 frames to come to rest, so a pan that never ends fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
    // Dropping the records here leaves the draws of the single frame below; otherwise the counts
    // of locks and pips would add up over the whole pan.
    game.recording()->records.clear();
    game.run();
    ASSERT_NE(list(), nullptr);
  }
  // The sprites of `picture` drawn into the list's canvas in the last frame.
  std::vector<const draw_record*> drawn(const char* picture) {
    std::vector<const draw_record*> out;
    const picture_id pic = art_registry::get().picture(picture);
    for (const draw_record* r : game.recording()->of("sprite"))
      if (r->pic == pic && r->target == list()->surf) out.push_back(r);
    return out;
  }
};

std::vector<int> all_complete() {
  std::vector<int> v;
  for (int n = 1; n <= achievement_count; ++n) v.push_back(achievement_get_maxlevel(n));
  return v;
}

TEST_F(achievement_list_test, TheTitleShowsTheWholePercentageOfLevelsRoundedDown) {
  std::vector<int> but_13_14 = all_complete();
  // Indices 12 and 13 are achievements 13 and 14. Without them 22 of the 24 levels remain, which
  // is 91.67 percent: 91 when rounded down, where rounding to the nearest would show 92.
  but_13_14[12] = but_13_14[13] = 0;
  std::vector<int> one_level(16, 0);
  one_level[0] = 1;
  const struct {
    std::vector<int> levels;
    const char* perc;
  } cases[] = {{but_13_14, "91"},
               {all_complete(), "100"},
               {std::vector<int>(16, 0), "0"},
               {one_level, "4"}};  // 1 of 24
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perc);
    set_levels(c.levels);
    open_list();
    EXPECT_EQ(list()->title, message(game.w(), 95) + " (" + c.perc + "%)");
    EXPECT_EQ(list()->max_sum, 24);
    menu_back(w());
    for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
    game.run();
    // The next case sets other levels and opens a new list, so the old one must be gone by now.
    ASSERT_EQ(list(), nullptr);
  }
}

TEST_F(achievement_list_test, CompleteEntriesShowTheirPictureAndTheRestTheLockAndPips) {
  std::vector<int> levels(16, 0);
  levels[2] = 1;   // 3 complete
  levels[5] = 3;   // 6 complete at its third level: no pips
  levels[6] = 2;   // 7 on its way
  levels[11] = 1;  // 12 complete
  levels[15] = 1;  // 16 on its way
  set_levels(levels);
  open_list();
  std::vector<double> frames;
  for (const draw_record* r : drawn(art::achievement_pictures)) frames.push_back(r->args[0]);
  // The first argument of a sprite record is its frame, counted from 0, so achievements 3, 6 and
  // 12 appear as 2, 5 and 11.
  EXPECT_EQ(frames, (std::vector<double>{2, 5, 11}));
  // The other 13 of the 16 entries show the lock, those partly on their way included.
  EXPECT_EQ(drawn(art::icon_locked).size(), 13u);

  // Pips around the icons of 4 (level 0), 7 (level 2) and 16 (level 1): top, lower left,
  // lower right, each a white disc with a cyan or black middle.
  struct pip {
    double y;
    bool cyan;
  };
  std::vector<std::vector<pip>> by_entry;
  std::vector<double> rims;
  for (const draw_record* r : game.recording()->of("circle")) {
    if (r->target != list()->surf) continue;
    // Each pip is two circles: a white one of radius 15 and, on it, a middle of radius 13 whose
    // colour tells whether the level is reached.
    if (r->args[2] == 15) {
      EXPECT_EQ(r->col, c_white);
      rims.push_back(r->args[1]);
    }
    if (r->args[2] != 13) continue;
    // A new group begins once the last one holds three pips. This relies on the list drawing each
    // entry's pips together and the entries in rising order.
    if (by_entry.empty() || by_entry.back().size() == 3) by_entry.emplace_back();
    by_entry.back().push_back({r->args[1], r->col == c_cyan});
  }
  EXPECT_EQ(rims.size(), 9u);
  ASSERT_EQ(by_entry.size(), 3u);
  // One row each for achievements 4, 7 and 16, in drawing order; level 2 of achievement 7 lights
  // the first two pips.
  const bool lit[3][3] = {{false, false, false}, {true, true, false}, {true, false, false}};
  for (int e = 0; e < 3; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(by_entry[e][1].y - by_entry[e][0].y, 40);  // one above, two below
    for (int k = 0; k < 3; ++k) EXPECT_EQ(by_entry[e][k].cyan, lit[e][k]) << k;
  }
}

TEST_F(achievement_list_test, TheBadgeCountsUnseenGrantsAndOpeningTheListClearsIt) {
  // Starting from zero makes the 2 below the result of these two grants alone.
  glob(game.w()).unseen_achievements = 0;
  achievement_do(game.w(), 3);
  achievement_do(game.w(), 12);
  EXPECT_EQ(glob(game.w()).unseen_achievements, 2);
  game.recording()->records.clear();
  game.run();
  const mb_achievements* b = w().first<mb_achievements>();
  ASSERT_NE(b, nullptr);
  // The badge is recognised by place and size: a circle of radius 20, centred 40 to the right of
  // the button's position and 40 above it.
  auto badge = [&] {
    for (const draw_record* r : game.recording()->of("circle"))
      if (r->args[0] == b->x + 40 && r->args[1] == b->y - 40 && r->args[2] == 20) return true;
    return false;
  };
  auto badge_text = [&] {
    for (const draw_record* r : game.recording()->of("text"))
      if (r->args[0] == b->x + 40 && r->args[1] == b->y - 40) return r->text;
    return std::string();
  };
  EXPECT_TRUE(badge());
  EXPECT_EQ(badge_text(), "2");
  open_list();
  EXPECT_EQ(glob(game.w()).unseen_achievements, 0);
  // Reading the file back proves that the cleared count was saved and not just changed in memory.
  const auto settings = read_file(settings_path(game.w()));
  ASSERT_TRUE(settings);
  EXPECT_NE(settings->find("unseen_achievements=0"), std::string::npos);
  menu_back(w());
  for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
  // Circles recorded before the list was opened would otherwise still be found as a badge.
  game.recording()->records.clear();
  game.run();
  EXPECT_FALSE(badge());
  EXPECT_EQ(list(), nullptr);
}

TEST_F(achievement_list_test, TheButtonWaitsForTheCameraAndTheListHasItsScrollRange) {
  // One frame into the glide the camera is still moving, so the tap below must open nothing.
  menu_glide_right(w());
  game.run();
  game.tap(350, 698);
  EXPECT_EQ(list(), nullptr);
  for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
  // Returns to the title, so that the same tap with a resting camera shows the button working.
  menu_back(w());
  for (int i = 0; i < 200 && !menu_at_rest(w()); ++i) game.run();
  game.run();
  open_list();
  EXPECT_EQ(list()->x, std::nearbyint(1.5 * menu_width(w())) - 450);
  EXPECT_EQ(list()->y, w().current_view().y + 175);
  const scroll* sc = w().get<scroll>(list()->my_scroll);
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->max_y_scroll, 1685);
  EXPECT_EQ(w().count<achievement>(true), 16);
}

}  // namespace
}  // namespace vm::game
