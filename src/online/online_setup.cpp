// The online layer's entries in the world's table of upward calls.
#include "online/online_setup.h"

#include "online/fb_init.h"

namespace vm::online {

void fill_online_upcalls(game::upcalls& up) {
  // A build without a social application has nothing to renew: it would only poll.
  up.create_fb_init = [](world& w) {
    if (game::sign_in_available(w)) game::create_fb_init(w);
  };
}

}  // namespace vm::online
