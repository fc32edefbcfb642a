// The settings screen's sign-in and invite buttons, made at their places on the screen.
#include "online/settings_buttons.h"

#include "ui/draw_kit.h"

namespace vm::game {

mb_facebook* place_sign_in_button(world& w, double x, double y) {
  mb_facebook* b = w.create<mb_facebook>(x, y);
  b->depth = depth_control;
  return b;
}

mb_fb_invite* place_invite_button(world& w, double x, double y, double screen_top) {
  mb_fb_invite* b = w.create<mb_fb_invite>(x, y);
  b->depth = depth_control;
  b->screen_top = screen_top;
  return b;
}

}  // namespace vm::game
