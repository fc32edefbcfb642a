// A failed upload is tried again every five seconds for as long as the game runs.
#include "progress/scope_send.h"

#include "content/globals.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "progress/scope_wire.h"
#include "progress/store.h"

namespace vm::game {

void scope_send::create() {
  persistent = true;
  timers[0] = 1;
}

void scope_send::timer(int n) {
  if (n != 0) return;
  const globals& g = glob(w());
  // Signing out stops the sync at once: nothing more goes up for anyone.
  if (g.my_fb_id <= 0) {
    destroy();
    return;
  }
  http* web = w().svc().web;
  if (!truthy(waiting_for_reply) && web) {
    const std::string url = savedata_url(w());
    const std::string body = savedata_body(g.player_scope.write(), g.my_fb_id);
    post = web->post(url, body, bearer_headers(w()));
    log_line(url + body);
    waiting_for_reply = 1;
  }
  timers[0] = retry_frames;
}

void scope_send::async(const async_event& ev) {
  if (ev.from != async_event::source::http || ev.id != post) return;
  waiting_for_reply = 0;
  if (ev.status == 0) {
    log_line("Player data updated on server.");
    log_line(ev.body);
    destroy();
    return;
  }
  log_line("Error uploading player data. Trying again in 5 seconds");
  timers[0] = retry_frames;
}

void send_scope(world& w) {
  if (glob(w).my_fb_id > 0 && !w.exists<scope_send>(true)) w.create<scope_send>(0, 0);
}

}  // namespace vm::game
