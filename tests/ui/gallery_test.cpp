// A gallery of the kit in real pixels: a titled frame, boxed buttons up and down, switches, a
// dialog and a popup over a dark backdrop, checked where it matters and saved as a picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "art/catalogue.h"
#include "art/ui_art.h"
#include "content/globals.h"
#include "harness/screen_pixels.h"
#include "harness/test_game.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/boxed.h"
#include "ui/buttons.h"
#include "ui/confirm.h"
#include "ui/draw_kit.h"
#include "ui/frame.h"
#include "ui/g_menu_msg.h"

namespace vm::game::test_ui {
namespace {

// The dark workshop wall behind the UI: a deep gradient, a faint grid and two pools of light.
class backdrop final : public entity {
 public:
  void create() override { depth = 1000; }
  void draw(gfx& g) override {
    const colour top{3, 7, 16};
    const colour bottom{8, 20, 36};
    g.primitive_begin(primitive_kind::triangle_strip);
    g.vertex(0, 0, top, 1);
    g.vertex(1366, 0, top, 1);
    g.vertex(0, 768, bottom, 1);
    g.vertex(1366, 768, bottom, 1);
    g.primitive_end();
    for (int gx = 0; gx <= 1366; gx += 64)
      g.line(gx, 0, gx, 768, 1, colour{0, 70, 90}, colour{0, 70, 90}, 0.18);
    for (int gy = 0; gy <= 768; gy += 64)
      g.line(0, gy, 1366, gy, 1, colour{0, 70, 90}, colour{0, 70, 90}, 0.18);
    g.set_blend(blend_mode::additive);
    g.circle(330, 380, 420, false, colour{0, 40, 60}, c_black, 1);
    g.circle(1040, 560, 380, false, colour{20, 20, 60}, c_black, 1);
    g.set_blend(blend_mode::normal);
  }
};

// A screen's boxed control with its label, as the menus letter theirs.
template <class base>
class labelled final : public base {
 public:
  std::string label;
  void draw(gfx& g) override {
    base::draw(g);
    g.set_font(font_role::menu);
    g.set_halign(halign::left);
    g.set_valign(valign::middle);
    text_sourronded(g, this->x - idiv(this->width, 2) + 36, this->y, label,
                    truthy(this->pressed) ? c_white : c_cyan);
  }
};

using test::rgb;

class gallery_test : public ::testing::Test {
 protected:
  test::test_game game{test::pixels::real};
  test::screen_pixels shot;

  void SetUp() override {
    art::register_all();
    reset_globals(game.w());
    glob(game.w()).mess = {"", "SYSTEM REPAIRED", "All four switches blown.#Coins +25"};
    scene s;
    s.name = "menu";
    game.w().add_scene(s);
    game.w().start_scene("menu");
  }
  rgb at(int x, int y) const { return shot.at(x, y); }
  rgb brightest_near(int x, int y, int reach = 2) const { return shot.brightest_near(x, y, reach); }
  static bool cyan(rgb p) { return p.g > 170 && p.b > 170 && p.r < 190; }
  static bool bright(rgb p) { return p.r + p.g + p.b > 400; }
};

TEST_F(gallery_test, every_control_looks_finished_and_dialogs_are_in_front) {
  world& w = game.w();
  w.create<backdrop>(0, 0);
  frame* panel = create_frame(w, 40, 90, 560, 560);
  panel->title = "WORKSHOP";
  auto* play = w.create<labelled<boxed_button>>(320, 250);
  play->label = "PLAY";
  auto* shop = w.create<labelled<boxed_button>>(320, 370);
  shop->label = "SHOP";
  auto* sound = w.create<labelled<boxed_switch>>(320, 490);
  sound->label = "SOUND";
  sound->status = 0;
  for (boxed_button* b : {static_cast<boxed_button*>(play), static_cast<boxed_button*>(shop),
                          static_cast<boxed_button*>(sound)})
    b->icon = art_registry::get().picture(art::icon_accept);
  auto* music = w.create<g_mswitch>(120, 705);
  music->icon = art_registry::get().picture(art::icon_accept);
  auto* effects = w.create<g_mswitch>(250, 705);
  effects->icon = art_registry::get().picture(art::icon_accept);
  effects->status = 0;

  // Hold the shop button down before the dialogs open: beneath them no press would take.
  game.press(320, 370);
  game.run(1);
  ASSERT_EQ(shop->pressed, 1);

  g_menu_msg* popup = open_menu_msg(w, 500);
  popup->w_obj = 350;
  popup->height = 250;
  popup->gm_title = 1;
  popup->gm_mess1 = 2;
  w.create<mb_back_settings>(40 + 560 - 65, 90 - 25);  // the frame's own close button
  confirm* quit = open_confirm(w, 560, 40, 760, 400, "QUIT?", c_red, "Leave the workshop?");
  ASSERT_NE(quit, nullptr);
  game.run(12);
  ASSERT_EQ(popup->width, 356);

  const temp_folder out;
  const std::string path = out.file("ui_gallery.png");
  ASSERT_TRUE(game.screenshot(path));
  EXPECT_EQ(test::keep_copy(path, "VM_GALLERY_DIR"), "");
  ASSERT_TRUE(shot.load(path)) << IMG_GetError();
  ASSERT_EQ(shot.width(), 1366);
  ASSERT_EQ(shot.height(), 768);

  // The frame's bright cyan edge runs 10 pixels inside its rectangle, over a dark panel.
  EXPECT_TRUE(cyan(brightest_near(50, 350))) << "left edge " << brightest_near(50, 350);
  EXPECT_TRUE(cyan(brightest_near(300, 100))) << "top edge " << brightest_near(300, 100);
  const rgb inside = at(80, 620);
  EXPECT_LT(inside.r + inside.g + inside.b, 150) << "dark panel " << inside;

  // The title: yellow letters centred on the top edge.
  int yellow = 0;
  for (int y = 110; y < 170; ++y)
    for (int x = 200; x < 440; ++x) {
      const rgb p = at(x, y);
      yellow += p.r > 200 && p.g > 200 && p.b < 120;
    }
  EXPECT_GT(yellow, 150) << "title pixels";

  // A held boxed button is outlined in white, one at rest in cyan.
  const rgb held = brightest_near(250, 370 - 58);
  const rgb rest = brightest_near(250, 250 - 58);
  EXPECT_GT(held.r, 200) << "white outline while held " << held;
  EXPECT_TRUE(cyan(rest)) << "cyan outline at rest " << rest;

  // Dialogs are in front: where they cover the frame's edge, the edge does not show.
  EXPECT_TRUE(cyan(brightest_near(590, 470)))
      << "the frame's right edge, uncovered " << brightest_near(590, 470);
  EXPECT_FALSE(bright(brightest_near(590, 200, 1)))
      << "covered by the dialog " << brightest_near(590, 200, 1);
  EXPECT_TRUE(cyan(brightest_near(570, 200)))
      << "the dialog's own edge " << brightest_near(570, 200);
  EXPECT_TRUE(cyan(brightest_near(300, 640)))
      << "the frame's bottom edge, uncovered " << brightest_near(300, 640);
  EXPECT_FALSE(bright(brightest_near(590, 600, 1)))
      << "covered by the popup " << brightest_near(590, 600, 1);
}

// A plain wall of one colour, to show whatever a panel lets through.
class flat_wall final : public entity {
 public:
  colour col = c_white;
  void create() override { depth = 1000; }
  void draw(gfx& g) override {
    g.primitive_begin(primitive_kind::triangle_strip);
    g.vertex(0, 0, col, 1);
    g.vertex(1366, 0, col, 1);
    g.vertex(0, 768, col, 1);
    g.vertex(1366, 768, col, 1);
    g.primitive_end();
  }
};

// A dialog hides what lies behind it: its panel looks the same over a white wall as over a
// black one, edge to edge, question and buttons included.
TEST_F(gallery_test, a_dialog_panel_hides_what_lies_behind_it) {
  const double x = 271, y = 400, width = 824, height = 300;
  const temp_folder out;
  test::screen_pixels over_white, over_black;
  for (const bool white : {true, false}) {
    world& w = game.w();
    w.goto_scene("menu");
    game.run(1);
    w.create<flat_wall>(0, 0)->col = white ? c_white : c_black;
    ASSERT_NE(open_confirm(w, x, y, width, height, "Quit game", c_red, "Are you sure?"), nullptr);
    game.run(2);
    const std::string path = out.file(white ? "over_white.png" : "over_black.png");
    ASSERT_TRUE(game.screenshot(path));
    ASSERT_TRUE((white ? over_white : over_black).load(path)) << IMG_GetError();
  }
  // Inside the frame's edge line, which runs 10 pixels in from the rectangle and cuts the
  // top-left and bottom-right corners at 45 degrees.
  int differ = 0;
  for (int py = int(y) + 12; py < int(y + height) - 12; ++py)
    for (int px = int(x) + 12; px < int(x + width) - 12; ++px) {
      const double in_x = px - x, in_y = py - y;
      if (in_x + in_y < 40 || (width - in_x) + (height - in_y) < 40) continue;
      const rgb a = over_white.at(px, py), b = over_black.at(px, py);
      differ += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differ, 0) << "panel pixels showing the wall, e.g. "
                       << over_white.at(int(x) + 60, int(y + height / 2)) << " over white, "
                       << over_black.at(int(x) + 60, int(y + height / 2)) << " over black";
}

}  // namespace
}  // namespace vm::game::test_ui
