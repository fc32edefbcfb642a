// The scripted web-request back-end for tests.
#include "platform/headless/fake_http.h"

#include <algorithm>
#include <iterator>

namespace vm {
namespace {

// Plays a web server from a script: get and post both go through send, which gives the request an
// id, records it and marks it unanswered. Replies wait in scripted_, put there by reply or by a
// matching rule, until poll hands over the whole batch. Only poll takes ids off unanswered_, so
// pending still counts a request whose reply is queued.
bool starts_with(const std::string& url, const std::string& prefix) {
  return url.compare(0, prefix.size(), prefix) == 0;
}

http_reply make_reply(request_id id, int status, const std::string& body) {
  const int code = status == 0 ? 200 : std::max(status, 0);
  return http_reply{id, status, code, body};
}

}  // namespace

request_id fake_http::get(const std::string& url, const http_headers& headers) {
  return send("GET", url, {}, headers);
}

request_id fake_http::post(const std::string& url, const std::string& form_body,
                           const http_headers& headers) {
  return send("POST", url, form_body, headers);
}

request_id fake_http::send(const char* method, const std::string& url, const std::string& body,
                           const http_headers& headers) {
  const request_id id = next_id_++;
  requests.push_back(fake_http_request{id, method, url, body, headers});
  unanswered_.insert(id);
  // The first match in queue order wins, so an older short prefix is used before a newer, longer
  // one.
  const auto match = std::find_if(rules_.begin(), rules_.end(),
                                  [&url](const rule& r) { return starts_with(url, r.url_prefix); });
  if (match != rules_.end()) {
    scripted_.push_back(make_reply(id, match->status, match->body));
    // The rule is erased after its status and body are read, because erasing invalidates match.
    rules_.erase(match);
  }
  return id;
}

std::vector<http_reply> fake_http::poll() {
  std::vector<http_reply> out = std::move(scripted_);
  scripted_.clear();
  // An id that was never sent erases nothing, so a stray reply leaves pending unchanged.
  for (const http_reply& r : out) unanswered_.erase(r.id);
  return out;
}

int fake_http::pending() const { return static_cast<int>(unanswered_.size()); }

void fake_http::reply(request_id id, int status, const std::string& body) {
  scripted_.push_back(make_reply(id, status, body));
}

void fake_http::reply_next(const std::string& url_prefix, int status, const std::string& body) {
  rules_.push_back(rule{url_prefix, status, body});
}

request_id fake_http::last_id(const std::string& url_prefix) const {
  // Searches from the back for the newest match; once a test clears requests, earlier ids are no
  // longer found here.
  const auto found = std::find_if(
      requests.rbegin(), requests.rend(),
      [&url_prefix](const fake_http_request& r) { return starts_with(r.url, url_prefix); });
  return found == requests.rend() ? -1 : found->id;
}

std::vector<fake_http_request> fake_http::sent(const std::string& url_prefix) const {
  std::vector<fake_http_request> out;
  std::copy_if(
      requests.begin(), requests.end(), std::back_inserter(out),
      [&url_prefix](const fake_http_request& r) { return starts_with(r.url, url_prefix); });
  return out;
}

}  // namespace vm
