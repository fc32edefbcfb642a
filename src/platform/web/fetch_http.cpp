// Web requests in the browser through emscripten's fetch.
#include "platform/web/fetch_http.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <utility>

namespace vm {
namespace {

constexpr unsigned long total_timeout_ms = 30'000;
constexpr std::size_t max_body_bytes = std::size_t{1} << 20;

}  // namespace

// One request in flight: the fetch's user data, so its callback knows whose reply it is.
struct in_flight {
  fetch_http::impl* owner = nullptr;
  request_id id = -1;
  emscripten_fetch_t* fetch = nullptr;
};

struct fetch_http::impl {
  request_id next_id = 1;
  std::map<request_id, std::unique_ptr<in_flight>> live;
  std::vector<http_reply> done;

  static void finished(emscripten_fetch_t* f) {
    auto* req = static_cast<in_flight*>(f->userData);
    impl& self = *req->owner;
    http_reply r;
    r.id = req->id;
    r.http_code = f->status;
    if (f->status == 0 || f->numBytes > max_body_bytes) {
      // The browser reports a refused, timed-out or blocked request as status 0.
      r.status = -1;
    } else {
      r.status = f->status >= 200 && f->status < 300 ? 0 : f->status;
      if (f->data) r.body.assign(f->data, std::size_t(f->numBytes));
    }
    self.done.push_back(std::move(r));
    emscripten_fetch_close(f);
    self.live.erase(req->id);
  }

  request_id start(const char* method, const std::string& url, const std::string* body,
                   const http_headers& headers) {
    const request_id id = next_id++;
    // The header list is name, value, ..., null; the strings only need to outlive the call,
    // which reads them before it returns.
    std::vector<std::string> parts;
    for (const std::string& h : headers) {
      const std::size_t colon = h.find(':');
      if (colon == std::string::npos) continue;
      std::size_t v = colon + 1;
      while (v < h.size() && h[v] == ' ') ++v;
      parts.push_back(h.substr(0, colon));
      parts.push_back(h.substr(v));
    }
    if (body) {
      parts.emplace_back("Content-Type");
      parts.emplace_back("application/x-www-form-urlencoded");
    }
    std::vector<const char*> list;
    for (const std::string& p : parts) list.push_back(p.c_str());
    list.push_back(nullptr);

    auto req = std::make_unique<in_flight>();
    req->owner = this;
    req->id = id;
    in_flight* raw = req.get();
    live.emplace(id, std::move(req));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = total_timeout_ms;
    attr.requestHeaders = list.data();
    attr.userData = raw;
    attr.onsuccess = &impl::finished;
    attr.onerror = &impl::finished;
    if (body) {
      attr.requestData = body->data();
      attr.requestDataSize = body->size();
    }
    emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
    if (auto it = live.find(id); it != live.end()) {
      if (f) {
        it->second->fetch = f;
      } else {
        // It never started: the same failure path as a request nobody answered.
        live.erase(it);
        done.push_back(http_reply{id, -1, 0, {}});
      }
    }
    return id;
  }
};

fetch_http::fetch_http() : impl_(std::make_unique<impl>()) {}

fetch_http::~fetch_http() {
  // Closing aborts the request, and no callback of an aborted request runs.
  for (auto& [id, req] : impl_->live)
    if (req->fetch) emscripten_fetch_close(req->fetch);
}

request_id fetch_http::get(const std::string& url, const http_headers& headers) {
  return impl_->start("GET", url, nullptr, headers);
}

request_id fetch_http::post(const std::string& url, const std::string& form_body,
                            const http_headers& headers) {
  return impl_->start("POST", url, &form_body, headers);
}

std::vector<http_reply> fetch_http::poll() { return std::exchange(impl_->done, {}); }

int fetch_http::pending() const { return int(impl_->live.size()); }

}  // namespace vm
