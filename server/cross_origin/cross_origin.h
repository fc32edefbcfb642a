// Cross-origin answers for the game's web build, shared by the maker's server and the social
// network's stand-in: which page origins may call an HTTP server from a browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace vm::cross_origin {

// How long a browser may keep a preflight's answer: a changed --allow-origin reaches every
// browser within ten minutes.
inline constexpr int max_age_seconds = 600;

struct policy {
  // Exact page origins ("scheme://host[:port]", lower case); none: no cross-origin answers.
  std::vector<std::string> origins;
  // What a preflight allows, as header values: "GET, POST", "Authorization, Content-Type".
  std::string methods;
  std::string headers;

  bool allows(const std::string& origin) const;
};

// Adds the origins of one --allow-origin value (one origin or a comma-separated list) to the
// list; on a value that is no origin, the reason, and the list is left as it was. "*" is refused:
// these routes carry a player's token, and a wildcard would let any page in the player's browser
// read the answers of a server only that browser can reach (one on loopback, say).
std::optional<std::string> add_origins(const std::string& value, std::vector<std::string>& origins);

// Makes the server answer by the policy: a request from an allowed origin gets
// Access-Control-Allow-Origin with that origin, whatever its status; a preflight (OPTIONS) on any
// path gets 204 and what it may send, or 403 from an origin not allowed. With origins, every
// answer carries "Vary: Origin", since it depends on the Origin header. Without origins the server
// is left as it is.
void install(httplib::Server& server, const policy& p);

}  // namespace vm::cross_origin
