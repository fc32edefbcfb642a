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

// Extra request headers, each a whole "Name: value" line (an Authorization header, say).
using http_headers = std::vector<std::string>;

class http {
 public:
  virtual ~http() = default;
  virtual request_id get(const std::string& url, const http_headers& headers) = 0;
  // POST with an application/x-www-form-urlencoded body.
  virtual request_id post(const std::string& url, const std::string& form_body,
                          const http_headers& headers) = 0;
  request_id get(const std::string& url) { return get(url, http_headers{}); }
  request_id post(const std::string& url, const std::string& form_body) {
    return post(url, form_body, http_headers{});
  }
  // Advances transfers without blocking and returns the replies that finished.
  virtual std::vector<http_reply> poll() = 0;
  virtual int pending() const = 0;
};

// Percent-encodes a text for a URL query or a form body (RFC 3986 unreserved kept).
std::string url_encode(const std::string& s);

}  // namespace vm
