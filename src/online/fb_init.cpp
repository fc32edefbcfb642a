// The sign-in runs on timers, never on the service's own callbacks, so a service that answers
// late or never only keeps it polling.
#include "online/fb_init.h"

#include <cstdlib>

#include "content/globals.h"
#include "content/settings.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/social.h"
#include "progress/scope_retrieve.h"

namespace vm::game {
namespace {

// Carries a sign-in through two timers used one after the other. The status timer polls the
// service, asking for a login where needed, until it is authorised; the profile timer then waits
// for the answer that async() gathers in response. A usable id is saved and starts the progress
// download. However the process ends, removed() reads Auth to tell success from failure, so Auth
// must be right before end_sign_in().
constexpr int message_sign_in_failed = 151;

// The id may come as a number or as text. Text counts only if strtod reads it to the end: "123"
// gives 123, while "12a" and an empty text give 0, which the caller takes as no id.
double id_of(const kv_map& m) {
  if (const auto v = m.get("id")) {
    if (const double* n = std::get_if<double>(&*v)) return *n;
    const std::string& s = std::get<std::string>(*v);
    char* end = nullptr;
    const double n = std::strtod(s.c_str(), &end);
    if (end != s.c_str() && *end == '\0') return n;
  }
  return 0;
}

}  // namespace

void fb_init::create() {
  persistent = true;
  visible = false;
  log_line("Init facebook stuff");
  glob(w()).Auth = 0;
  timers[status_timer] = frame_rate;
  timers[profile_timer] = -1;
}

void fb_init::ask_for_login(const std::string& status) {
  world& wd = w();
  log_line("Ask for Facebook login (" + status + ").");
  wd.svc().social_net->login({"public_profile", "user_friends"});
  // From now on a FAILED or DENIED status counts as the answer to this request, not as a state
  // found at the start.
  glob(wd).AskedForLogin = 1;
  timers[status_timer] = 2 * frame_rate;
}

void fb_init::timer(int n) {
  world& wd = w();
  globals& g = glob(wd);
  social& net = *wd.svc().social_net;
  if (n == status_timer) {
    const std::string status = net.status();
    if (status == "AUTHORISED") {
      g.Auth = 1;
      timers[status_timer] = -1;
      timers[profile_timer] = 2 * frame_rate;
      log_line("Facebook graph request (me)");
      // Emptied before the request, so a name found later can only come from the new answer.
      response.clear();
      profile_request = net.graph_request("me", "GET");
    } else if (status == "IDLE") {
      ask_for_login(status);
    } else if (status == "FAILED" || status == "DENIED") {
      // The first refusal met without a login request leads to one; after a request it ends the
      // process, and Auth 0 makes removed() report the failure.
      if (truthy(g.AskedForLogin)) {
        g.Auth = 0;
        end_sign_in();
      } else {
        ask_for_login(status);
      }
    } else {
      timers[status_timer] = 2 * frame_rate;
    }
    return;
  }
  if (n != profile_timer) return;
  // An id that is already known ends the process without waiting for the profile, and without a
  // save or a download.
  if (g.my_fb_id > 0) {
    end_sign_in();
    return;
  }
  if (!response.has("name")) {
    timers[profile_timer] = frame_rate;
    return;
  }
  log_line("Facebook response (me) received");
  g.name = response.text("name");
  g.my_fb_id = id_of(response);
  if (g.my_fb_id > 0) {
    save_setting(wd, "FACEBOOK", "authorised", 1.0);
    save_setting(wd, "FACEBOOK", "id", g.my_fb_id);
    start_scope_download(wd);
    end_sign_in();
  }
  // Without a usable id the process stays, idle: signed in, but nothing to sync under.
}

void fb_init::async(const async_event& ev) {
  if (ev.from != async_event::source::social || ev.id != profile_request) return;
  for (const auto& [key, value] : ev.map.values()) {
    if (const double* n = std::get_if<double>(&value))
      response.set(key, *n);
    else
      response.set(key, std::get<std::string>(value));
  }
}

void fb_init::end_sign_in() { w().remove(id()); }

// Runs on any removal, not just after a refusal: without Auth the player sees the failure message
// and the service is signed out.
void fb_init::removed() {
  world& wd = w();
  if (truthy(glob(wd).Auth)) return;
  wd.show_message(message(wd, message_sign_in_failed));
  wd.svc().social_net->logout();
}

bool start_fb_init(world& w) {
  if (w.exists<fb_init>(true)) return false;
  create_fb_init(w);
  return true;
}

void create_fb_init(world& w) { w.create<fb_init>(0, 0); }

void fb_sign_out(world& w) {
  globals& g = glob(w);
  g.Auth = 0;
  // A negative id fails the "> 0" test in timer(), so the next sign-in fetches the profile afresh.
  g.my_fb_id = -1;
  save_setting(w, "FACEBOOK", "authorised", 0.0);
  save_setting(w, "FACEBOOK", "id", -1.0);
  w.svc().social_net->logout();
}

bool sign_in_available(const world& w) { return !glob(w).services.social.app_id.empty(); }

}  // namespace vm::game
