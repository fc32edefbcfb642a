// The weekly play reminder: its switch on the settings screen and what it leaves scheduled.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/globals.h"
#include "content/settings.h"
#include "game/setup.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "harness/title_fixture.h"
#include "menus/menu_controller.h"
#include "menus/menu_settings.h"
#include "online/ms_notifications.h"
#include "platform/headless/headless_kit.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "ui/g_menu_msg.h"

namespace vm::game {
namespace {

// Compares the whole tag, so "play_reminder_2" does not count as a play reminder. The result is a
// copy and stays as it was when the game schedules or cancels afterwards.
std::vector<pending_notification> tagged(const notifications& n, const std::string& tag) {
  std::vector<pending_notification> out;
  for (const pending_notification& p : n.pending())
    if (p.tag == tag) out.push_back(p);
  return out;
}

class reminder_switch_test : public test::title_screen_test {
 protected:
  void SetUp() override {
    title_screen_test::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the lines
    // below would go on with a game that is not ready.
    if (HasFatalFailure()) return;
    // A fixed clock lets the tests work out fire times exactly. The appointment at 2.1e9 lies
    // after it and so is still to come.
    game.sys().set_now(2.0e9);
    // A notification of something else on the device, which the game must leave alone.
    game.notify().schedule(2.1e9, "Calendar", "Dentist", "appointment");
  }
  // Opens the settings screen and gives its reminder switch.
  ms_notifications* open_settings() {
    // The loop below waits while the camera is between screens, where menu_which is -1, for 200
    // frames at most. The result can be null, so callers check it before use.
    game.tap(70, 698);
    for (int i = 0; i < 200 && menu_which(w()) == -1; ++i) game.run();
    return w().first<ms_notifications>();
  }
  void tap_switch(const ms_notifications& s) {
    const view& v = w().current_view();
    // The switch is placed by its centre and its ring is at the right end, so this tap lands on
    // the text side: the whole box has to respond.
    game.tap(s.x - v.x - 100, s.y - v.y);
    game.run();
  }
  // The fallback -1 keeps a setting that was never written apart from a stored 0 or 1.
  double stored() { return load_setting(w(), "SETTINGS", "notifications", -1.0); }
};

TEST_F(reminder_switch_test, OffCancelsThePlayRemindersAndOnSchedulesOneAWeekAhead) {
  EXPECT_TRUE(tagged(game.notify(), play_reminder_tag).empty()) << "start-up scheduled one";
  ms_notifications* sw = open_settings();
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->status, 1);

  // One left from an earlier run, as the device would still hold it.
  notification_play_reminder(w());
  ASSERT_EQ(tagged(game.notify(), play_reminder_tag).size(), 1u);

  // The switch starts at 1, so the first tap turns it off and must cancel the reminder left above.
  // The clock moves on 100 seconds between taps: the second tap has to give 2,000,000,100 +
  // 604,800 = 2,000,604,900, and a reminder kept from another moment would show by its time.
  const struct {
    double notifications;  // after the tap
    int reminders;
    double now;
  } taps[] = {{0, 0, 2.0e9}, {1, 1, 2.0e9 + 100}, {0, 0, 2.0e9 + 200}, {1, 1, 2.0e9 + 300}};
  for (const auto& t : taps) {
    SCOPED_TRACE("turned to " + std::to_string(int(t.notifications)));
    game.sys().set_now(t.now);
    tap_switch(*sw);
    EXPECT_EQ(sw->status, t.notifications);
    EXPECT_EQ(glob(w()).notifications, t.notifications);
    EXPECT_EQ(stored(), t.notifications);
    const auto mine = tagged(game.notify(), play_reminder_tag);
    ASSERT_EQ(int(mine.size()), t.reminders);
    for (const pending_notification& p : mine) {
      EXPECT_EQ(p.fire_at, t.now + 7 * 24 * 3600);
      EXPECT_EQ(p.title, "Voltmender");
      EXPECT_EQ(p.text, message(w(), 168));
    }
    // Checked after each tap, because both cancelling and scheduling must leave other tags alone.
    ASSERT_EQ(tagged(game.notify(), "appointment").size(), 1u);
  }
}

TEST_F(reminder_switch_test, TakesNoInputWhileAMessagePopupIsOpen) {
  ms_notifications* sw = open_settings();
  ASSERT_NE(sw, nullptr);
  ASSERT_NE(open_menu_msg(w(), w().current_view().y + 100), nullptr);
  game.run();
  // The same tap turns the switch off when no popup is open, so a status still at 1 shows that the
  // popup held it back.
  tap_switch(*sw);
  game.run(3);
  EXPECT_EQ(sw->status, 1);
  EXPECT_EQ(glob(w()).notifications, 1);
  EXPECT_TRUE(tagged(game.notify(), play_reminder_tag).empty());
}

TEST_F(reminder_switch_test, WhereNoRemindersAreOfferedTheSwitchStaysOffAndKeepsTheSetting) {
  game.notify().set_offered(false);
  ms_notifications* sw = open_settings();
  ASSERT_NE(sw, nullptr);
  game.run();
  // What is shown and what is set part here: the switch reads 0 while the setting remains 1.
  EXPECT_EQ(sw->status, 0);
  EXPECT_EQ(sw->clickable, 0);
  // Two taps, each checked on its own, since a switch that did toggle would be back at its first
  // value after the second.
  for (int i = 0; i < 2; ++i) {
    tap_switch(*sw);
    game.run(3);
    EXPECT_EQ(sw->status, 0);
    EXPECT_EQ(glob(w()).notifications, 1) << "the setting is kept for a device that has them";
    EXPECT_EQ(stored(), 1);
  }
  EXPECT_TRUE(tagged(game.notify(), play_reminder_tag).empty());
}

TEST_F(reminder_switch_test, TheChoiceSurvivesARestartAndTheScreenShowsIt) {
  ms_notifications* sw = open_settings();
  ASSERT_NE(sw, nullptr);
  tap_switch(*sw);
  ASSERT_EQ(stored(), 0);

  test::test_game again;
  // Set before setup_game, which loads the settings from this folder. The two games share nothing
  // else, so the 0 can only have come from the file.
  again.w().places.save_dir = game.save_dir();
  setup_game(again.w());
  EXPECT_EQ(glob(again.w()).notifications, 0);
  ASSERT_TRUE(again.run_until([&] { return again.w().scene_name() == "menu"; }, 400));
  again.run();
  again.tap(70, 698);
  ASSERT_TRUE(again.run_until([&] { return menu_which(again.w()) == 1; }, 200));
  ASSERT_NE(again.w().first<ms_notifications>(), nullptr);
  EXPECT_EQ(again.w().first<ms_notifications>()->status, 0);
  EXPECT_TRUE(again.notify().pending().empty()) << "start-up scheduled one";
}

TEST_F(reminder_switch_test, LeavingTheScreenRemovesTheSwitch) {
  ASSERT_NE(open_settings(), nullptr);
  game.key(key_back);
  for (int i = 0; i < 200 && menu_which(w()) != 0; ++i) game.run();
  EXPECT_FALSE(w().exists<ms_notifications>(true));
}

TEST(remove_notifications, CancelsEveryPlayReminderThenSchedulesOneWhileRemindersAreOn) {
  for (const double on : {0.0, 1.0}) {
    SCOPED_TRACE(on);
    test::test_game game;
    setup_game(game.w());
    game.sys().set_now(2.0e9);
    fake_notifications& n = game.notify();
    // Both old reminders are already past due at 2.0e9 and must still be cancelled. The third only
    // begins with the same tag and has to stay.
    n.schedule(1.9e9, "Voltmender", "old", play_reminder_tag);
    n.schedule(1.95e9, "Voltmender", "older", play_reminder_tag);
    n.schedule(2.1e9, "Other", "keep", "play_reminder_2");
    glob(game.w()).notifications = on;
    remove_notifications(game.w());
    const auto mine = tagged(n, play_reminder_tag);
    // With reminders on, exactly one is left out of the two old ones and the new one, and its time
    // below shows that it is the new one.
    ASSERT_EQ(mine.size(), on > 0.5 ? 1u : 0u);
    if (!mine.empty()) {
      EXPECT_EQ(mine[0].fire_at, 2.0e9 + 604800);
    }
    EXPECT_EQ(tagged(n, "play_reminder_2").size(), 1u);
  }
}

// The switch takes the one free place of the settings screen: inside the frame, clear of the
// rotate-buttons switch beside it and of the invite button's place above it.
TEST(reminder_switch_look, StandsInsideTheSettingsFrameClearOfTheOtherControls) {
  test::test_game game(test::pixels::real);
  setup_game(game.w());
  ASSERT_TRUE(game.run_until([&] { return game.w().scene_name() == "menu"; }, 400));
  game.run();
  game.tap(70, 698);
  ASSERT_TRUE(game.run_until([&] { return menu_which(game.w()) == 1; }, 200));
  game.run(5);
  const menu_settings* screen = game.w().first<menu_settings>();
  const ms_notifications* sw = game.w().first<ms_notifications>();
  const ms_directional* rot = game.w().first<ms_directional>();
  ASSERT_TRUE(screen && sw && rot);
  // A button's position is its centre. Doubling the halved size, instead of taking the width
  // itself, keeps the box even on both sides for odd sizes too.
  const auto box = [](const boxed_button& b) {
    return rect{b.x - idiv(b.width, 2), b.y - idiv(b.height, 2), 2 * idiv(b.width, 2),
                2 * idiv(b.height, 2)};
  };
  // Strict comparisons: boxes that only share an edge, one ending at 410 and the next starting
  // there, count as clear.
  const auto overlap = [](const rect& a, const rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
  };
  const rect mine = box(*sw);
  // The centre lies at (665, 285) from the screen's corner and the size is 410 by 116, so the
  // place runs from 460 to 870 across and from 227 to 343 down.
  const rect invite{screen->x + 665 - 205, screen->y + 285 - 58, 410, 116};
  EXPECT_FALSE(overlap(mine, box(*rot)));
  EXPECT_FALSE(overlap(mine, invite));
  EXPECT_GE(mine.x, screen->x);
  EXPECT_LE(mine.right(), screen->x + screen->width);
  EXPECT_LE(mine.bottom(), screen->y + screen->height);

  // In the picture: its magenta title and its button's cyan ring inside its own box.
  const temp_folder out;
  const std::string path = out.file("settings.png");
  ASSERT_TRUE(game.screenshot(path));
  test::screen_pixels shot;
  ASSERT_TRUE(shot.load(path));
  const view& v = game.w().current_view();
  // From world to screenshot coordinates. The areas below are measured from the corners: the title
  // at the top left, the lines under it, the ring in the last 140 pixels on the right.
  const int x1 = int(mine.x - v.x), y1 = int(mine.y - v.y);
  const int x2 = int(mine.right() - v.x), y2 = int(mine.bottom() - v.y);
  const int magenta = shot.count(x1, y1, x1 + 200, y1 + 50,
                                 [](test::rgb p) { return p.r > 180 && p.b > 180 && p.g < 100; });
  EXPECT_GT(magenta, 40) << "no title";
  const int white = shot.count(x1, y1 + 50, x1 + 240, y2,
                               [](test::rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; });
  EXPECT_GT(white, 40) << "no lines";
  const int cyan = shot.count(x2 - 140, y1, x2, y2,
                              [](test::rgb p) { return p.g > 150 && p.b > 150 && p.r < 150; });
  EXPECT_GT(cyan, 40) << "no button";
  EXPECT_EQ(test::keep_copy(path, "VM_SCREENS_DIR"), "");
}

}  // namespace
}  // namespace vm::game
