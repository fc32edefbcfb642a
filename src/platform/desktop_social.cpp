// The device authorization grant (RFC 8628) on the game's own web service: ask for a code,
// show it, poll the token endpoint at the interval the network asks for, then ask "me".
#include "platform/desktop_social.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace vm {
namespace {

using json = nlohmann::json;

// Signs the player in by moving phase_ from none through asking_code and waiting to polling, and
// turns the answers to graph requests into async_event values. init supplies the endpoints and may
// restore a saved token, so it comes before login. login only sends the first request; from there
// poll drives everything, matching replies by id and asking for the token when the time is due. At
// most one sign-in request is awaited at a time, in flow_request_, while graph requests may
// overlap.
constexpr double slow_down_step = 5;
constexpr double default_interval = 5;
constexpr double default_code_life = 600;
// A token whose answer gives no lifetime is taken as the network's long-lived kind.
constexpr double default_token_life = 60.0 * 24 * 3600;

// Wall-clock time, not a steady clock, because the token's expiry is saved and compared again in a
// later run.
double epoch_seconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Malformed text and JSON that is not an object both become an empty object, so callers see
// missing keys and need no error path of their own.
json parse_object(const std::string& body) {
  json j = json::parse(body, nullptr, false);
  return j.is_object() ? j : json::object();
}

// Also takes a number sent as a string, such as "5". A missing key, another type or text without a
// leading number gives the fallback.
double number_in(const json& j, const char* key, double fallback) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    try {
      return std::stod(it->get<std::string>());
    } catch (...) {
      return fallback;
    }
  }
  return fallback;
}

std::string text_in(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// web is kept as a reference and must outlive this object. An empty clock means the system time.
desktop_social::desktop_social(http& web, std::unique_ptr<token_store> store,
                               std::function<double()> clock)
    : web_(web), store_(std::move(store)), clock_(clock ? std::move(clock) : epoch_seconds) {}

void desktop_social::init(const social_config& config) {
  config_ = config;
  if (config_.app_id.empty() || !store_) return;
  if (const auto t = store_->load()) {
    // A saved token that has not expired signs the player in without any request; if the network
    // has dropped it, the 401 handling in on_profile finds out.
    if (t->expires_at > now()) {
      token_ = t->token;
      token_expires_ = t->expires_at;
      status_ = "AUTHORISED";
    } else {
      store_->erase();
    }
  }
}

void desktop_social::login(const std::vector<std::string>& permissions) {
  (void)permissions;  // a desktop asks only for the public profile: it has no invites
  // A second call during a sign-in does nothing. After DENIED or FAILED the phase is none again,
  // so the player can retry.
  if (config_.app_id.empty() || phase_ != phase::none || status_ == "AUTHORISED") return;
  std::string body = "client_id=" + url_encode(config_.app_id) + "&scope=public_profile";
  if (!config_.client_token.empty())
    body += "&access_token=" + url_encode(config_.app_id + "|" + config_.client_token);
  status_ = "PROCESSING";
  phase_ = phase::asking_code;
  flow_request_ = web_.post(config_.device_url, body);
}

void desktop_social::logout() {
  token_.clear();
  token_expires_ = 0;
  if (store_) store_->erase();
  status_ = "IDLE";
  phase_ = phase::none;
  flow_request_ = -1;  // a reply still on its way is dropped
  // Graph replies still under way lose their entry here, so they bring no event.
  graph_requests_.clear();
}

// The returned id is the event's, counted apart from the web service's ids, because a request
// refused here never gets one of those.
int desktop_social::graph_request(const std::string& path, const std::string& method) {
  const int event_id = next_event_id_++;
  const std::string token = access_token();
  // Without a usable token nothing is sent; the 401 answer waits in queued_ for the next poll, so
  // the caller handles failure in one place.
  if (token.empty() || config_.graph_url.empty()) {
    async_event ev;
    ev.from = async_event::source::social;
    ev.id = event_id;
    ev.status = 401;
    queued_.push_back(std::move(ev));
    return event_id;
  }
  const std::string url = config_.graph_url + path + (path == "me" ? "?fields=id,name" : "");
  const http_headers headers{"Authorization: Bearer " + token};
  // Every method other than "GET" goes out as a POST with an empty body.
  const request_id r = method == "GET" ? web_.get(url, headers) : web_.post(url, "", headers);
  graph_requests_[r] = event_id;
  return event_id;
}

int desktop_social::invite(const std::string&, const std::string&, const std::string&,
                           const std::string&) {
  return -1;  // no invite dialog on a desktop: nothing is sent and nothing answers
}

std::string desktop_social::access_token() const {
  return status_ == "AUTHORISED" && now() < token_expires_ ? token_ : std::string();
}

std::vector<async_event> desktop_social::poll() {
  std::vector<async_event> out;
  // The swap empties queued_, so each answer is handed out once.
  out.swap(queued_);
  for (const http_reply& r : web_.poll()) {
    if (const auto g = graph_requests_.find(r.id); g != graph_requests_.end()) {
      // Copied before the erase, which invalidates g.
      const int event_id = g->second;
      graph_requests_.erase(g);
      on_profile(r, event_id, out);
    } else if (r.id == flow_request_) {
      on_reply(r);
    }
  }
  // Expiry is looked at only when a token request is due. With an interval of 5 and a code life of
  // 12 seconds, a code can be given up at about 15.
  if (phase_ == phase::waiting && now() >= next_poll_) {
    if (now() >= code_expires_) {
      finish("DENIED");
    } else {
      phase_ = phase::polling;
      const std::string body =
          "grant_type=" + url_encode("urn:ietf:params:oauth:grant-type:device_code") +
          "&device_code=" + url_encode(device_code_) + "&client_id=" + url_encode(config_.app_id);
      flow_request_ = web_.post(config_.token_url, body);
    }
  }
  return out;
}

void desktop_social::on_reply(const http_reply& r) {
  // Cleared before the handlers run, since the request is answered; poll stores a new id when it
  // next asks.
  flow_request_ = -1;
  if (phase_ == phase::asking_code)
    on_code(r);
  else if (phase_ == phase::polling)
    on_token(r);
}

void desktop_social::on_code(const http_reply& r) {
  const json j = r.status == 0 ? parse_object(r.body) : json::object();
  device_code_ = text_in(j, "device_code");
  const std::string user_code = text_in(j, "user_code");
  std::string uri = text_in(j, "verification_uri");
  if (uri.empty()) uri = text_in(j, "verification_url");
  if (device_code_.empty() || user_code.empty()) {
    log_line("Social sign-in: the network gave no sign-in code");
    finish("FAILED");
    return;
  }
  const double interval = number_in(j, "interval", default_interval);
  // Zero or a negative interval would make a token request due at every poll call.
  interval_ = interval > 0 ? interval : default_interval;
  code_expires_ = now() + number_in(j, "expires_in", default_code_life);
  next_poll_ = now() + interval_;
  phase_ = phase::waiting;
  // "#" breaks the line in every drawn text.
  if (show_code)
    code_box_ = show_code("To sign in, open#" + uri + "#and enter the code#" + user_code);
}

void desktop_social::on_token(const http_reply& r) {
  // The body is read whatever the status, because the token endpoint names its errors, even
  // "authorization_pending", in replies with an HTTP error code.
  const json j = parse_object(r.body);
  const std::string token = r.status == 0 ? text_in(j, "access_token") : std::string();
  if (!token.empty()) {
    const double life = number_in(j, "expires_in", 0);
    token_ = token;
    // A missing, zero or negative lifetime becomes 60 days, or 5,184,000 seconds.
    token_expires_ = now() + (life > 0 ? life : default_token_life);
    if (store_ && !store_->save({token_, token_expires_}))
      log_line("Social sign-in: the sign-in could not be kept for the next run");
    phase_ = phase::none;
    status_ = "AUTHORISED";
    take_back_code();
    return;
  }
  const std::string error = r.status == -1 ? std::string() : text_in(j, "error");
  // Both answers keep the sign-in alive. The extra wait of slow_down stays for the rest of it: 5
  // becomes 10, then 15.
  if (error == "authorization_pending" || error == "slow_down") {
    if (error == "slow_down") interval_ += slow_down_step;
    next_poll_ = now() + interval_;
    phase_ = phase::waiting;
  } else if (error == "access_denied" || error == "expired_token") {
    finish("DENIED");
  } else {
    finish("FAILED");
  }
}

void desktop_social::on_profile(const http_reply& r, int event_id, std::vector<async_event>& out) {
  async_event ev;
  ev.from = async_event::source::social;
  ev.id = event_id;
  ev.status = r.status;
  if (r.status == 0) {
    const json profile = parse_object(r.body);
    // Only strings and numbers are copied; booleans, nulls and nested values are left out of the
    // map.
    for (const auto& [key, value] : profile.items()) {
      if (value.is_string())
        ev.map.set(key, value.get<std::string>());
      else if (value.is_number())
        ev.map.set(key, value.get<double>());
    }
  } else if (r.status == 401) {
    // The network no longer knows the token: the next run asks the player again.
    token_.clear();
    if (store_) store_->erase();
    // Leaving AUTHORISED also lets login start again.
    status_ = "FAILED";
  }
  out.push_back(std::move(ev));
}

void desktop_social::take_back_code() {
  // Resetting code_box_ afterwards makes a second call harmless.
  if (code_box_ > 0 && withdraw_code) withdraw_code(code_box_);
  code_box_ = -1;
}

// The common end of a sign-in that did not succeed; on_token handles success itself.
void desktop_social::finish(const std::string& status) {
  take_back_code();
  phase_ = phase::none;
  flow_request_ = -1;
  device_code_.clear();
  status_ = status;
}

}  // namespace vm
