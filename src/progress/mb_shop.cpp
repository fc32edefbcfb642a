// The shop button is the same on every screen; where the shop opens is the shop's business.
#include "progress/mb_shop.h"

#include "platform/world.h"
#include "ui/overlays.h"

namespace vm::game {

std::function<void(world&)>& open_shop_hook() {
  static std::function<void(world&)> hook;
  return hook;
}

void mb_shop::create() {
  generic_button::create();
  icon = art_registry::get().picture("icon_shop");
}

void mb_shop::release() {
  if (pressed <= 0.5) return;
  button_release();
  if (open_shop_hook() && !shop_open(w())) open_shop_hook()(w());
}

}  // namespace vm::game
