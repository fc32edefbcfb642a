// Test helpers of the server: an in-process server, child programs, the cross-origin checker,
// temporary folders, a PostgreSQL cluster.
#include "support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vm::server::testing {

// Each byte is encoded by itself, so a UTF-8 character becomes several escapes. For example '{' is
// 0x7B: hex[7] and hex[11] give "%7B". The loop variable is unsigned so that a byte above 127
// still shifts to an index from 0 to 15.
std::string encode(const std::string& s) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

running_server::running_server(storage& db, token_verifier& tokens)
    : service_(db, tokens, [this](const std::string& line) {
        // The service calls this from the HTTP server's worker threads while the test may be
        // reading the log.
        const std::lock_guard<std::mutex> lock(log_mutex_);
        log_.push_back(line);
      }) {
  // httplib keeps a worker busy for as long as a keep-alive connection lasts, so the pool limits
  // how many clients can be served at once. The HTTP server takes ownership of the pool.
  http_.new_task_queue = [] { return new httplib::ThreadPool(64); };
  service_.install(http_);
  port_ = bind_server(http_, "127.0.0.1", 0);
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { http_.listen_after_bind(); });
  // Stopping before the accept loop has begun would leave it running.
  while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// stop() makes listen_after_bind() return, which lets join() finish. The join must come before the
// members go, since destroying a joinable std::thread ends the program.
running_server::~running_server() {
  http_.stop();
  thread_.join();
}

std::unique_ptr<httplib::Client> running_server::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);
  c->set_connection_timeout(10, 0);
  c->set_read_timeout(30, 0);
  c->set_write_timeout(30, 0);
  return c;
}

std::vector<std::string> running_server::log() const {
  const std::lock_guard<std::mutex> lock(log_mutex_);
  return log_;
}

// args[0] must be a path to the program, as execv does not search PATH. Only standard output goes
// to the pipe; standard error stays the test's own.
child::child(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be flushed twice.
    _exit(127);
  }
  // With the parent's write end closed, the child's exit shows up as end of file in first_line
  // instead of a wait until the time-out.
  close(out[1]);
  out_ = out[0];
}

child::~child() {
  // exit_status(0) looks once and reaps a child that has already ended. One already reaped has
  // pid_ -1 and must not get this far, because kill would take -1 as every process.
  if (pid_ > 0 && exit_status(0) == -1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_);
}

// Reads byte by byte, so nothing after the newline is taken from the pipe. The time-out applies to
// each byte; on time-out or end of file the text read so far is returned.
std::string child::first_line(int timeout_ms) {
  std::string line;
  char c = 0;
  while (line.find('\n') == std::string::npos) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) != 1 || read(out_, &c, 1) != 1) break;
    line += c;
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

int child::listening_port(int timeout_ms) {
  const std::string line = first_line(timeout_ms);
  constexpr std::string_view prefix = "listening on 127.0.0.1:";
  // A prefix without a port gives -1 here, as std::stoi would throw on an empty text.
  if (!line.starts_with(prefix) || line.size() == prefix.size()) return -1;
  return std::stoi(line.substr(prefix.size()));
}

void child::signal(int sig) const { kill(pid_, sig); }

// Polls every 20 ms, and a time-out of 0 still checks once. A child ended by a signal gives 128
// plus its number, so SIGTERM (15) gives 143.
int child::exit_status(int timeout_ms) {
  for (int waited = 0;; waited += 20) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (waited >= timeout_ms) return -1;
    usleep(20000);
  }
}

std::multimap<std::string, std::string> answer_from(const std::string& origin) {
  return {{"Access-Control-Allow-Origin", origin}};
}

std::multimap<std::string, std::string> preflight_from(const std::string& origin) {
  return {{"Access-Control-Allow-Origin", origin},
          {"Access-Control-Allow-Methods", "GET, POST"},
          {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
          {"Access-Control-Max-Age", "600"}};
}

void expect_cross_origin(int port, const std::vector<cross_origin_case>& cases, bool varies) {
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(30, 0);
  for (const cross_origin_case& k : cases) {
    SCOPED_TRACE(k.method + " " + k.path + " from \"" + k.origin + "\"");
    httplib::Headers headers;
    if (!k.origin.empty()) headers.emplace("Origin", k.origin);
    if (!k.token.empty()) headers.emplace("Authorization", "Bearer " + k.token);
    const auto send = [&]() -> httplib::Result {
      if (k.method == "GET") return c.Get(k.path, headers);
      if (k.method == "POST")
        return c.Post(k.path, headers, "client_id=web", "application/x-www-form-urlencoded");
      // What a browser asks before a form POST with a bearer token.
      headers.emplace("Access-Control-Request-Method", "POST");
      headers.emplace("Access-Control-Request-Headers", "authorization,content-type");
      return c.Options(k.path, headers);
    };
    const httplib::Result r = send();
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, k.status);
    // The whole set is compared, so an unexpected extra header fails as a missing one does, and an
    // empty expectation means none may appear. Lower case serves only to find the headers; their
    // names are compared as sent.
    std::multimap<std::string, std::string> access_control;
    int vary_origin = 0;
    for (const auto& [name, value] : r->headers) {
      std::string lower = name;
      for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      if (lower.starts_with("access-control-")) access_control.emplace(name, value);
      if (lower == "vary" && value == "Origin") ++vary_origin;
    }
    EXPECT_EQ(access_control, k.access_control);
    EXPECT_EQ(vary_origin, varies ? 1 : 0);
  }
}

temp_dir::temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vm-server-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so the path is final only after this call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

temp_dir::~temp_dir() {
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Binding to port 0 lets the system choose, and getsockname reads the choice back. The socket is
// closed again, so the port is not reserved for the caller.
int free_port() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = -1;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

// The tests' own commands, built from PostgreSQL's programs' folder and the test's temporary one,
// through a shell for their redirections.
int shell(const std::string& command) {
  const int rc = std::system(command.c_str());  // NOLINT(bugprone-command-processor)
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

namespace {

std::string find_pg_bin() {
  // The environment variable wins and is taken unchecked; otherwise the newest version that has
  // initdb is used.
  if (const char* env = std::getenv("VM_PG_BIN")) return env;
  for (const char* v : {"17", "16", "15", "14", "13"}) {
    const std::string bin = std::string("/usr/lib/postgresql/") + v + "/bin";
    if (std::filesystem::exists(bin + "/initdb")) return bin;
  }
  return "";
}

}  // namespace

pg_cluster::pg_cluster() {
  bin_ = find_pg_bin();
  if (bin_.empty()) {
    reason_ = "no PostgreSQL server programs (initdb) are installed";
    return;
  }
  if (geteuid() == 0) {
    // PostgreSQL refuses to run as root.
    owner_ = "nobody";
    // mkdtemp made the folder for root alone, so the owner must change before initdb runs as that
    // user.
    shell("chown " + owner_ + " '" + dir_.path() + "'");
    shell("chmod 700 '" + dir_.path() + "'");
  }
  port_ = free_port();
  const std::string data = dir_.path() + "/data";
  if (shell(run_as_owner("'" + bin_ + "/initdb' -D '" + data +
                         "' -U postgres -A trust --no-sync > '" + dir_.path() +
                         "/initdb.log' 2>&1")) != 0) {
    reason_ = "initdb failed (see its log in a kept folder)";
    return;
  }
  running_ = start();
  if (!running_) reason_ = "the PostgreSQL server did not start";
}

// The server stops here, before dir_ is destroyed and removes its data folder.
pg_cluster::~pg_cluster() {
  if (running_) stop();
}

// Wraps the command in single quotes for a second shell. Each inner quote closes the text, adds an
// escaped quote and opens it again, so 'a' turns into '\''a'\''. Redirections inside the command
// thus run as the owner too.
std::string pg_cluster::run_as_owner(const std::string& command) const {
  if (owner_.empty()) return command;
  std::string quoted;
  for (const char c : command) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return "runuser -u " + owner_ + " -- sh -c '" + quoted + "'";
}

// Port and data folder stay the same across a stop and start, so addresses from fresh_database
// remain valid. The -w option waits until the server is ready or 30 s have passed.
bool pg_cluster::start() {
  const std::string opts = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                           " -c unix_socket_directories=" + dir_.path() +
                           " -c fsync=off -c max_connections=200";
  running_ = shell(run_as_owner("'" + bin_ + "/pg_ctl' -D '" + dir_.path() + "/data' -o '" + opts +
                                "' -l '" + dir_.path() + "/server.log' -w -t 30 start" +
                                " > /dev/null 2>&1")) == 0;
  return running_;
}

bool pg_cluster::stop() {
  // Fast mode disconnects clients instead of waiting for them, so a server under test that holds
  // connections does not block the stop.
  const bool ok = shell(run_as_owner("'" + bin_ + "/pg_ctl' -D '" + dir_.path() +
                                     "/data' -m fast -w -t 30 stop > /dev/null 2>&1")) == 0;
  // After a failed stop running_ stays true, and the destructor tries again.
  if (ok) running_ = false;
  return ok;
}

std::string pg_cluster::url(const std::string& db) const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
}

std::string pg_cluster::fresh_database() {
  const std::string name = "vm_test_" + std::to_string(++databases_);
  // CREATE DATABASE needs an existing database to connect to, and initdb always makes "postgres".
  PGconn* c = PQconnectdb(url("postgres").c_str());
  const bool connected = PQstatus(c) == CONNECTION_OK;
  if (connected) PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
  // A failed connection must be released as well, so the throw comes after this.
  PQfinish(c);
  if (!connected) throw std::runtime_error("cannot reach the test cluster");
  return url(name);
}

}  // namespace vm::server::testing
