// A scripted web-request back-end for tests: records every request and answers only as told.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/http.h"

namespace vm {

struct fake_http_request {
  request_id id = -1;
  std::string method;  // "GET" or "POST"
  std::string url;
  std::string body;  // the form body of a POST, empty for a GET
  http_headers headers;
};

// Nothing is answered unless a test says so, as with a server that never
// replies. A scripted reply comes out of the first poll() after it is scripted
// (or, for a rule, after the request is sent), never from the call that sent
// the request, just as a real reply arrives on a later frame. Replies carry
// http_code 200 for status 0, the status itself when above 0, and 0 for -1.
class fake_http final : public http {
 public:
  using http::get;
  using http::post;
  request_id get(const std::string& url, const http_headers& headers) override;
  request_id post(const std::string& url, const std::string& form_body,
                  const http_headers& headers) override;
  std::vector<http_reply> poll() override;
  // Requests sent whose reply poll() has not returned yet.
  int pending() const override;

  // Answers request `id` at the next poll. Any id is accepted, so a test can
  // also deliver a reply that nobody asked for and check that it is ignored.
  void reply(request_id id, int status, const std::string& body = {});
  // The next request sent whose URL starts with `url_prefix` gets this reply.
  // Rules are queued: each answers one request, oldest rule first, so
  // "fail, fail, succeed" scripts three attempts in a row.
  void reply_next(const std::string& url_prefix, int status, const std::string& body = {});
  // Rules not used yet.
  int unused_rules() const { return static_cast<int>(rules_.size()); }

  // The newest request whose URL starts with `url_prefix`; -1 when there is none.
  request_id last_id(const std::string& url_prefix) const;
  // The requests whose URL starts with `url_prefix`, oldest first.
  std::vector<fake_http_request> sent(const std::string& url_prefix) const;

  // Every request made, oldest first; tests may read and clear it.
  std::vector<fake_http_request> requests;

 private:
  struct rule final {
    std::string url_prefix;
    int status = 0;
    std::string body;
  };
  request_id send(const char* method, const std::string& url, const std::string& body,
                  const http_headers& headers);

  std::vector<rule> rules_;
  std::vector<http_reply> scripted_;
  std::set<request_id> unanswered_;
  request_id next_id_ = 1;
};

}  // namespace vm
