// The online layer's entries in the world's table of upward calls.
#include "online/online_setup.h"

#include "online/fb_init.h"
#include "online/gamecounter.h"
#include "online/maker_news.h"
#include "platform/world.h"

namespace vm::online {

void fill_online_upcalls(game::upcalls& up) {
  up.create_maker_requests = [](world& w) {
    w.create<game::gamecounter>(0, 0);
    w.create<game::maker_news>(0, 0);
  };
  // A build without a social application has nothing to renew: it would only poll.
  up.create_fb_init = [](world& w) {
    if (game::sign_in_available(w)) game::create_fb_init(w);
  };
}

}  // namespace vm::online
