// The countdown holds play still from the moment it appears; its last digit, 0, appears in
// the frame in which the attempt goes live.
#include "play/countdown.h"

#include <string>

#include "board/controller.h"
#include "content/globals.h"
#include "content/sound.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "ui/draw_kit.h"

namespace vm::game {

namespace {

std::string digit_text(double n) { return std::to_string(static_cast<long long>(n)); }

// The panel rises this far a frame until it reaches its resting place.
constexpr double rise_speed = 25;
// The digit fades by this much a frame: from 0.5 to nothing in 20 frames.
constexpr double fade_speed = 0.025;

}  // namespace

void countdown::create() {
  frame::create();
  depth = depth_play_panel;
  width = 300;
  height = 200;
  title = message(w(), 1);
  title_col = c_white;
  secs = 3;
  timers[tick_timer] = -1;
  y_obj = y;
  y = w().current().height;
  if (board_controller* c = controller(w())) c->hold();
}

void countdown::show_number() const {
  countdown_number* n = w().create<countdown_number>(x + 150, y + 125);
  n->number = secs;
}

void countdown::step() {
  if (y <= y_obj) return;
  y -= rise_speed;
  if (y <= y_obj) {
    y = y_obj;
    show_number();
    timers[tick_timer] = frame_rate;
  }
}

void countdown::timer(int n) {
  if (n != tick_timer) return;
  timers[tick_timer] = frame_rate;
  secs -= 1;
  show_number();
  if (secs <= 0) {
    if (board_controller* c = controller(w())) c->go_live();
    destroy();
  }
}

void countdown::draw(gfx& g) {
  draw_panel(g);
  g.set_font(font_role::title);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  text_sourronded(g, x + 150, y + 125, digit_text(secs), c_cyan);
}

void countdown_number::create() {
  alpha = 0.5;
  play_sfx(w(), "snd_countdown");
}

void countdown_number::step() {
  alpha -= fade_speed;
  // Twenty steps of 0.025 land on zero only up to rounding.
  if (alpha < fade_speed / 2) destroy();
}

void countdown_number::draw(gfx& g) {
  const std::string s = digit_text(number);
  const double scale = 1 + 3 / alpha;
  g.set_font(font_role::menu);
  g.set_halign(halign::center);
  g.set_valign(valign::top);
  g.set_colour(c_cyan);
  g.set_alpha(alpha);
  g.set_blend(blend_mode::additive);
  const double top = ystart + 25 - g.text_height(s) * scale / 2;
  g.text_transformed(x, top, s, scale, scale, 0);
  g.set_blend(blend_mode::normal);
  g.set_alpha(1);
}

}  // namespace vm::game
