// What the server's tests share: a table of tokens, a server on a loopback port inside the test,
// programs run as child processes, the cross-origin cases' checker, temporary folders, and a
// throw-away PostgreSQL cluster.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/service.h"
#include "service/storage.h"
#include "service/token_verifier.h"

namespace vm::server::testing {

// Percent-encodes a text for a form body as the game does (RFC 3986's unreserved kept).
std::string encode(const std::string& s);

// Tokens and the players they belong to; "graph-down" stands for a graph that does not answer.
class table_verifier final : public token_verifier {
 public:
  explicit table_verifier(std::map<std::string, std::string> tokens) : tokens_(std::move(tokens)) {}
  token_check check(const std::string& token) override {
    ++calls;
    if (token == "graph-down") return {token_check::outcome::unreachable, ""};
    const auto it = tokens_.find(token);
    if (it == tokens_.end()) return {token_check::outcome::invalid, ""};
    return {token_check::outcome::valid, it->second};
  }
  std::atomic<int> calls = 0;

 private:
  std::map<std::string, std::string> tokens_;
};

// The service on 127.0.0.1 at a free port, served from a thread of the test until destroyed.
class running_server final {
 public:
  running_server(storage& db, token_verifier& tokens);
  running_server(const running_server&) = delete;
  running_server& operator=(const running_server&) = delete;
  ~running_server();
  int port() const { return port_; }
  std::unique_ptr<httplib::Client> client() const;
  std::vector<std::string> log() const;

 private:
  mutable std::mutex log_mutex_;
  std::vector<std::string> log_;
  service service_;
  httplib::Server http_;
  int port_ = -1;
  std::thread thread_;
};

// A program as a child process, its first line of standard output read with a time-out; killed
// when destroyed if it is still running.
class child final {
 public:
  explicit child(const std::vector<std::string>& args);
  child(const child&) = delete;
  child& operator=(const child&) = delete;
  ~child();
  std::string first_line(int timeout_ms);
  // The port of a first line "listening on 127.0.0.1:PORT"; -1 when the line is another.
  int listening_port(int timeout_ms);
  void signal(int sig) const;
  // The exit status once the child has ended within the time, else -1.
  int exit_status(int timeout_ms);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// One request of a web page, and every Access-Control-* header its answer is to carry.
struct cross_origin_case {
  std::string method;  // GET, POST (with a form body) or OPTIONS (a browser's preflight)
  std::string path;
  std::string origin;  // "": no Origin header, as from a desktop game or a page of the same origin
  std::string token;   // "": no Authorization header
  int status = 0;
  std::multimap<std::string, std::string> access_control;
};

// The headers an answer to an allowed origin carries, and those of its preflight: both programs
// take GET and form POST with a bearer token.
std::multimap<std::string, std::string> answer_from(const std::string& origin);
std::multimap<std::string, std::string> preflight_from(const std::string& origin);

// Sends each case to the server on 127.0.0.1 at the port and checks its answer; `varies`: every
// answer is to say "Vary: Origin", else none may.
void expect_cross_origin(int port, const std::vector<cross_origin_case>& cases, bool varies);

// A folder under the system's temporary folder, removed with everything in it.
class temp_dir final {
 public:
  temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  ~temp_dir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A PostgreSQL cluster made with initdb in a temporary folder and run on a free port by an
// unprivileged user (nobody, when the tests run as root). Stopped and removed when destroyed.
class pg_cluster final {
 public:
  pg_cluster();
  pg_cluster(const pg_cluster&) = delete;
  pg_cluster& operator=(const pg_cluster&) = delete;
  ~pg_cluster();
  bool running() const { return running_; }
  // Why the cluster did not start.
  const std::string& reason() const { return reason_; }
  // A new, empty database in the cluster, as a --db address.
  std::string fresh_database();
  bool stop();
  bool start();

 private:
  std::string run_as_owner(const std::string& command) const;
  std::string url(const std::string& db) const;
  temp_dir dir_;
  std::string bin_;
  std::string owner_;  // "" when the tests run unprivileged already
  int port_ = 0;
  bool running_ = false;
  std::string reason_;
  int databases_ = 0;
};

// A port on 127.0.0.1 that was free a moment ago.
int free_port();

// Runs a shell command; its exit status.
int shell(const std::string& command);

}  // namespace vm::server::testing
