// Until the menus are built, the menu scene shows the game's name over the title line.
#include "menus/menu_scene.h"

#include "content/globals.h"
#include "platform/gfx.h"

namespace vm::game {
namespace {

// Placeholder title card, replaced by the menu controller and its screens.
class menu_placeholder final : public entity {
 public:
  void draw(gfx& g) override {
    const scene& s = w().current();
    g.set_font(font_role::title);
    g.set_colour(c_cyan);
    g.set_alpha(1);
    g.set_halign(halign::center);
    g.set_valign(valign::middle);
    g.text(s.width / 2.0, s.height / 2.0 - 40, "VOLTMENDER");
    g.set_font(font_role::medium_menu);
    g.set_colour(c_white);
    g.text(s.width / 2.0, s.height / 2.0 + 30, message(0));
  }
};

}  // namespace

void start_menu_scene(world& w) { w.create<menu_placeholder>(0, 0); }

}  // namespace vm::game
