// The real web-request back-end: libcurl's multi interface, driven by poll() on the game's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace vm {

// The game always uses the defaults; tests shorten the timeouts to reach the
// failure paths without waiting half a minute.
struct curl_http_limits {
  long connect_timeout_ms = 10'000;
  long total_timeout_ms = 30'000;
  long max_redirects = 3;
  // A longer reply is aborted and reported as "no answer" (status -1).
  std::size_t max_body_bytes = std::size_t{1} << 20;
};

// Requests run concurrently without threads of ours: each poll() advances every
// transfer once without blocking. A request that cannot even start (no memory,
// no multi handle) still gets its id and reports status -1 at the next poll, so
// callers have one failure path. HTTPS peers are always verified.
class curl_http final : public http {
 public:
  explicit curl_http(const curl_http_limits& limits = {});
  ~curl_http() override;
  curl_http(const curl_http&) = delete;
  curl_http& operator=(const curl_http&) = delete;

  using http::get;
  using http::post;
  request_id get(const std::string& url, const http_headers& headers) override;
  request_id post(const std::string& url, const std::string& form_body,
                  const http_headers& headers) override;
  // status: 0 for a complete 2xx answer; the HTTP code for a complete answer of
  // any other code; -1 when there was no complete answer (refused, timed out,
  // unknown host, too many redirects, reply too long, cut off).
  std::vector<http_reply> poll() override;
  // Requests started whose reply poll() has not returned yet.
  int pending() const override;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace vm
