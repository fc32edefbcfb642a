// Token checks against the social network's graph, through libcurl, and their cache.
#include "service/token_verifier.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

namespace vm::server {
namespace {

struct easy_deleter {
  void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct list_deleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::size_t keep_body(char* data, std::size_t size, std::size_t n, void* out) {
  auto& body = *static_cast<std::string*>(out);
  // A "me" answer is a few dozen bytes; anything huge is not one.
  if (body.size() + size * n > 65536) return 0;
  body.append(data, size * n);
  return size * n;
}

// The graph gives ids as texts of digits; a number is accepted too.
std::string id_of(const std::string& body) {
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("id")) return "";
  const nlohmann::json& id = j["id"];
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_unsigned()) return std::to_string(id.get<unsigned long long>());
  return "";
}

}  // namespace

graph_verifier::graph_verifier(std::string graph_url) {
  if (!graph_url.empty() && graph_url.back() != '/') graph_url += '/';
  me_url_ = graph_url + "me?fields=id,name";
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

token_check graph_verifier::check(const std::string& token) {
  token_check out;
  if (token.find_first_of("\r\n") != std::string::npos) {
    out.result = token_check::outcome::invalid;
    return out;
  }
  const std::unique_ptr<CURL, easy_deleter> e(curl_easy_init());
  if (!e) return out;
  const std::string auth = "Authorization: Bearer " + token;
  const std::unique_ptr<curl_slist, list_deleter> headers(curl_slist_append(nullptr, auth.c_str()));
  std::string body;
  curl_easy_setopt(e.get(), CURLOPT_URL, me_url_.c_str());
  curl_easy_setopt(e.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e.get(), CURLOPT_WRITEFUNCTION, keep_body);
  curl_easy_setopt(e.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(e.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(e.get(), CURLOPT_TIMEOUT, 15L);
  curl_easy_setopt(e.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  if (curl_easy_perform(e.get()) != CURLE_OK) return out;
  long code = 0;
  curl_easy_getinfo(e.get(), CURLINFO_RESPONSE_CODE, &code);
  if (code == 200) {
    out.id = id_of(body);
    if (!out.id.empty()) out.result = token_check::outcome::valid;
    return out;
  }
  // The graph's own refusals of a token; any other answer says nothing about it.
  if (code == 400 || code == 401 || code == 403) out.result = token_check::outcome::invalid;
  return out;
}

cached_verifier::cached_verifier(token_verifier& inner, clock::duration life, std::size_t capacity)
    : inner_(inner), life_(life), capacity_(capacity) {}

token_check cached_verifier::check(const std::string& token) {
  const clock::time_point now = clock::now();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = cache_.find(token);
    if (it != cache_.end()) {
      if (it->second.until > now) return {token_check::outcome::valid, it->second.id};
      cache_.erase(it);
    }
  }
  token_check c = inner_.check(token);
  if (c.result == token_check::outcome::valid) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (cache_.size() >= capacity_) {
      // Full: forget the expired ones, and everything when none has expired. A forgotten
      // token costs one more graph request, nothing else.
      std::erase_if(cache_, [&](const auto& kv) { return kv.second.until <= now; });
      if (cache_.size() >= capacity_) cache_.clear();
    }
    cache_[token] = {c.id, now + life_};
  }
  return c;
}

}  // namespace vm::server
