// The browser's web-request back-end: emscripten's fetch, its replies gathered between frames.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace vm {

// The browser runs the requests itself and calls back between animation frames; poll() hands
// out what came back since, as the desktop's back-end does. Replies keep the desktop's
// meanings: status 0 for a 2xx answer, the HTTP code for any other, -1 for no answer (refused,
// timed out, blocked by the browser, longer than max_body_bytes).
class fetch_http final : public http {
 public:
  fetch_http();
  ~fetch_http() override;
  fetch_http(const fetch_http&) = delete;
  fetch_http& operator=(const fetch_http&) = delete;

  using http::get;
  using http::post;
  request_id get(const std::string& url, const http_headers& headers) override;
  request_id post(const std::string& url, const std::string& form_body,
                  const http_headers& headers) override;
  std::vector<http_reply> poll() override;
  int pending() const override;

  struct impl;

 private:
  std::unique_ptr<impl> impl_;
};

}  // namespace vm
