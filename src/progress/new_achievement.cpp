// The popup's content sits on a canvas, revealed from the left as the box widens.
#include "progress/new_achievement.h"

#include "content/globals.h"
#include "content/sound.h"
#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {

// Runs the popup as a small cycle driven by width and target. Each step moves the width 20 towards
// the target; reaching full width starts the timer, and the timer lowers the target so that the
// same step code closes the box. The content is rendered once to a canvas, and draw copies as much
// of it as the current width uncovers.
void new_achievement::create() {
  persistent = true;
  depth = -2000;
  play_sfx(w(), "snd_achievement");
  width = 30;
  height = 64;
  target = 340;
  place();
}

void new_achievement::place() {
  // Only the menu's camera moves; the popup stays put on the screen.
  const view& v = w().current_view();
  const bool menu = w().scene_name() == "menu";
  x = 450 + (menu ? v.x : 0);
  y = 36 + (menu ? v.y : 0);
}

void new_achievement::step() {
  place();
  if (width < target) {
    width += 20;
    // From 30 the sixteenth step gives 350, which is cut to 340; with width equal to target,
    // neither branch runs until the timer fires.
    if (width >= target) {
      width = target;
      timers[close_timer] = 2 * frame_rate;
    }
  } else if (width > target) {
    width -= 20;
    // Closing ends at 40. One more step would give 20, below the target of 30, and the box would
    // widen again.
    if (width < 49) destroy();
  }
}

void new_achievement::timer(int n) {
  if (n == close_timer) target = 30;
}

void new_achievement::build_canvas(gfx& g) {
  surf = g.canvas_create(512, 64);
  if (surf == no_canvas) return;
  g.canvas_target(surf);
  g.canvas_clear(c_black, 0);
  g.sprite_stretched(art_registry::get().picture("icon_achievements"), 0, 16, 0, 48, 61);
  g.set_font(font_role::small_menu);
  g.set_colour(c_white);
  g.set_alpha(1);
  g.set_halign(halign::center);
  g.set_valign(valign::middle);
  g.text(192, 32, message(w(), 96));
  g.canvas_reset();
}

void new_achievement::draw(gfx& g) {
  if (!g.canvas_exists(surf)) build_canvas(g);
  const double left = x - width / 2, top = y - height / 2;
  g.rectangle(left, top, left + width, top + height, false, c_black, 1);
  g.rectangle(left, top, left + width, top + height, true, c_cyan, 1);
  if (g.canvas_exists(surf)) g.canvas_draw_part(surf, 0, 0, width, height, left, top);
}

void new_achievement::removed() {
  gfx& g = *w().svc().graphics;
  if (g.canvas_exists(surf)) g.canvas_free(surf);
}

}  // namespace vm::game
