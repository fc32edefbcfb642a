// The online layer's entries in the world's table of upward calls.
#include "online/online_setup.h"

#include "online/fb_init.h"

namespace vm::online {

void fill_online_upcalls(game::upcalls& up) {
  up.create_fb_init = [](world& w) { game::create_fb_init(w); };
}

}  // namespace vm::online
