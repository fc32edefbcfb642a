// The cross-origin answers: origins read from the command line, preflights answered, and the
// allowed origin named on every answer a browser shows to the page.
#include "cross_origin/cross_origin.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace vm::cross_origin {
namespace {

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool host_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// The origin as a browser writes it in the Origin header (scheme and host in lower case, no path),
// or the reason the text is no such origin.
std::optional<std::string> origin_of(const std::string& text, std::string& origin) {
  const std::string form = "an origin is scheme://host[:port], http or https, with no path";
  if (text == "*") {
    return std::string("\"*\" is not taken: name each page origin (") + form + ")";
  }
  std::string s = text;
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  const std::size_t colon = s.find("://");
  const std::string scheme = colon == std::string::npos ? "" : s.substr(0, colon);
  if (scheme != "http" && scheme != "https") return "\"" + text + "\": " + form;
  const std::string rest = s.substr(colon + 3);
  // The common slip of a copied page address: a browser's Origin never ends in "/".
  if (rest.find('/') != std::string::npos) return "\"" + text + "\" has a path: " + form;
  std::size_t host_end = 0;
  if (rest.starts_with("[")) {
    host_end = rest.find(']');
    if (host_end == std::string::npos || host_end == 1) return "\"" + text + "\": " + form;
    for (std::size_t i = 1; i < host_end; ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(rest[i])) && rest[i] != ':' && rest[i] != '.')
        return "\"" + text + "\": " + form;
    }
    ++host_end;
  } else {
    while (host_end < rest.size() && host_char(rest[host_end])) ++host_end;
    if (host_end == 0) return "\"" + text + "\": " + form;
  }
  if (host_end < rest.size()) {
    const std::string port = rest.substr(host_end + 1);
    const bool digits =
        !port.empty() && port.size() <= 5 &&
        std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (rest[host_end] != ':' || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
      return "\"" + text + "\": " + form;
  }
  origin = s;
  return std::nullopt;
}

}  // namespace

bool policy::allows(const std::string& origin) const {
  return std::find(origins.begin(), origins.end(), origin) != origins.end();
}

std::optional<std::string> add_origins(const std::string& value,
                                       std::vector<std::string>& origins) {
  std::vector<std::string> read;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    const std::string item = trimmed(
        value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    std::string origin;
    if (item.empty()) return std::string("an empty origin in \"") + value + "\"";
    if (std::optional<std::string> why = origin_of(item, origin)) return why;
    read.push_back(origin);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (const std::string& o : read) {
    if (std::find(origins.begin(), origins.end(), o) == origins.end()) origins.push_back(o);
  }
  return std::nullopt;
}

void install(httplib::Server& server, const policy& p) {
  if (p.origins.empty()) return;
  // A preflight is answered before any route sees it; every route takes the same methods and
  // headers, so one answer serves them all.
  server.set_pre_routing_handler([p](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    res.status = p.allows(req.get_header_value("Origin")) ? 204 : 403;
    return httplib::Server::HandlerResponse::Handled;
  });
  // Added once an answer is made, so that refusals (401, 413, 503) reach the page as such rather
  // than as a request the browser blocked.
  server.set_post_routing_handler([p](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Vary", "Origin");
    const std::string origin = req.get_header_value("Origin");
    if (!p.allows(origin)) return;
    res.set_header("Access-Control-Allow-Origin", origin);
    if (req.method == "OPTIONS") {
      res.set_header("Access-Control-Allow-Methods", p.methods);
      res.set_header("Access-Control-Allow-Headers", p.headers);
      res.set_header("Access-Control-Max-Age", std::to_string(max_age_seconds));
    }
  });
}

}  // namespace vm::cross_origin
