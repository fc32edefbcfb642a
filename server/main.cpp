// voltmender-server: the maker's web service and its administration (news, game count).
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cross_origin/cross_origin.h"
#include "service/service.h"

namespace {

using namespace vm::server;

constexpr const char* usage =
    "usage: voltmender-server news ID COUNT TEXT_ES TEXT_OTHER [--db URL]\n"
    "       voltmender-server games N [--db URL]\n"
    "       voltmender-server serve [--port P] [--host H] [--graph URL] [--threads N] [--db URL]\n"
    "                               [--allow-origin ORIGIN]...\n"
    "--db is sqlite:PATH or postgresql://...; by default sqlite:voltmender-server.sqlite\n"
    "--allow-origin lets the web pages of an origin (http[s]://host[:port], or a comma-separated\n"
    "list; repeatable) call the service from a browser; by default no other origin's page may\n";

struct arguments {
  std::vector<std::string> plain;
  // Every value of each option, in order; an option given once has one.
  std::map<std::string, std::vector<std::string>> options;
};

// Options take one value each and may be repeated; everything else is a positional argument.
std::optional<arguments> parse(int argc, char** argv) {
  arguments a;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--")) {
      if (i + 1 >= argc) return std::nullopt;
      a.options[arg].push_back(argv[++i]);
    } else {
      a.plain.push_back(arg);
    }
  }
  return a;
}

std::optional<long long> whole(const std::string& s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoll(s);
}

std::mutex log_mutex;
void log_line(const std::string& line) {
  const std::lock_guard<std::mutex> lock(log_mutex);
  std::cerr << line << '\n';
}

int fail(const std::string& why) {
  std::cerr << "voltmender-server: " << why << "\n";
  return 1;
}

int news(storage& db, const arguments& a) {
  if (a.plain.size() != 4)
    return fail("news takes ID COUNT TEXT_ES TEXT_OTHER\n" + std::string(usage));
  const std::optional<long long> id = whole(a.plain[0]);
  const std::optional<long long> count = whole(a.plain[1]);
  if (!id || !count) return fail("ID and COUNT are whole numbers from 0");
  for (int i = 2; i < 4; ++i) {
    // The game cuts the answer at every "|".
    if (a.plain[std::size_t(i)].find('|') != std::string::npos)
      return fail("a text may not hold \"|\"");
  }
  db.set_news({*id, *count, a.plain[2], a.plain[3]});
  std::cout << "news " << *id << " is to be shown " << *count << " times\n";
  return 0;
}

int games(storage& db, const arguments& a) {
  if (a.plain.size() != 1) return fail("games takes N\n" + std::string(usage));
  const std::optional<long long> n = whole(a.plain[0]);
  if (!n) return fail("N is a whole number from 0");
  db.set_games(*n);
  std::cout << "games " << *n << "\n";
  return 0;
}

int serve(storage& db, const arguments& a) {
  if (!a.plain.empty()) return fail(usage);
  const auto option = [&](const char* name, const std::string& fallback) {
    const auto it = a.options.find(name);
    return it == a.options.end() ? fallback : it->second.back();
  };
  const std::string host = option("--host", "127.0.0.1");
  const std::optional<long long> port = whole(option("--port", "8080"));
  const std::optional<long long> threads = whole(option("--threads", "64"));
  if (!port || *port > 65535) return fail("--port takes 0 to 65535");
  if (!threads || *threads < 1 || *threads > 1024) return fail("--threads takes 1 to 1024");
  vm::cross_origin::policy web_pages{{}, route_methods, request_headers};
  if (const auto it = a.options.find("--allow-origin"); it != a.options.end()) {
    for (const std::string& value : it->second) {
      if (const std::optional<std::string> why =
              vm::cross_origin::add_origins(value, web_pages.origins))
        return fail("--allow-origin: " + *why);
    }
  }

  // The database is opened now so that a wrong address shows at once; a database that is
  // down is no reason not to start, as every request tries it again.
  try {
    db.games();
  } catch (const storage_error& e) {
    log_line(std::string("database unavailable at start: ") + e.what());
  }

  graph_verifier graph(option("--graph", VM_SERVER_DEFAULT_GRAPH_URL));
  // Tokens are kept for a quarter of an hour at most: a token revoked on the social network
  // stops being honoured within that time.
  cached_verifier tokens(graph, std::chrono::minutes(15), 100000);
  service s(db, tokens, log_line);

  // SIGINT and SIGTERM are taken by one thread with sigwait, so that stopping the server
  // happens outside a signal handler; every other thread inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  httplib::Server server;
  const std::size_t pool = std::size_t(*threads);
  // Each keep-alive connection holds a worker, so the pool is sized for the clients expected
  // at once. The library owns and deletes the pool it is handed.
  server.new_task_queue = [pool] { return new httplib::ThreadPool(pool); };
  server.set_read_timeout(30, 0);
  server.set_write_timeout(30, 0);
  s.install(server);
  vm::cross_origin::install(server, web_pages);

  const int bound = bind_server(server, host, int(*port));
  if (bound <= 0) return fail("cannot listen on " + host + ":" + std::to_string(*port));
  std::cout << "listening on " << host << ":" << bound << '\n' << std::flush;

  std::atomic<bool> done = false;
  std::thread stopper([&] {
    // Waits in short steps, so that a server that stopped by itself also ends this thread.
    const timespec step{0, 200 * 1000 * 1000};
    while (!done) {
      const int sig = sigtimedwait(&stop_signals, nullptr, &step);
      if (sig > 0) {
        log_line("stopping on signal " + std::to_string(sig));
        server.stop();
        return;
      }
    }
  });
  if (!server.listen_after_bind()) log_line("the server stopped listening");
  done = true;
  stopper.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail(usage);
  const std::string command = argv[1];
  const std::optional<arguments> a = parse(argc, argv);
  if (!a) return fail(usage);
  const auto db_option = a->options.find("--db");
  const std::string db_url =
      db_option == a->options.end() ? "sqlite:voltmender-server.sqlite" : db_option->second.back();
  const std::vector<std::string> serve_options = {"--db",    "--port",    "--host",
                                                  "--graph", "--threads", "--allow-origin"};
  const std::vector<std::string> known =
      command == "serve" ? serve_options : std::vector<std::string>{"--db"};
  for (const auto& [name, value] : a->options) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return fail("unknown option " + name + "\n" + usage);
    }
  }
  try {
    const std::unique_ptr<storage> db = open_storage(db_url);
    if (command == "news") return news(*db, *a);
    if (command == "games") return games(*db, *a);
    if (command == "serve") return serve(*db, *a);
    return fail(usage);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
