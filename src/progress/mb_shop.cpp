// The shop button is the same on every screen; where the shop opens is the shop's business.
#include "progress/mb_shop.h"

#include "platform/world.h"
#include "progress/shop.h"
#include "ui/overlays.h"

namespace vm::game {

void mb_shop::create() {
  generic_button::create();
  icon = art_registry::get().picture("icon_shop");
}

void mb_shop::release() {
  if (pressed <= 0.5) return;
  button_release();
  if (!shop_open(w())) open_shop(w());
}

}  // namespace vm::game
