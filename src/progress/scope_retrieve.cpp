// The downloader asks again every ten seconds while no answer comes, and five after a failure.
#include "progress/scope_retrieve.h"

#include "content/globals.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "progress/scope_send.h"
#include "progress/scope_wire.h"
#include "progress/update_scope.h"

namespace vm::game {

void scope_retrieve::create() {
  persistent = true;
  timers[0] = 1;
}

void scope_retrieve::timer(int n) {
  if (n != 0) return;
  const double id = glob(w()).my_fb_id;
  if (id <= 0) {
    destroy();
    return;
  }
  http* web = w().svc().web;
  if (!truthy(waiting_for_reply) && web) {
    post = web->get(loaddata_url(w(), id), bearer_headers(w()));
    fb_id = id;
    waiting_for_reply = 1;
  }
  timers[0] = ask_frames;
}

void scope_retrieve::async(const async_event& ev) {
  if (ev.from != async_event::source::http || ev.id != post) return;
  waiting_for_reply = 0;
  if (ev.status != 0) {
    log_line("Error retrieving player data. Trying again in 5 seconds");
    timers[0] = retry_frames;
    return;
  }
  world& wd = w();
  // The copy of whoever asked: after a sign-out, or another player's sign-in, it is not ours.
  if (glob(wd).my_fb_id != fb_id) {
    log_line("Player data retrieved for a player no longer signed in; left unmerged");
    destroy();
    return;
  }
  if (ev.body.size() > no_copy_length) {
    log_line("Player data retrieved from server.");
    update_scope(wd, ev.body);
  } else {
    log_line("Doesn't exists user's data (" + ev.body + "). Bye bye!");
    if (!wd.exists<scope_send>(true)) wd.create<scope_send>(0, 0);
  }
  destroy();
}

void start_scope_download(world& w) {
  if (glob(w).my_fb_id > 0 && !w.exists<scope_retrieve>(true)) w.create<scope_retrieve>(0, 0);
}

}  // namespace vm::game
