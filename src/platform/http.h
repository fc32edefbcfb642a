// Asynchronous web requests, polled once a frame; replies come back as events.
#pragma once

#include <string>
#include <vector>

namespace vm {

using request_id = int;

struct http_reply {
  request_id id = -1;
  int status = 0;  // 0 success (a 2xx answer); otherwise the HTTP status or -1 for no answer
  int http_code = 0;
  std::string body;
};

class http {
 public:
  virtual ~http() = default;
  virtual request_id get(const std::string& url) = 0;
  // POST with an application/x-www-form-urlencoded body.
  virtual request_id post(const std::string& url, const std::string& form_body) = 0;
  // Advances transfers without blocking and returns the replies that finished.
  virtual std::vector<http_reply> poll() = 0;
  virtual int pending() const = 0;
};

// Percent-encodes a text for a URL query or a form body (RFC 3986 unreserved kept).
std::string url_encode(const std::string& s);

}  // namespace vm
