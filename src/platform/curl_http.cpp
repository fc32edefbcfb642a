// The libcurl back-end of the web-request service: one multi handle, advanced once per poll.
#include "platform/curl_http.h"

#include <curl/curl.h>

#include <array>
#include <map>
#include <utility>

#include "platform/log.h"

namespace vm {
namespace {

constexpr const char* user_agent = "Voltmender/1.0";
// Only web addresses: a redirect must never reach file:// or any other scheme.
constexpr const char* allowed_protocols = "http,https";

// curl_global_init must run once, before any other libcurl call, and is not
// safe to race; a function-local static gives exactly that. Being constructed
// inside the first back-end's constructor, it is destroyed after that back-end.
struct curl_global final {
  curl_global() : ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
  ~curl_global() {
    if (ok) curl_global_cleanup();
  }
  curl_global(const curl_global&) = delete;
  curl_global& operator=(const curl_global&) = delete;
  const bool ok;
};

bool global_ready() {
  static const curl_global global;
  return global.ok;
}

struct easy_deleter final {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct slist_deleter final {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct multi_deleter final {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using easy_ptr = std::unique_ptr<CURL, easy_deleter>;
using slist_ptr = std::unique_ptr<curl_slist, slist_deleter>;
using multi_ptr = std::unique_ptr<CURLM, multi_deleter>;

struct transfer final {
  request_id id = -1;
  std::string url;
  // libcurl reads the body from here during the transfer, so it lives as long.
  std::string form_body;
  http_headers extra_headers;
  std::string body;
  std::size_t max_body = 0;
  bool too_long = false;
  std::array<char, CURL_ERROR_SIZE> error{};
  easy_ptr easy;
  slist_ptr headers;
};

// Covers replies without a Content-Length, which CURLOPT_MAXFILESIZE cannot
// refuse up front: returning less than offered aborts with CURLE_WRITE_ERROR.
std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<transfer*>(user);
  const std::size_t n = size * count;
  if (n > t.max_body - t.body.size()) {
    t.too_long = true;
    return 0;
  }
  t.body.append(data, n);
  return n;
}

bool configure(transfer& t, const curl_http_limits& limits, bool is_post) {
  t.easy.reset(curl_easy_init());
  CURL* const e = t.easy.get();
  if (e == nullptr) return false;
  bool ok = true;
  const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
  set(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error.data()));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  // Timeouts must not raise signals in a program that is not ours to interrupt.
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, allowed_protocols));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, allowed_protocols));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.max_redirects));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(limits.max_body_bytes)));
  set(curl_easy_setopt(e, CURLOPT_USERAGENT, user_agent));
  // Already libcurl's defaults; stated so that no later edit can quietly drop them.
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  http_headers lines = t.extra_headers;
  if (is_post) {
    // "Expect:" stops libcurl from waiting for a "100 Continue" before large
    // bodies, which many small servers never send.
    lines.emplace_back("Content-Type: application/x-www-form-urlencoded");
    lines.emplace_back("Expect:");
  }
  if (!lines.empty()) {
    curl_slist* list = nullptr;
    for (const std::string& header : lines) {
      // A line break inside a header would let a value start a header of its own.
      if (header.find_first_of("\r\n") != std::string::npos) {
        curl_slist_free_all(list);
        return false;
      }
      curl_slist* const grown = curl_slist_append(list, header.c_str());
      if (grown == nullptr) {
        curl_slist_free_all(list);
        return false;
      }
      list = grown;
    }
    t.headers.reset(list);
    set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers.get()));
  }
  if (is_post) {
    set(curl_easy_setopt(e, CURLOPT_POST, 1L));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.form_body.size())));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.form_body.c_str()));
  }
  return ok;
}

std::string failure_reason(const transfer& t, CURLcode result, long code) {
  if (t.too_long) return "reply longer than " + std::to_string(t.max_body) + " bytes";
  if (result == CURLE_OK) return "HTTP " + std::to_string(code);
  if (t.error[0] != '\0') return t.error.data();
  return curl_easy_strerror(result);
}

}  // namespace

struct curl_http::impl final {
  explicit impl(const curl_http_limits& l) : limits(l) {
    if (global_ready()) multi.reset(curl_multi_init());
    if (!multi) log_line("Web requests unavailable: libcurl did not start");
  }
  ~impl() {
    // A handle must leave the multi handle before either is cleaned up.
    for (const auto& [easy, t] : transfers) curl_multi_remove_handle(multi.get(), easy);
  }
  impl(const impl&) = delete;
  impl& operator=(const impl&) = delete;

  request_id start(const std::string& url, const std::string* form_body,
                   const http_headers& headers) {
    const request_id id = next_id++;
    auto t = std::make_unique<transfer>();
    t->id = id;
    t->url = url;
    t->max_body = limits.max_body_bytes;
    if (form_body != nullptr) t->form_body = *form_body;
    t->extra_headers = headers;
    if (!multi || !configure(*t, limits, form_body != nullptr) ||
        curl_multi_add_handle(multi.get(), t->easy.get()) != CURLM_OK) {
      log_line("Web request " + std::to_string(id) + " to " + url + " could not start");
      not_started.push_back(http_reply{id, -1, 0, {}});
      return id;
    }
    CURL* const easy = t->easy.get();
    transfers.emplace(easy, std::move(t));
    return id;
  }

  http_reply finish(transfer& t, CURLcode result) {
    long code = 0;
    curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &code);
    http_reply reply{t.id, -1, static_cast<int>(code), {}};
    if (result == CURLE_OK && code > 0) {
      reply.status = code >= 200 && code < 300 ? 0 : static_cast<int>(code);
      reply.body = std::move(t.body);
    }
    if (reply.status != 0) {
      log_line("Web request " + std::to_string(t.id) + " to " + t.url +
               " failed: " + failure_reason(t, result, code));
    }
    return reply;
  }

  std::vector<http_reply> poll() {
    std::vector<http_reply> replies = std::move(not_started);
    not_started.clear();
    if (!multi || transfers.empty()) return replies;
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    int queued = 0;
    while (const CURLMsg* const msg = curl_multi_info_read(multi.get(), &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // The message is freed by the removal below: copy what it says first.
      CURL* const easy = msg->easy_handle;
      const CURLcode result = msg->data.result;
      const auto found = transfers.find(easy);
      if (found == transfers.end()) continue;
      replies.push_back(finish(*found->second, result));
      curl_multi_remove_handle(multi.get(), easy);
      transfers.erase(found);
    }
    return replies;
  }

  const curl_http_limits limits;
  multi_ptr multi;
  std::map<CURL*, std::unique_ptr<transfer>> transfers;
  // Requests that never reached libcurl, reported as failures at the next poll.
  std::vector<http_reply> not_started;
  request_id next_id = 1;
};

curl_http::curl_http(const curl_http_limits& limits) : impl_(std::make_unique<impl>(limits)) {}

curl_http::~curl_http() = default;

request_id curl_http::get(const std::string& url, const http_headers& headers) {
  return impl_->start(url, nullptr, headers);
}

request_id curl_http::post(const std::string& url, const std::string& form_body,
                           const http_headers& headers) {
  return impl_->start(url, &form_body, headers);
}

std::vector<http_reply> curl_http::poll() { return impl_->poll(); }

int curl_http::pending() const {
  return static_cast<int>(impl_->transfers.size() + impl_->not_started.size());
}

}  // namespace vm
