// The scroll view turns drags into offsets with a glide after letting go; its bar maps the thumb.
#include "ui/scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "ui/draw_kit.h"
#include "ui_fixture.h"

namespace vm::game::test_ui {
namespace {

// A vertical list: the viewport from (100, 100), 400 by 300, 1000 pixels of content to scroll.
class scroll_test : public ui_test {
 protected:
  scroll* view = nullptr;

  void SetUp() override {
    ui_test::SetUp();
    view = w().create<scroll>(100, 100);
    view->width = 400;
    view->height = 300;
    view->max_y_scroll = 1000;
    view->y_offset = 500;
  }

  // One pointer event a frame; raw device pixels default to the scene's.
  void send(input_kind k, double x, double y, double raw_x = -1, double raw_y = -1) {
    input_event ev;
    ev.kind = k;
    ev.x = x;
    ev.y = y;
    ev.raw_x = raw_x < 0 ? x : raw_x;
    ev.raw_y = raw_y < 0 ? y : raw_y;
    w().queue_input(ev);
    game.run(1);
  }
  void press(double x, double y) { send(input_kind::press, x, y); }
  void move(double x, double y) { send(input_kind::move, x, y); }
  void release(double x, double y) { send(input_kind::release, x, y); }
};

// -- drags and glides ----------------------------------------------------------------------------

struct glide_case {
  const char* what;
  double last_dy;  // the finger's movement in the last frame of the drag
  double speed;    // |round(dy / 2)|, halves to even
  double glide;    // how far the offset travels after letting go
};
void PrintTo(const glide_case& c, std::ostream* os) {
  *os << c.what << ": last move " << c.last_dy << ", speed " << c.speed << ", glide " << c.glide;
}

class glide_test : public scroll_test, public ::testing::WithParamInterface<glide_case> {};

TEST_P(glide_test, speed_comes_from_the_last_frame_and_the_glide_covers_its_triangle) {
  const glide_case& c = GetParam();
  press(300, 300);
  move(300, 260);
  EXPECT_EQ(view->y_offset, 540);
  move(300, 260 + c.last_dy);
  EXPECT_EQ(view->y_offset, 540 - c.last_dy);
  EXPECT_EQ(view->momentum2, c.speed);
  EXPECT_EQ(view->scrolldir2, c.last_dy > 0 ? 0 : 1);
  release(300, 260 + c.last_dy);
  EXPECT_EQ(view->scroll, 0);
  EXPECT_EQ(view->momentum2, c.speed) << "kept from the last drag frame";
  game.run(int(c.speed));
  EXPECT_EQ(view->momentum2, 0) << "a glide of speed m lasts m frames";
  game.run(20);
  EXPECT_EQ(view->y_offset, 540 - c.last_dy + c.glide);
}

INSTANTIATE_TEST_SUITE_P(last_moves, glide_test,
                         ::testing::Values(glide_case{"twenty_up", -20, 10, 55},
                                           glide_case{"three_up_gives_two", -3, 2, 3},
                                           glide_case{"one_pixel_gives_none", -1, 0, 0},
                                           glide_case{"five_rounds_half_to_even", -5, 2, 3},
                                           glide_case{"seven_rounds_half_to_even", -7, 4, 10},
                                           glide_case{"six_down_lowers_the_offset", 6, 3, -6}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(scroll_test, letting_go_after_holding_still_for_a_frame_gives_no_glide) {
  press(300, 300);
  move(300, 260);
  move(300, 260);
  EXPECT_EQ(view->momentum2, 0);
  release(300, 260);
  game.run(10);
  EXPECT_EQ(view->y_offset, 540);
}

TEST_F(scroll_test, distance_travelled_outside_is_applied_at_once_on_coming_back_in) {
  press(300, 300);
  move(300, 250);
  EXPECT_EQ(view->y_offset, 550);
  move(300, 50);  // above the viewport: the content holds still
  move(300, 20);
  EXPECT_EQ(view->y_offset, 550);
  move(300, 200);
  EXPECT_EQ(view->y_offset, 600) << "the move from the last point inside, 250 to 200";
}

TEST_F(scroll_test, drags_are_measured_in_raw_device_pixels) {
  // A display with twice the scene's pixels: the content moves twice as far as the finger.
  send(input_kind::press, 300, 300, 600, 600);
  send(input_kind::move, 300, 280, 600, 560);
  EXPECT_EQ(view->y_offset, 540);
  EXPECT_EQ(view->momentum2, 20);
}

TEST_F(scroll_test, bounds_pin_the_offset_and_stop_the_glide_in_its_first_frame) {
  view->y_offset = 980;
  press(300, 300);
  move(300, 250);
  EXPECT_EQ(view->y_offset, 1000);
  release(300, 250);
  EXPECT_EQ(view->momentum2, 25);
  game.run(1);
  EXPECT_EQ(view->y_offset, 1000);
  EXPECT_EQ(view->momentum2, 0);

  view->y_offset = 10;
  press(300, 200);
  move(300, 260);
  EXPECT_EQ(view->y_offset, 0);
}

TEST_F(scroll_test, axis_with_no_maximum_never_moves_and_drops_its_speed_at_once) {
  press(300, 300);
  move(270, 300);  // the finger moves left: the offset would rise
  EXPECT_EQ(view->x_offset, 0);
  EXPECT_EQ(view->momentum, 15);
  release(270, 300);
  game.run(1);
  EXPECT_EQ(view->x_offset, 0);
  EXPECT_EQ(view->momentum, 0);
}

TEST_F(scroll_test, touching_during_a_glide_lets_it_advance_once_then_stops_it) {
  press(300, 300);
  move(300, 280);  // speed 10
  release(300, 280);
  game.run(3);  // 10 + 9 + 8
  ASSERT_EQ(view->y_offset, 520 + 27);
  ASSERT_EQ(view->momentum2, 7);
  press(300, 300);
  EXPECT_EQ(view->y_offset, 547 + 7);
  EXPECT_EQ(view->scroll, 1);
  game.run(1);  // held still
  EXPECT_EQ(view->momentum2, 0);
  release(300, 300);
  game.run(5);
  EXPECT_EQ(view->y_offset, 554);
}

TEST_F(scroll_test, glides_can_be_turned_off_and_a_suspended_view_holds_still) {
  view->usemomentum = 0;
  press(300, 300);
  move(300, 280);
  release(300, 280);
  game.run(5);
  EXPECT_EQ(view->y_offset, 520);

  view->usemomentum = 1;
  press(300, 300);
  move(300, 280);
  release(300, 280);
  w().suspend(view->id());
  move(300, 200);
  game.run(10);
  EXPECT_EQ(view->y_offset, 540);
  w().resume(view->id());
  game.run(20);
  EXPECT_EQ(view->y_offset, 540 + 55);
}

TEST_F(scroll_test, press_outside_the_viewport_starts_no_drag) {
  press(600, 300);
  move(450, 300);
  move(450, 200);
  EXPECT_EQ(view->scroll, 0);
  EXPECT_EQ(view->y_offset, 500);
}

// -- the scroll bar ------------------------------------------------------------------------------

class scroll_bar_test : public scroll_test {
 protected:
  scroll_ctrl* bar = nullptr;
  void SetUp() override {
    scroll_test::SetUp();
    view->ctrl = 1;
    view->y_offset = 0;
    game.run(1);  // the view makes its bar; drawing gives the thumb its length
    bar = w().get<scroll_ctrl>(view->my_ctrl);
    ASSERT_NE(bar, nullptr);
  }
  // The thumb: the 5-pixel line drawn in the last frame.
  const draw_record* thumb() {
    for (const draw_record* r : rec().of("line"))
      if (r->args[4] == 5) return r;
    return nullptr;
  }
};

TEST_F(scroll_bar_test, belongs_to_its_view_and_goes_with_it) {
  EXPECT_EQ(bar->scroll, view->id());
  EXPECT_EQ(bar->x, 100);
  EXPECT_EQ(bar->y, 100);
  const entity_id id = bar->id();
  view->destroy();
  EXPECT_FALSE(w().exists(id));
}

TEST_F(scroll_bar_test, thumb_is_the_viewports_share_of_the_content_along_its_track) {
  const double h = 300.0 * 300 / 1300;
  EXPECT_DOUBLE_EQ(bar->height, h);
  EXPECT_EQ(bar->width, 0) << "no horizontal bar";
  view->y_offset = 500;
  run_recorded();
  const draw_record* t = thumb();
  ASSERT_NE(t, nullptr);
  const double from = 100 + 500 * (300 - h) / 1000;
  EXPECT_EQ(t->args[0], 520);
  EXPECT_DOUBLE_EQ(t->args[1], from);
  EXPECT_DOUBLE_EQ(t->args[3], from + h);
  EXPECT_EQ(t->state.col, c_grey_cyan);
  int tracks = 0;
  for (const draw_record* r : rec().of("line"))
    if (r->args[4] == 1) {
      ++tracks;
      EXPECT_EQ(r->args, (std::vector<double>{520, 100, 520, 400, 1}));
    }
  EXPECT_EQ(tracks, 1);
}

TEST_F(scroll_bar_test, dragging_the_thumb_scrolls_in_proportion_and_only_its_own_axis) {
  const double free_track = 300 - bar->height;
  press(520, 110);
  EXPECT_EQ(bar->pressed, 1);
  move(560, 110 + free_track / 2);  // sideways along the column too
  EXPECT_DOUBLE_EQ(view->y_offset, 500);
  EXPECT_EQ(view->x_offset, 0);
  move(560, 395);  // still on the bar, past the end of the thumb's travel
  EXPECT_DOUBLE_EQ(view->y_offset, 1000) << "clamped at the maximum";
  move(300, 300);  // off the bar onto the content: the grab ends
  EXPECT_EQ(bar->pressed, 0);
  EXPECT_DOUBLE_EQ(view->y_offset, 1000);
  release(300, 300);
}

TEST_F(scroll_bar_test, press_on_the_content_never_grabs_the_bar) {
  press(300, 300);
  EXPECT_EQ(bar->pressed, 0);
  move(300, 280);
  EXPECT_EQ(bar->pressed, 0);
  EXPECT_EQ(view->y_offset, 20) << "the view's own drag";
}

TEST_F(scroll_bar_test, without_a_vertical_maximum_there_is_no_vertical_thumb_or_grab) {
  view->max_y_scroll = 0;
  view->max_x_scroll = 600;
  run_recorded();
  const draw_record* t = thumb();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->args[1], 420) << "only the horizontal thumb, below the viewport";
  EXPECT_EQ(bar->height, 0);
  press(520, 200);
  EXPECT_EQ(bar->pressed, 0);
  release(520, 200);

  const double free_track = 400 - bar->width;
  press(110, 420);
  EXPECT_EQ(bar->pressed, 1);
  move(110 + free_track / 4, 430);
  EXPECT_DOUBLE_EQ(view->x_offset, 150);
  EXPECT_EQ(view->y_offset, 0);
}

// -- the wheel -------------------------------------------------------------------------------

// A notch over the viewport scrolls 60 content pixels, turned away showing what lies above; the
// bounds pin it; over the rest of the screen it does nothing; a view that only scrolls sideways
// takes it sideways.
TEST_F(scroll_test, the_wheel_over_the_viewport_scrolls_its_axis_within_the_bounds) {
  move(300, 250);
  struct notch_case {
    double x, y, notches, want;
  };
  const notch_case cases[] = {{300, 250, 1, 440},
                              {300, 250, -2, 560},
                              {600, 250, 3, 560},
                              {300, 250, 20, 0},
                              {300, 250, -30, 1000}};
  for (const notch_case& c : cases) {
    move(c.x, c.y);
    game.wheel(c.notches);
    game.run(1);
    EXPECT_DOUBLE_EQ(view->y_offset, c.want) << c.x << ", " << c.notches;
  }
  view->max_y_scroll = 0;
  view->max_x_scroll = 300;
  move(300, 250);
  game.wheel(-1);
  game.run(1);
  EXPECT_DOUBLE_EQ(view->x_offset, 60);
}

}  // namespace
}  // namespace vm::game::test_ui
