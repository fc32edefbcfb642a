// Buttons, switches and the close button act on the presses and releases the game's screens rely
// on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/sound.h"
#include "content/upcalls.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "ui/boxed.h"
#include "ui/buttons.h"
#include "ui/confirm.h"
#include "ui/draw_kit.h"
#include "ui/frame.h"
#include "ui/g_menu_msg.h"
#include "ui/overlays.h"
#include "ui/sound_switches.h"
#include "ui_fixture.h"

namespace vm::game::test_ui {
namespace {

// A screen's button: its action guarded by `pressed`, around the kit's release.
class screen_button final : public generic_button {
 public:
  int actions = 0;
  // Counts before calling the base release because a completed click leaves pressed at 0. Counting
  // afterwards would miss the press that this release ends.
  void release() override {
    if (truthy(pressed)) ++actions;
    generic_button::release();
  }
};

// A screen's boxed button: it acts in its own step, before the kit's polling.
class screen_boxed final : public boxed_button {
 public:
  int actions = 0;
  // The frame of letting go is the one where pressed is still 1 from an earlier step but the
  // pointer is no longer held. The base step must come second: it settles the press, and a
  // finished press leaves pressed at 0.
  void step() override {
    if (truthy(pressed) && !w().pointer().held) ++actions;
    boxed_button::step();
  }
};

// One pointer event and where it happens. The position matters for releases too, since several
// cases differ only in where the pointer is let go.
struct pointer_step {
  input_kind kind;
  double x, y;
};

class controls_test : public ui_test {
 protected:
  // One pointer event a frame.
  void act(const std::vector<pointer_step>& steps) {
    // Events that are neither a press nor a release are sent as moves.
    for (const pointer_step& s : steps) {
      if (s.kind == input_kind::press)
        game.press(s.x, s.y);
      else if (s.kind == input_kind::release)
        game.release(s.x, s.y);
      else
        game.move(s.x, s.y);
      // A frame runs after each event, so a control that polls in its own step sees the pointer
      // down and then up. Without it a press and its release could fall into one frame. A down and
      // an up therefore take two frames.
      game.run(1);
    }
  }
  // Runs one frame after the key, so tests can check its effect as soon as this returns.
  void back_key() {
    game.key(key_back);
    game.run(1);
  }
  // The box covers x 900 to 1300 and y 500 to 750, clear of the controls under test. When those
  // ignore a press, it is because a dialog is open and not because it covers them.
  confirm* dialog_far_away() {
    return open_confirm(w(), 900, 500, 400, 250, "", c_yellow, "Sure?");
  }
};

constexpr input_kind down = input_kind::press;
constexpr input_kind slide = input_kind::move;
constexpr input_kind up = input_kind::release;

// -- the plain button
// ------------------------------------------------------------------------------

struct button_case {
  // Also used as the test's name, so it may hold only letters, digits and underscores and must be
  // unique within its table.
  const char* what;
  std::vector<pointer_step> steps;
  // The button's pressed flag once the last step's frame has run. It is 1 when a press is still
  // unfinished.
  double pressed_after;
  int clicks;
  // How often the test button's own guarded action ran, which is counted apart from the kit's
  // click.
  int actions;
};
// Googletest finds this through the type's namespace and uses it in failure messages. The first
// plain case prints as "press_and_release_on_it: press 300,300 release 320,280; pressed after 0,
// clicks 1, actions 1".
void PrintTo(const button_case& c, std::ostream* os) {
  *os << c.what << ":";
  for (const pointer_step& s : c.steps) {
    *os << (s.kind == input_kind::press  ? " press "
            : s.kind == input_kind::move ? " move "
                                         : " release ")
        << s.x << "," << s.y;
  }
  *os << "; pressed after " << c.pressed_after << ", clicks " << c.clicks << ", actions "
      << c.actions;
}

// The parameter comes in through WithParamInterface because the fixture already brings the test
// base class. TestWithParam would add a second one.
class button_test : public controls_test, public ::testing::WithParamInterface<button_case> {};

// The button goes by events: the press sets pressed, and only a release over the button completes
// it. Where the pointer travels in between does not matter.
TEST_P(button_test, clicks_and_acts_only_on_a_release_over_it_of_a_press_that_began_on_it) {
  const button_case& c = GetParam();
  auto* b = w().create<screen_button>(300, 300);
  act(c.steps);
  EXPECT_EQ(b->pressed, c.pressed_after);
  EXPECT_EQ(clicks(), c.clicks);
  EXPECT_EQ(b->actions, c.actions);
}

// A release elsewhere does not cancel a press. In the last case the press at 300,300 leaves
// pressed at 1, the release at 600,600 and the press at 700,700 do not touch it, and the release
// at 300,300 then clicks and acts once.
INSTANTIATE_TEST_SUITE_P(
    presses, button_test,
    ::testing::Values(
        button_case{"press_and_release_on_it", {{down, 300, 300}, {up, 320, 280}}, 0, 1, 1},
        button_case{"press_on_it_release_away", {{down, 300, 300}, {up, 600, 600}}, 1, 0, 0},
        button_case{"press_away_release_on_it", {{down, 600, 600}, {up, 300, 300}}, 0, 0, 0},
        button_case{"held_then_released_on_it_later",
                    {{down, 300, 300}, {up, 600, 600}, {down, 700, 700}, {up, 300, 300}},
                    0,
                    1,
                    1}),
    [](const auto& info) { return std::string(info.param.what); });

// The drawn side of the same rule: pressed stays 1 after a release elsewhere, so the button keeps
// its held picture. In a sprite record args[0] is the picture's frame and args[1] its x.
TEST_F(controls_test, button_held_and_let_go_elsewhere_stays_drawn_down) {
  auto* b = w().create<generic_button>(300, 300);
  act({{down, 300, 300}, {up, 600, 600}});
  run_recorded();
  const auto drawn = sprites_of(pic(art::button));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0]->args[0], 1) << "frame 1: held down";
  ASSERT_EQ(sprites_of(b->icon).size(), 1u) << "the icon over it";
  EXPECT_EQ(sprites_of(b->icon)[0]->args[1], 300);
}

// With clickable at 0 the press is never taken, so the release finds pressed at 0 and neither
// clicks nor acts.
TEST_F(controls_test, button_that_is_not_clickable_ignores_presses) {
  auto* b = w().create<screen_button>(300, 300);
  b->clickable = 0;
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_EQ(b->pressed, 0);
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(b->actions, 0);
}

TEST_F(controls_test,
       controls_beneath_a_dialog_or_popup_ignore_presses_and_the_dialogs_own_do_not) {
  auto* b = w().create<screen_button>(300, 300);
  confirm* d = dialog_far_away();
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_EQ(b->pressed, 0);
  EXPECT_EQ(b->actions, 0);
  EXPECT_EQ(clicks(), 0);
  // The dialog places its buttons in its first update. The two frames run above have done that, so
  // the position read here is the real one.
  auto* yes = w().get<confirm_yes>(d->but_yes);
  act({{down, yes->x, yes->y}, {up, yes->x, yes->y}});
  EXPECT_EQ(d->answer, 1);
  EXPECT_EQ(clicks(), 1);
  // The dialog has to go before the popup opens, so that the popup alone is left to block the
  // button in the second half.
  d->destroy();

  open_menu_msg(w(), 500);
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_EQ(b->actions, 0);
}

// -- the boxed button
// -------------------------------------------------------------------------------

// The box of a boxed button at (500, 400): x 324 to 676, y 342 to 458, edges included.
class boxed_button_test : public controls_test,
                          public ::testing::WithParamInterface<button_case> {};

// Unlike the plain button, this one polls its box while the pointer is held. Entering the box
// presses it and leaving the box clears the press, wherever the press began.
TEST_P(boxed_button_test, polls_its_box_and_sliding_off_cancels) {
  const button_case& c = GetParam();
  auto* b = w().create<screen_boxed>(500, 400);
  act(c.steps);
  EXPECT_EQ(b->pressed, c.pressed_after);
  EXPECT_EQ(clicks(), c.clicks);
  EXPECT_EQ(b->actions, c.actions);
}

// The box reaches 500 + 176 = 676 and 400 + 58 = 458, so 676,458 still counts and 677 does not.
// Sliding from 600 to 700 leaves the box while held and clears pressed, so the release does
// nothing. Sliding from 700 to 600 presses it, and the release there clicks.
INSTANTIATE_TEST_SUITE_P(
    presses, boxed_button_test,
    ::testing::Values(
        // A release over the button's image at the centre must not end the press unseen.
        button_case{"press_and_release_at_the_centre", {{down, 500, 400}, {up, 500, 400}}, 0, 1, 1},
        button_case{
            "press_and_release_at_the_far_corner", {{down, 676, 458}, {up, 676, 458}}, 0, 1, 1},
        button_case{"just_outside_the_box", {{down, 677, 400}, {up, 677, 400}}, 0, 0, 0},
        button_case{"slide_off_and_let_go_outside",
                    {{down, 600, 400}, {slide, 700, 400}, {up, 700, 400}},
                    0,
                    0,
                    0},
        button_case{"slide_in_while_held_presses_it",
                    {{down, 700, 400}, {slide, 600, 400}, {up, 600, 400}},
                    0,
                    1,
                    1},
        button_case{"held_inside", {{down, 600, 400}, {slide, 610, 410}}, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(controls_test, boxed_button_draws_its_box_selected_while_held_and_its_button_at_the_end) {
  auto* b = w().create<boxed_button>(500, 400);
  run_recorded();
  // The outline is the last primitive drawn, also while held, when the glow strips come before it.
  // Asking for the last one therefore finds it in both states.
  const draw_record* outline = rec().last("primitive");
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->vertices[0].col, c_cyan);
  EXPECT_EQ(outline->vertices[1].x, 676);
  // The button sits at the right end by default, at x 620. With button_left set it moves to the
  // left end, at x 379.
  EXPECT_EQ(b->but_x, 500 + 176 - 65 + 9);
  ASSERT_EQ(sprites_of(pic(art::button)).size(), 1u);
  EXPECT_EQ(sprites_of(pic(art::button))[0]->args[1], b->but_x);

  b->button_left = 1;
  // The press gets no frame of its own: the recorded frame is the one that takes it, so the held
  // look must show at once.
  game.press(500, 400);
  run_recorded();
  EXPECT_EQ(b->but_x, 500 - 176 + 65 - 10);
  EXPECT_EQ(rec().count("primitive"), 3) << "glow strips and the white outline";
  EXPECT_EQ(rec().last("primitive")->vertices[0].col, c_white);
  EXPECT_EQ(sprites_of(pic(art::button))[0]->args[0], 1);
}

// -- switches
// ---------------------------------------------------------------------------------------

TEST_F(controls_test, menu_switch_flips_on_any_release_over_it_and_clicks_only_for_its_own_press) {
  // A new switch has status 1. The second gesture starts away from it at 800,600 and still flips
  // it when let go over it, but makes no click, so the count stays at 1. A plain button would
  // ignore that gesture.
  auto* s = w().create<g_mswitch>(300, 300);
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_EQ(s->status, 0);
  EXPECT_EQ(clicks(), 1);
  act({{down, 800, 600}, {slide, 310, 300}, {up, 310, 300}});
  EXPECT_EQ(s->status, 1);
  EXPECT_EQ(clicks(), 1);

  run_recorded();
  EXPECT_TRUE(sprites_of(pic(art::switch_off)).empty());
  s->status = 0;
  run_recorded();
  ASSERT_EQ(sprites_of(pic(art::switch_off)).size(), 1u);
}

// A sound setting is on whenever it is not 0, as the sound plays it: the music and sound
// switches show what plays, before a tap and after it, whatever the settings file held.
TEST_F(controls_test, sound_switches_show_on_exactly_when_their_sound_plays) {
  // Settings between 0 and 1 are the telling ones: a switch that rounded 0.3 would show off while
  // the sound still played.
  for (const bool music : {true, false}) {
    for (const double setting : {0.0, 0.3, 0.5, 0.7, 1.0}) {
      SCOPED_TRACE(std::string(music ? "music " : "sound ") + std::to_string(setting));
      globals& g = glob(w());
      g.vol_mus = g.vol_sfx = setting;
      g_mswitch* s = nullptr;
      if (music)
        s = w().create<msw_mus>(300, 300);
      else
        s = w().create<msw_sfx>(300, 300);
      // Only the off state draws the switch_off picture, so its absence from the recorded frame
      // means on. Each call runs a frame.
      auto shows_on = [&] {
        run_recorded();
        return sprites_of(pic(art::switch_off)).empty();
      };
      // Really starts a sound and looks at whether it got a voice. The voices pile up until
      // stop_all ends them at the bottom of the loop.
      auto plays = [&] {
        return (music ? play_mus(w(), "music_menu") : play_sfx(w(), "click")) != no_voice;
      };
      EXPECT_EQ(shows_on(), setting != 0);
      EXPECT_EQ(shows_on(), plays());
      act({{down, 300, 300}, {up, 300, 300}});
      EXPECT_EQ(shows_on(), setting == 0) << "a tap flips it";
      EXPECT_EQ(shows_on(), plays());
      // A tap writes 0 or 1 and does not bring back a level in between: 0.3 becomes 0, and 0
      // becomes 1.
      EXPECT_EQ(music ? g.vol_mus : g.vol_sfx, setting == 0 ? 1 : 0);
      // The next round makes its switch at the same spot, so this one must be gone or one tap
      // would reach both.
      s->destroy();
      game.sound().stop_all();
      game.run(1);
    }
  }
}

enum class holder { dialog, shop, popup };
void PrintTo(holder h, std::ostream* os) {
  *os << (h == holder::dialog ? "dialog" : h == holder::shop ? "shop" : "popup");
}

class switch_hold_test : public controls_test, public ::testing::WithParamInterface<holder> {
 protected:
  // Returns an id because the three holders are of different types, and the tests remove them in
  // the same way. The holders are placed away from the switches, so they block by being open.
  entity_id open_holder() {
    switch (GetParam()) {
      case holder::dialog:
        return dialog_far_away()->id();
      case holder::shop:
        return w().create<blocking_panel>(900, 100)->id();
      case holder::popup:
        return open_menu_msg(w(), 100)->id();
    }
    return no_entity;
  }
};

// The same tap is made twice, with the holder and without it. The second half shows that the
// holder alone kept the switch still.
TEST_P(switch_hold_test, menu_switch_holds_still_while_a_dialog_the_shop_or_a_popup_is_open) {
  auto* s = w().create<g_mswitch>(300, 650);
  const entity_id h = open_holder();
  act({{down, 300, 650}, {up, 300, 650}});
  EXPECT_EQ(s->status, 1);
  w().remove(h);
  act({{down, 300, 650}, {up, 300, 650}});
  EXPECT_EQ(s->status, 0);
}

// The press is taken before the holder opens, and the release comes under it. The switch keeps
// pressed at 1 while it is held back, then finds the pointer up in its first free frame and flips.
// Clearing pressed in that same frame is what stops a second flip.
TEST_P(switch_hold_test, boxed_switch_let_go_under_a_holder_flips_in_the_first_frame_after_it) {
  auto* s = w().create<boxed_switch>(500, 650);
  act({{down, 500, 650}});
  ASSERT_EQ(s->pressed, 1);
  const entity_id h = open_holder();
  act({{up, 500, 650}});
  game.run(5);
  EXPECT_EQ(s->status, 1);
  EXPECT_EQ(s->pressed, 1) << "the flip is pending";
  EXPECT_EQ(clicks(), 0);
  w().remove(h);
  game.run(1);
  EXPECT_EQ(s->status, 0);
  EXPECT_EQ(s->pressed, 0);
  EXPECT_EQ(clicks(), 1);
  game.run(3);
  EXPECT_EQ(s->status, 0) << "one flip only";
}

std::string holder_name(const ::testing::TestParamInfo<holder>& info) {
  switch (info.param) {
    case holder::dialog:
      return "dialog";
    case holder::shop:
      return "shop";
    case holder::popup:
      return "popup";
  }
  // Googletest refuses a question mark in a test name, so a new holder needs its own case above
  // before it can join the suite.
  return "?";
}

INSTANTIATE_TEST_SUITE_P(holders, switch_hold_test,
                         ::testing::Values(holder::dialog, holder::shop, holder::popup),
                         holder_name);

// Sliding out of a boxed switch completes the press, where a boxed button would cancel it. The
// move to 800 flips it with the pointer still down. That uses up the press, so the later move and
// release change nothing.
TEST_F(controls_test, boxed_switch_flips_once_when_the_finger_slides_out_while_held) {
  auto* s = w().create<boxed_switch>(500, 400);
  act({{down, 500, 400}, {slide, 600, 410}});
  EXPECT_EQ(s->status, 1);
  act({{slide, 800, 410}});
  EXPECT_EQ(s->status, 0);
  EXPECT_EQ(clicks(), 1);
  act({{slide, 850, 410}, {up, 850, 410}});
  EXPECT_EQ(s->status, 0);
  act({{down, 500, 400}, {up, 500, 400}});
  EXPECT_EQ(s->status, 1);
  EXPECT_EQ(clicks(), 2);

  s->status = 0;
  run_recorded();
  const auto off = sprites_of(pic(art::switch_off));
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0]->args[1], s->but_x);
}

// Here the press itself comes under the dialog and is never taken, so pressed stays 0 and nothing
// is pending once the dialog goes. A press made before the dialog opened would wait and flip.
TEST_F(controls_test, boxed_switch_pressed_while_a_dialog_is_open_never_flips) {
  auto* s = w().create<boxed_switch>(500, 400);
  confirm* d = dialog_far_away();
  act({{down, 500, 400}, {up, 500, 400}});
  d->destroy();
  game.run(3);
  EXPECT_EQ(s->status, 1);
  EXPECT_EQ(s->pressed, 0);
}

// -- the close button
// --------------------------------------------------------------------------------

class close_button_test : public controls_test {
 protected:
  // Ids of the buttons that asked for back navigation, in order. An empty list means that it never
  // ran.
  std::vector<entity_id> navigated;
  void SetUp() override {
    controls_test::SetUp();
    // Replaces the menu's navigation with a recorder. The base SetUp must run first because the
    // world's upcalls are changed here.
    upcalls_of(w()).menu_back = [this](entity& b) { navigated.push_back(b.id()); };
  }
};

// In the menu the button calls the upcall and leaves activated at 0. In play it is the other way
// round: activated becomes 1 for the owner to read, and the upcall is not called.
TEST_F(close_button_test, in_the_menu_a_release_runs_the_back_navigation) {
  auto* b = w().create<mb_back_settings>(300, 300);
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_EQ(navigated, std::vector<entity_id>{b->id()});
  EXPECT_EQ(b->activated, 0);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(close_button_test, in_play_a_release_only_tells_its_owner) {
  w().start_scene("playground");
  auto* b = w().create<mb_back_settings>(300, 300);
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_TRUE(navigated.empty());
  EXPECT_EQ(b->activated, 1);
}

// One back key runs a whole press and release within a frame, so pressed is 0 again afterwards.
// The icon decides whether the key applies: with the accept icon both counts stay at 1.
TEST_F(close_button_test, back_key_works_it_with_the_close_icon_only) {
  auto* b = w().create<mb_back_settings>(300, 300);
  back_key();
  EXPECT_EQ(navigated.size(), 1u);
  EXPECT_EQ(clicks(), 1) << "the key presses it first, so it clicks";
  EXPECT_EQ(b->pressed, 0);

  b->icon = pic(art::icon_accept);
  back_key();
  EXPECT_EQ(navigated.size(), 1u);
  EXPECT_EQ(clicks(), 1);
}

// The upcall may be empty. The button then still clicks, but does not fall back to setting
// activated.
TEST_F(close_button_test, without_the_menus_a_release_in_the_menu_only_clicks) {
  upcalls_of(w()).menu_back = nullptr;
  auto* b = w().create<mb_back_settings>(300, 300);
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_EQ(b->activated, 0);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(close_button_test, back_key_under_a_dialog_answers_no_and_does_not_navigate) {
  w().create<mb_back_settings>(300, 300);
  confirm* d = dialog_far_away();
  back_key();
  EXPECT_EQ(d->answer, -1);
  EXPECT_TRUE(navigated.empty());
  // Answering does not close the dialog. It still stands here with its answer at -1, so the close
  // button stays blocked for the pointer too.
  act({{down, 300, 300}, {up, 300, 300}});
  EXPECT_TRUE(navigated.empty());
}

// -- the confirmation dialog
// --------------------------------------------------------------------------

TEST_F(controls_test, dialog_places_its_buttons_in_its_first_update_from_the_openers_geometry) {
  confirm* d = open_confirm(w(), 200, 100, 900, 470, "Quit?", c_red, "Leave the workshop?");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(open_confirm(w(), 0, 0, 100, 100, "", c_white, "again?"), nullptr) << "one at a time";
  auto* yes = w().get<confirm_yes>(d->but_yes);
  auto* no = w().get<confirm_no>(d->but_no);
  ASSERT_TRUE(yes && no);
  // Until the first update the buttons wait at -100,-100, off the screen. Code that reads their
  // positions must let a frame run first.
  EXPECT_EQ(yes->x, -100);
  EXPECT_EQ(yes->y, -100);
  game.run(1);
  // The buttons stand 260 to either side of the dialog's centre at x 650, which gives 390 and 910.
  // Both are 130 above its bottom edge at 570, at y 440.
  EXPECT_EQ(yes->x, 200 + 450 - 2 * 130);
  EXPECT_EQ(no->x, 200 + 450 + 2 * 130);
  EXPECT_EQ(yes->y, 100 + 470 - 130);
  EXPECT_EQ(no->y, 100 + 470 - 130);
  EXPECT_LT(yes->depth, d->depth) << "in front of their dialog";
}

TEST_F(controls_test, dialog_answers_on_any_release_over_a_button_and_clicks_for_its_own_press) {
  confirm* d = open_confirm(w(), 200, 100, 900, 470, "", c_red, "Sure?");
  // The gestures below read the buttons' positions when their step lists are built, so the dialog
  // must have placed them by then.
  game.run(1);
  auto* yes = w().get<confirm_yes>(d->but_yes);
  auto* no = w().get<confirm_no>(d->but_no);
  // The press begins outside the dialog, whose box ends at y 570. The release over the button
  // answers all the same, but without a click. The answer is not locked: the full tap on the other
  // button then changes it from -1 to 1.
  act({{down, 100, 700}, {slide, no->x, no->y}, {up, no->x, no->y}});
  EXPECT_EQ(d->answer, -1);
  EXPECT_EQ(clicks(), 0);
  act({{down, yes->x, yes->y}, {up, yes->x, yes->y}});
  EXPECT_EQ(d->answer, 1);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(controls_test, back_key_answers_no) {
  confirm* d = open_confirm(w(), 200, 100, 900, 470, "", c_red, "Sure?");
  game.run(1);
  back_key();
  EXPECT_EQ(d->answer, -1);
}

TEST_F(controls_test, removing_a_dialog_removes_its_buttons_placed_or_not) {
  // The loop variable is also the number of frames run: with 0 the buttons still wait off the
  // screen, with 1 they are in place. The counts are taken straight after destroy, so removal may
  // not wait for a frame.
  for (int placed = 0; placed < 2; ++placed) {
    confirm* d = open_confirm(w(), 200, 100, 900, 470, "", c_red, "Sure?");
    game.run(placed);
    d->destroy();
    EXPECT_EQ(w().count<confirm_yes>(true), 0);
    EXPECT_EQ(w().count<confirm_no>(true), 0);
    EXPECT_FALSE(confirm_open(w()));
  }
}

TEST_F(controls_test, dialog_question_glows_below_the_title) {
  confirm* d = open_confirm(w(), 200, 100, 900, 470, "Quit?", c_red, "Leave?");
  run_recorded();
  gfx& g = game.graphics();
  // Text height depends on the current font, so the title's font must be set before measuring.
  g.set_font(font_role::title);
  const double title_h = g.text_height("Quit?");
  // The question starts half a frame top piece plus two title heights below the dialog's top at
  // 100. It is aligned to the top, so this is its upper edge.
  const double yy = 100 + frame_piece_sizes().top_h / 2 + 2 * title_h;
  const draw_record* glow = rec().last("ellipse");
  ASSERT_NE(glow, nullptr);
  EXPECT_DOUBLE_EQ(glow->state.alpha, 0.2);
  EXPECT_EQ(glow->col, c_white);
  const draw_record* q = rec().last("text");
  ASSERT_EQ(q->text, "Leave?");
  EXPECT_EQ(q->args, (std::vector<double>{200 + 450, yy}));
  EXPECT_EQ(q->state.font, d->q_font);
  EXPECT_EQ(q->state.v, valign::top);
  EXPECT_EQ(q->state.col, c_white);
}

// -- the message popup
// ----------------------------------------------------------------------------------

class popup_test : public close_button_test {
 protected:
  void SetUp() override {
    close_button_test::SetUp();
    // The popup's text fields are indexes into this list. Entry 1 fits a popup that has barely
    // opened, entry 2 only a wider one, and entry 3 not even the open one. Changing their lengths
    // can upset the width checks.
    glob(game.w()).mess = {
        "", "Notice", "Well done, mender",
        "This message is far too long to fit inside the open popup on any single line"};
  }
  // The popup keeps its button's id in my_x, which is no_entity until the popup's second frame.
  // Call this only after that.
  mb_back_settings* button_of(g_menu_msg* m) { return w().get<mb_back_settings>(m->my_x); }
  void tap(double x, double y) { game.tap(x, y); }
};

// The width goes from 106 in steps of 50 and passes the target of 600 in the tenth frame: 106 +
// 500 = 606, where it stays.
TEST_F(popup_test, grows_by_fifty_a_frame_centred_and_gets_its_button_in_the_second) {
  g_menu_msg* m = open_menu_msg(w(), 200);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(open_menu_msg(w(), 300), nullptr) << "one at a time";
  EXPECT_EQ(m->width, 106);
  std::vector<double> widths;
  for (int i = 0; i < 11; ++i) {
    game.run(1);
    widths.push_back(m->width);
    // The centre stays at 683 while the left edge moves: at width 156 x is 605, at 606 it is 380.
    EXPECT_EQ(m->x, 683 - idiv(m->width, 2));
    EXPECT_EQ(m->my_x != no_entity, i >= 1) << "frame " << i + 1;
  }
  const std::vector<double> want{156, 206, 256, 306, 356, 406, 456, 506, 556, 606, 606};
  EXPECT_EQ(widths, want);
  mb_back_settings* b = button_of(m);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->y, 200 - 25);
  EXPECT_EQ(b->x, m->x + 606 - 65);
  EXPECT_EQ(b->icon, pic(art::icon_close));
  EXPECT_LT(b->depth, m->depth);
}

TEST_F(popup_test, button_is_ignored_while_growing_and_closes_it_once_open) {
  g_menu_msg* m = open_menu_msg(w(), 200);
  const entity_id popup = m->id();
  game.run(2);
  // The tap takes two frames, the third and the fourth, so it ends while the popup is still
  // growing and is dropped. The target width stays 600.
  tap(button_of(m)->x, button_of(m)->y);  // released in the fourth frame, width 306
  EXPECT_EQ(m->w_obj, 600);
  EXPECT_EQ(button_of(m)->activated, 0);
  game.run(6);
  ASSERT_EQ(m->width, 606);

  // The ids are kept because the popup and its button are about to be removed, and an id can still
  // be looked up afterwards where a pointer could not be used.
  const entity_id button = m->my_x;
  tap(button_of(m)->x, button_of(m)->y);
  // The tap only lowers the target to 100; shrinking starts in the next frame. Ten frames take the
  // width from 606 to 106, and the one after that removes the popup.
  EXPECT_EQ(m->w_obj, 100);
  EXPECT_EQ(m->width, 606);
  game.run(10);
  ASSERT_TRUE(w().exists(popup));
  EXPECT_EQ(m->width, 106);
  game.run(1);
  EXPECT_FALSE(w().exists(popup)) << "removed in the eleventh frame after its button";
  EXPECT_FALSE(w().exists(button));
  EXPECT_TRUE(navigated.empty());
}

TEST_F(popup_test, suspends_the_close_button_beneath_and_resumes_it_when_gone) {
  // The close button must exist before the popup opens, since opening is when the popup suspends
  // it and notes its id in previous_x to resume it later.
  auto* screen_close = w().create<mb_back_settings>(1200, 80);
  g_menu_msg* m = open_menu_msg(w(), 200);
  // Set before any frame runs, because the popup makes its button in its second frame. With 0 the
  // button gets the accept icon and sits near the bottom, at y 535, instead of at the top.
  m->my_x_close = 0;
  EXPECT_EQ(m->previous_x, screen_close->id());
  EXPECT_TRUE(screen_close->suspended());
  game.run(12);
  mb_back_settings* accept = button_of(m);
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->icon, pic(art::icon_accept));
  EXPECT_EQ(accept->y, 200 + 400 - 65);

  back_key();  // neither the suspended close button nor the accept button takes it
  EXPECT_TRUE(navigated.empty());
  EXPECT_EQ(m->w_obj, 600);

  tap(accept->x, accept->y);
  // Closing takes eleven frames from the tap, so twelve are enough for the popup to go and the
  // button beneath to be resumed.
  game.run(12);
  EXPECT_FALSE(popup_open(w()));
  EXPECT_FALSE(screen_close->suspended());
  back_key();
  EXPECT_EQ(navigated, std::vector<entity_id>{screen_close->id()});
}

// The popup is fully open after ten frames. The key then works the popup's own close button, which
// lowers the target width to 100 and leaves the menu's navigation alone.
TEST_F(popup_test, back_key_closes_a_popup_with_the_close_icon_once_it_is_open) {
  g_menu_msg* m = open_menu_msg(w(), 200);
  game.run(11);
  back_key();
  EXPECT_EQ(m->w_obj, 100);
  EXPECT_TRUE(navigated.empty());
}

TEST_F(popup_test, texts_show_only_while_the_popup_is_wider_than_they_are) {
  g_menu_msg* m = open_menu_msg(w(), 200);
  m->gm_title = 1;
  m->gm_mess1 = 2;
  m->gm_mess2 = 3;
  // Looks for a text drawn in the recorded frame by its exact string.
  auto shown = [this](const std::string& s) {
    for (const draw_record* r : rec().of("text"))
      if (r->text == s) return true;
    return false;
  };
  gfx& g = game.graphics();
  // Widths are measured in the font the messages use. The asserts check what the test rests on:
  // entry 2 is wider than 156 but narrower than 606, and entry 3 is wider than 606.
  g.set_font(font_role::medium_menu);
  ASSERT_GT(g.text_width(glob(game.w()).mess[2]), 156);
  ASSERT_LT(g.text_width(glob(game.w()).mess[2]), 606);
  ASSERT_GT(g.text_width(glob(game.w()).mess[3]), 606);

  run_recorded();  // 156 wide
  EXPECT_TRUE(shown("Notice"));
  EXPECT_FALSE(shown(glob(game.w()).mess[2]));
  // Ten more frames and the recorded one bring the popup to its full 606, past the width of entry
  // 2.
  game.run(10);
  run_recorded();  // open
  EXPECT_TRUE(shown(glob(game.w()).mess[2]));
  EXPECT_FALSE(shown(glob(game.w()).mess[3])) << "too wide for the open popup, never shown";
  const draw_record* mess = nullptr;
  for (const draw_record* r : rec().of("text"))
    if (r->text == glob(game.w()).mess[2]) mess = r;
  // The message is centred in the open popup, 303 being half of 606, so its x is 380 + 303 = 683.
  EXPECT_EQ(mess->args, (std::vector<double>{m->x + 303, 200 + 150}));
  EXPECT_EQ(mess->state.font, font_role::medium_menu);
  // The popup changes the shared font for its texts and must put it back, or whatever draws next
  // would inherit the message font.
  EXPECT_EQ(g.state().font, font_role::menu) << "the menu font again after the texts";
}

}  // namespace
}  // namespace vm::game::test_ui
