// The button's look follows the social service's status, read every frame, so it needs no
// word from the sign-in process.
#include "online/mb_facebook.h"

#include "art/menu_art.h"
#include "content/globals.h"
#include "online/fb_init.h"
#include "platform/social.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

// Lines of the button in a build that has no social application to sign in with.
constexpr int message_sign_in_unavailable_1 = 195;
constexpr int message_sign_in_unavailable_2 = 196;

}  // namespace

// Radii 13 and 10 leave a black rim 3 wide. Both discs take the current drawing opacity, so the
// light fades with its surroundings.
void draw_status_light(gfx& g, double x, double y, colour c) {
  g.circle(x, y, 13, false, c_black, c_black, g.state().alpha);
  g.circle(x, y, 10, false, c, c, g.state().alpha);
}

void mb_facebook::create() {
  boxed_button::create();
  width = 410;
  icon = art_registry::get().picture(art::icon_signin);
}

void mb_facebook::step() {
  world& wd = w();
  // Returning before the base step keeps the button from handling presses while a popup is open.
  if (popup_open(wd)) return;
  // With Auth set, a release signs out. Otherwise it starts the sign-in, where start_fb_init()
  // makes no second process if one is running; without an application id it does nothing.
  if (truthy(pressed) && !wd.pointer().held) {
    if (truthy(glob(wd).Auth))
      fb_sign_out(wd);
    else if (sign_in_available(wd))
      start_fb_init(wd);
  }
  boxed_button::step();
}

void mb_facebook::draw(gfx& g) {
  draw_boxed(g);
  world& wd = w();
  const globals& gl = glob(wd);
  const std::string status = wd.svc().social_net->status();
  const bool going = status == "AUTHORISED" || status == "PROCESSING";
  colour light = c_red;
  // These are the signed-out texts, paired with the red light; the last branch below swaps only
  // the two lines and keeps the title.
  int title = 70, line1 = 73, line2 = 74;
  std::string name_line;
  if (going && gl.my_fb_id > 1) {
    light = c_green;
    title = 72;
    line1 = 7;
    // -1 selects name_line as the third line. In the yellow state that is empty, so the line is
    // left out.
    line2 = -1;
    name_line = gl.name;
  } else if (going) {
    light = c_yellow;
    title = 71;
    line1 = 10;
    line2 = -1;
  } else if (!sign_in_available(wd)) {
    line1 = message_sign_in_unavailable_1;
    line2 = message_sign_in_unavailable_2;
  }
  draw_status_light(g, but_x - 20, y - 20, light);

  // With the width of 410 the text starts at x - 195, 10 inside the left edge.
  const double left = x - idiv(width, 2) + 10;
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  g.set_font(font_role::medium_menu);
  text_sourronded(g, left, y - 25, message(wd, title), light);
  g.set_font(font_role::small_menu);
  g.set_halign(halign::left);
  g.set_valign(valign::middle);
  text_sourronded(g, left, y + 10, message(wd, line1), c_white);
  const std::string& second = line2 > 0 ? message(wd, line2) : name_line;
  if (!second.empty()) {
    g.set_halign(halign::left);
    g.set_valign(valign::middle);
    text_sourronded(g, left, y + 40, second, c_white);
  }
  g.set_font(font_role::menu);
}

}  // namespace vm::game
