// A retry waits, as every control of the panels does, while a confirmation or the shop is open
// above it, and once the curtain has begun to close it has nothing more to do.
#include "play/retry_but.h"

#include "art/pause_art.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "play/courtain.h"
#include "play/transitions.h"
#include "ui/overlays.h"

namespace vm::game {
namespace {

bool retry_waits(const world& w) {
  return confirm_open(w) || shop_open(w) || w.exists<courtain>(true);
}

}  // namespace

void gb_retry::create() {
  generic_button::create();
  icon = art_registry::get().picture(art::icon_retry);
}

void gb_retry::press() {
  if (!retry_waits(w())) generic_button::press();
}

void gb_retry::release() {
  if (!truthy(pressed) || retry_waits(w())) {
    pressed = 0;
    return;
  }
  button_release();
  retry_level(w());
}

}  // namespace vm::game
