// The settings screen's sign-in and invite buttons, made at their places on the screen.
#pragma once

#include "online/mb_facebook.h"
#include "online/mb_fb_invite.h"
#include "platform/world.h"

namespace vm::game {

mb_facebook* place_sign_in_button(world& w, double x, double y);
// `screen_top`: the top of the screen the button stands on, where its popup opens.
mb_fb_invite* place_invite_button(world& w, double x, double y, double screen_top);

}  // namespace vm::game
