// Registration of every family of pictures and sounds.
#include "art/catalogue.h"

#include "art/board_art.h"
#include "art/curtain_art.h"
#include "art/editor_art.h"
#include "art/glitch_art.h"
#include "art/hud_art.h"
#include "art/icon_art.h"
#include "art/marks.h"
#include "art/menu_art.h"
#include "art/pause_art.h"
#include "art/play_sounds.h"
#include "art/shop_art.h"
#include "art/tutorial_art.h"
#include "art/ui_art.h"

namespace vm::art {

// Runs each art family's registration function in turn; the curtain and editor ones, for instance,
// hand the shared art_registry a name, size, origin, frame count and paint function per picture. A
// new family needs its call here.
void register_all() {
  register_marks();
  register_board_art();
  register_glitch_art();
  register_ui_art();
  register_hud_art();
  register_icon_art();
  // Both halves are 720 wide with origins at x 720 and 0, so drawing them at one point joins them.
  register_curtain_art();
  register_tutorial_art();
  register_play_sounds();
  register_pause_art();
  register_menu_art();
  register_shop_art();
  register_editor_art();
}

}  // namespace vm::art
