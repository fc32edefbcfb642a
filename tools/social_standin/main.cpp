// A stand-in for the social network's device sign-in and graph, for tests on loopback.
//
// It speaks the device authorization grant (RFC 8628) and the graph's "me":
//   POST /device/code    form client_id, scope
//        -> 200 {"device_code", "user_code", "verification_uri", "expires_in", "interval"}
//   POST /device/token   form grant_type=urn:ietf:params:oauth:grant-type:device_code,
//                        device_code, client_id
//        -> 200 {"access_token", "token_type": "bearer", "expires_in"}
//        -> 400 {"error": "authorization_pending" | "slow_down" | "access_denied" |
//                "expired_token" | "invalid_grant" | "invalid_request" |
//                "unsupported_grant_type"}
//   GET  /me?fields=id,name   header Authorization: Bearer TOKEN
//        -> 200 {"id": "ID", "name": "NAME"} or 401 {"error": "invalid_token"}
// So the game's settings point at http://127.0.0.1:PORT/device/code, .../device/token and
// the graph base http://127.0.0.1:PORT/.
//
// Options:
//   --port P            0 (the default) takes a free port; the first line printed is
//                       "listening on 127.0.0.1:PORT"
//   --max-seconds S     stops by itself after S seconds (default 300)
//   --player ID:NAME    whom the device codes sign in as (default 1:Player)
//   --polls LIST        the answers to the polls of each device code, in order, separated by
//                       commas: pending, slow_down, token, denied, expired. The last one
//                       repeats. Default "pending,token".
//   --deny              the same as --polls denied
//   --token T=ID:NAME   a token issued beforehand, for tests that need no sign-in (repeatable)
//   --interval N        the interval the device endpoint asks for (default 1)
//   --code-life N       the device code's expires_in (default 600)
//   --token-life N      the access token's expires_in (default 3600)
//   --allow-origin O    lets web pages of origin O (http[s]://host[:port], or a comma-separated
//                       list; repeatable) call it from a browser, as the maker's server does;
//                       by default no other origin's page may
// It stops on SIGTERM or SIGINT. Every request is counted on standard error as one line
// ("POST /device/token 400 authorization_pending", "OPTIONS /me 204 preflight"), so tests can
// read what was asked.
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cross_origin/cross_origin.h"
#include "platform/parse_number.h"

namespace {

struct person {
  std::string id;
  std::string name;
};

struct options {
  int port = 0;
  int max_seconds = 300;
  person player{"1", "Player"};
  std::vector<std::string> polls{"pending", "token"};
  std::map<std::string, person> tokens;
  int interval = 1;
  int code_life = 600;
  int token_life = 3600;
  // The routes take form POSTs and a bearer token, like the game's requests to the maker.
  vm::cross_origin::policy web_pages{{}, "GET, POST", "Authorization, Content-Type"};
};

struct device_grant {
  std::size_t polls = 0;
  bool used = false;
};

bool split_person(const std::string& s, person& out) {
  const auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  out = {s.substr(0, colon), s.substr(colon + 1)};
  return true;
}

std::vector<std::string> split_list(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

// False on a bad command line, with the reason when there is more to say than the usage.
bool parse(int argc, char** argv, options& o, std::string& why) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--deny") {
      o.polls = {"denied"};
    } else if (!has_value) {
      return false;
    } else if (a == "--port") {
      if (!vm::parse_number(argv[++i], o.port)) return false;
    } else if (a == "--max-seconds") {
      if (!vm::parse_number(argv[++i], o.max_seconds)) return false;
    } else if (a == "--player") {
      if (!split_person(argv[++i], o.player)) return false;
    } else if (a == "--polls") {
      o.polls = split_list(argv[++i]);
      if (o.polls.empty()) return false;
    } else if (a == "--token") {
      const std::string t = argv[++i];
      const auto eq = t.find('=');
      person p;
      if (eq == std::string::npos || eq == 0 || !split_person(t.substr(eq + 1), p)) return false;
      o.tokens[t.substr(0, eq)] = p;
    } else if (a == "--interval") {
      if (!vm::parse_number(argv[++i], o.interval)) return false;
    } else if (a == "--code-life") {
      if (!vm::parse_number(argv[++i], o.code_life)) return false;
    } else if (a == "--token-life") {
      if (!vm::parse_number(argv[++i], o.token_life)) return false;
    } else if (a == "--allow-origin") {
      if (const auto bad = vm::cross_origin::add_origins(argv[++i], o.web_pages.origins)) {
        why = "--allow-origin: " + *bad;
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

std::string json_text(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

void answer_error(httplib::Response& res, int status, const std::string& error) {
  res.status = status;
  res.set_content("{\"error\":" + json_text(error) + "}", "application/json");
}

}  // namespace

int main(int argc, char** argv) {
  options o;
  std::string why;
  if (!parse(argc, argv, o, why)) {
    if (!why.empty()) std::fprintf(stderr, "social-standin: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: social-standin [--port P] [--max-seconds S] [--player ID:NAME] "
                 "[--polls LIST | --deny] [--token T=ID:NAME]... [--interval N] "
                 "[--code-life N] [--token-life N] [--allow-origin ORIGIN]...\n");
    return 2;
  }

  // The signals are taken by one thread of ours, so the server's threads never see them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::mutex mu;
  std::map<std::string, device_grant> grants;
  std::map<std::string, person> tokens = o.tokens;
  std::mt19937_64 rng(std::random_device{}());
  auto fresh = [&](int digits) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string s;
    for (int i = 0; i < digits; ++i) s += alphabet[rng() % (sizeof alphabet - 1)];
    return s;
  };
  auto note = [&](const httplib::Request& req, int status, const std::string& what) {
    std::fprintf(stderr, "%s %s %d %s\n", req.method.c_str(), req.path.c_str(), status,
                 what.c_str());
  };

  httplib::Server server;
  // One request a connection: the library writes an answer's head and body apart, so a reused
  // connection waits out the client's delayed acknowledgement (some 40 ms) on every answer.
  // A client's idle connection must not hold up a stop either.
  server.set_keep_alive_max_count(1);
  server.set_keep_alive_timeout(1);
  server.Post("/device/code", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("client_id").empty()) {
      answer_error(res, 400, "invalid_request");
      note(req, 400, "invalid_request");
      return;
    }
    std::lock_guard lock(mu);
    const std::string device_code = fresh(24);
    const std::string user_code = fresh(4) + "-" + fresh(4);
    grants[device_code] = {};
    res.set_content(
        "{\"device_code\":" + json_text(device_code) + ",\"user_code\":" + json_text(user_code) +
            ",\"verification_uri\":\"http://127.0.0.1/device\",\"expires_in\":" +
            std::to_string(o.code_life) + ",\"interval\":" + std::to_string(o.interval) + "}",
        "application/json");
    note(req, 200, "code");
  });
  server.Post("/device/token", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("grant_type") != "urn:ietf:params:oauth:grant-type:device_code") {
      answer_error(res, 400, "unsupported_grant_type");
      note(req, 400, "unsupported_grant_type");
      return;
    }
    if (req.get_param_value("client_id").empty()) {
      answer_error(res, 400, "invalid_request");
      note(req, 400, "invalid_request");
      return;
    }
    std::lock_guard lock(mu);
    const auto it = grants.find(req.get_param_value("device_code"));
    if (it == grants.end() || it->second.used) {
      answer_error(res, 400, "invalid_grant");
      note(req, 400, "invalid_grant");
      return;
    }
    device_grant& g = it->second;
    const std::string& answer = o.polls[std::min(g.polls, o.polls.size() - 1)];
    ++g.polls;
    if (answer == "token") {
      g.used = true;
      const std::string token = "tok-" + fresh(32);
      tokens[token] = o.player;
      res.set_content(
          "{\"access_token\":" + json_text(token) +
              ",\"token_type\":\"bearer\",\"expires_in\":" + std::to_string(o.token_life) + "}",
          "application/json");
      note(req, 200, "token");
      return;
    }
    const std::string error = answer == "pending"   ? "authorization_pending"
                              : answer == "denied"  ? "access_denied"
                              : answer == "expired" ? "expired_token"
                                                    : answer;
    answer_error(res, 400, error);
    note(req, 400, error);
  });
  server.Get("/me", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    std::lock_guard lock(mu);
    const auto it =
        auth.rfind(prefix, 0) == 0 ? tokens.find(auth.substr(prefix.size())) : tokens.end();
    if (it == tokens.end()) {
      answer_error(res, 401, "invalid_token");
      note(req, 401, "invalid_token");
      return;
    }
    res.set_content(
        "{\"id\":" + json_text(it->second.id) + ",\"name\":" + json_text(it->second.name) + "}",
        "application/json");
    note(req, 200, "me " + it->second.id);
  });
  vm::cross_origin::install(server, o.web_pages);
  // Preflights never reach a route, so they are counted once answered.
  server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
    if (req.method == "OPTIONS") note(req, res.status, "preflight");
  });

  const int port = o.port > 0 ? (server.bind_to_port("127.0.0.1", o.port) ? o.port : -1)
                              : server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", o.port);
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", port);
  std::fflush(stdout);

  std::thread watcher([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.max_seconds);
    const timespec tick{0, 100'000'000};
    while (std::chrono::steady_clock::now() < deadline)
      if (sigtimedwait(&stop_signals, nullptr, &tick) > 0) break;
    server.stop();
  });
  server.listen_after_bind();
  watcher.join();
  return 0;
}
