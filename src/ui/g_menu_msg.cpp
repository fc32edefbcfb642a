// With the default target the width runs 106, 156, ... 606; closing runs back down to 56.
#include "ui/g_menu_msg.h"

#include <string>

#include "art/ui_art.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/buttons.h"
#include "ui/draw_kit.h"
#include "ui/overlays.h"

namespace vm::game {

void g_menu_msg::create() {
  frame::create();
  depth = depth_dialog;
  // Starts one above the 105 at which step() removes the popup; the first step widens it to 156
  // before that test is made.
  width = 106;
  height = 400;
  centre();
  // The popup's own button is made later, in step(), so the one found here belongs to what lies
  // beneath. Its id is kept so that removed() resumes that same button.
  if (auto* beneath = w().last<mb_back_settings>()) {
    previous_x = beneath->id();
    w().suspend(previous_x);
  }
}

// Centred in the view, from the first frame it is drawn in.
void g_menu_msg::centre() {
  x = w().current_view().x + idiv(w().current().width, 2) - idiv(width, 2);
}

void g_menu_msg::step() {
  if (width < w_obj) width += 50;
  // Without the test for 100, growth from 556 to 606 would be undone in the same step: the width
  // would never reach the target of 600 and the button would never count.
  if (width > w_obj && w_obj == 100) width -= 50;
  if (width <= 105) {
    destroy();
    return;
  }
  centre();

  const picture_def* pic = gfx::picture_info(art_registry::get().picture(art::button));
  const double bw = pic ? pic->width : 0;
  const double bh = pic ? pic->height : 0;
  // First true at width 206, in the second step. my_x is not cleared afterwards, so the closing
  // run makes no second button.
  if (my_x == no_entity && width > 160) {
    auto* b = w().create<mb_back_settings>(0, truthy(my_x_close) ? y - 25 : y + height - bh / 2);
    b->first_focus = true;
    if (!truthy(my_x_close)) b->icon = art_registry::get().picture(art::icon_accept);
    b->depth = depth - 1;
    my_x = b->id();
  }
  if (auto* b = w().get<mb_back_settings>(my_x)) {
    b->x = x + width - bw / 2;
    if (truthy(b->activated)) {
      if (width >= w_obj)
        w_obj = 100;
      else
        b->activated = 0;  // still growing: the button does not count yet
    }
  }
}

void g_menu_msg::draw(gfx& g) {
  // A solid backing: what lies beneath must not show through the translucent panel.
  g.set_colour(c_black);
  g.set_alpha(1);
  draw_box_filled(g, x, y, x + width, y + height);
  draw_panel(g);

  g.set_font(font_role::menu);
  const std::string& title_text = message(w(), int(gm_title));
  if (gm_title > 0 && width > g.text_width(title_text)) {
    g.set_halign(halign::center);
    g.set_valign(valign::middle);
    text_sourronded(g, x + width / 2, y + 50, title_text, gm_title_colour);
  }
  g.set_font(font_role::medium_menu);
  // Each row holds a message number and its distance below the top edge. A text waits until the
  // box is wider than its unwrapped width.
  const double rows[2][2] = {{gm_mess1, 150}, {gm_mess2, 250}};
  for (const auto& row : rows) {
    const std::string& text = message(w(), int(row[0]));
    if (row[0] > 0 && width > g.text_width(text)) {
      g.set_halign(halign::center);
      g.set_valign(valign::middle);
      text_sourronded(g, x + width / 2, y + row[1], string_width_wrap(g, text, width, '#'),
                      gm_mess_colour);
    }
  }
  g.set_font(font_role::menu);
}

void g_menu_msg::removed() {
  destroy_if_exists(w(), my_x);
  if (previous_x != no_entity) w().resume(previous_x);
}

g_menu_msg* open_menu_msg(world& w, double y) {
  if (popup_open(w)) return nullptr;
  return w.create<g_menu_msg>(0, y);
}

}  // namespace vm::game
