// Every selector carries the same close button, settings button and lower panel.
#include "menus/selector_frame.h"

#include "content/helpers.h"
#include "menus/menu_lowerpannel.h"
#include "menus/menu_settings.h"
#include "platform/world.h"
#include "ui/buttons.h"

namespace vm::game {

void selector_frame::create_controls() {
  world& wd = w();
  my_close = wd.create<mb_back_settings>(x + 835, y - 25)->id();
  my_settings = wd.create<mb_settings>(x + 80, y + 420)->id();
  my_panel = wd.create<menu_lowerpannel>(x + 175, y + 430)->id();
}

void selector_frame::remove_controls() {
  world& wd = w();
  if (wd.g().canvas_exists(surf)) wd.g().canvas_free(surf);
  for (entity_id e : {my_close, my_settings, my_panel}) destroy_if_exists(wd, e);
}

}  // namespace vm::game
