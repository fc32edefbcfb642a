// The server on SQLite: the shared suite, a database that cannot be opened, and the program
// itself started as a child process with its subcommands.
#include <signal.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "suite.h"
#include "support.h"

namespace vm::server::testing {
namespace {

// Runs the shared suite with SQLite as its back-end. The three parts are the name shown in test
// names, a function that gives the address of a fresh database, and one that gives the reason to
// skip, where an empty text means that the tests run.
INSTANTIATE_TEST_SUITE_P(sqlite, StorageSuite,
                         ::testing::Values(backend{"sqlite",
                                                   [](const std::string& folder) {
                                                     // The file lies in the folder handed in by the test,
                                                     // so tests with separate folders do not see each
                                                     // other's copies.
                                                     return "sqlite:" + folder + "/copies.sqlite";
                                                   },
                                                   [] { return std::string(); }}),
                         [](const auto& info) { return info.param.name; });

// SQLite can create a missing file but not a missing folder, so the absent folder makes each
// attempt to open the database fail. The storage object and the server still come up, because
// opening waits for the first request.
TEST(SqliteStorage, UnopenableDatabaseAnswers503AndRecovers) {
  temp_dir dir;
  const std::string folder = dir.path() + "/not-yet";
  const std::unique_ptr<storage> db = open_storage("sqlite:" + folder + "/copies.sqlite");
  table_verifier tokens(std::map<std::string, std::string>{{"ada-token", "123"}});
  running_server server(*db, tokens);
  const auto c = server.client();
  const httplib::Headers auth = {{"Authorization", "Bearer ada-token"}};
  const std::string body = "sc=%7B%22version%22%3A8%7D&fb=123";
  // -1 stands for no HTTP answer at all, which keeps a broken connection apart from a 503.
  const auto upload = [&] {
    const auto r = c->Post("/vm/savedata.php?", auth, body, "application/x-www-form-urlencoded");
    return r ? r->status : -1;
  };
  const auto status = [&](const char* path) {
    const auto r = c->Get(path, auth);
    return r ? r->status : -1;
  };
  // Upload, download, news and game count each need the database, so each has to report the
  // failure by itself.
  EXPECT_EQ(upload(), 503);
  EXPECT_EQ(status("/vm/loaddata.php?fb=123"), 503);
  EXPECT_EQ(status("/getmess.php?os=os_android"), 503);
  EXPECT_EQ(status("/ag.php"), 503);
  const std::vector<std::string> log = server.log();
  // front() on an empty log would be undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.front().find("database unavailable"), std::string::npos) << log.front();

  // Once the folder is there the same server stores and serves copies.
  std::filesystem::create_directory(folder);
  // The earlier failures must not stick: the storage has to try opening again on a later request,
  // without a restart.
  EXPECT_EQ(upload(), 200);
  const auto r = c->Get("/vm/loaddata.php?fb=123", auth);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, R"({"version":8})");
}

// A stand-in for the social network's graph: "me" answers for a table of tokens.
class fake_graph final {
 public:
  // The order matters: the handler is set first, then the port is bound so that url() can name it,
  // and then the thread starts accepting.
  fake_graph() {
    http_.Get("/me", [](const httplib::Request& req, httplib::Response& res) {
      const std::map<std::string, std::string> players = {
          {"Bearer ada-token", "123"}, {"Bearer bob-token", "456"}, {"Bearer carol-token", "789"}};
      // The table is keyed by the whole header value, so a token sent without the "Bearer " prefix
      // is unknown too.
      const auto it = players.find(req.get_header_value("Authorization"));
      // The fields parameter is checked as well, so a wrongly built request address shows up as a
      // refused token. The 401 is one of the answers that graph_verifier takes as a refusal.
      if (req.get_param_value("fields") != "id,name" || it == players.end()) {
        res.status = 401;
        res.set_content(R"({"error":{"message":"Invalid OAuth access token."}})",
                        "application/json");
        return;
      }
      res.set_content(nlohmann::json{{"id", it->second}, {"name", "Player"}}.dump(),
                      "application/json");
    });
    // The system picks a free port here. listen_after_bind then blocks until stop(), which is why
    // it gets a thread of its own.
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    // Stopping before the accept loop has begun would leave it running.
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The running thread holds this object's address, so a copy would not own what the thread uses.
  fake_graph(const fake_graph&) = delete;
  fake_graph& operator=(const fake_graph&) = delete;
  ~fake_graph() { stop(); }
  // May be called twice: the test stops the graph midway and the destructor calls again, when the
  // thread is no longer joinable and nothing is left to do. http_.stop() has to come before
  // join(), since it is what makes the thread's loop return.
  void stop() {
    if (!thread_.joinable()) return;
    http_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server http_;
  int port_ = -1;
  std::thread thread_;
};

// Runs the program to its end with the given arguments and gives its exit status. The program's
// path goes first, as argument zero.
int run_program(const std::vector<std::string>& args) {
  std::vector<std::string> all = {VM_SERVER_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  return child(all).exit_status(30000);
}

// The subcommands and the server are separate processes that share nothing but the database file,
// so what the server answers later proves what the earlier commands wrote.
TEST(ServerProgram, AdministersServesChecksTokensAndStopsOnSignal) {
  temp_dir dir;
  const std::string db = "sqlite:" + dir.path() + "/server.sqlite";
  EXPECT_EQ(run_program({"news", "12", "3", "¡Hola!", "Hello there", "--db", db}), 0);
  // The news answer separates its fields with "|", so a text containing one would shift the fields
  // after it. This command and the next must fail without touching message 12, which the server is
  // asked for below.
  EXPECT_NE(run_program({"news", "13", "1", "a|b", "c", "--db", db}), 0);
  EXPECT_NE(run_program({"news", "x", "1", "a", "c", "--db", db}), 0);
  EXPECT_EQ(run_program({"games", "9", "--db", db}), 0);
  EXPECT_NE(run_program({"games", "-1", "--db", db}), 0);
  EXPECT_NE(run_program({"serve", "--db", "mysql://elsewhere"}), 0);
  // A misspelled option has to stop the command. Had it been ignored, the count would now be 3,
  // while the server is expected to answer 9.
  EXPECT_NE(run_program({"games", "3", "--prot", "80", "--db", db}), 0);

  fake_graph graph;
  // Port 0 lets the system choose, so the real number has to be learned from the child.
  child server({VM_SERVER_PROGRAM, "serve", "--port", "0", "--db", db, "--graph", graph.url()});
  const int port = server.listening_port(10000);
  ASSERT_GT(port, 0);
  httplib::Client c("127.0.0.1", port);
  // Longer than the 15 seconds that a token check may take, so a slow graph gives a status here
  // and not a client timeout.
  c.set_read_timeout(30, 0);
  const auto status = [&](const httplib::Result& r) { return r ? r->status : -1; };
  const auto upload = [&](const std::string& token, const std::string& copy) {
    return status(c.Post("/vm/savedata.php?", {{"Authorization", "Bearer " + token}},
                         "sc=" + copy + "&fb=123", "application/x-www-form-urlencoded"));
  };
  const auto download = [&] {
    const auto r = c.Get("/vm/loaddata.php?fb=123", {{"Authorization", "Bearer ada-token"}});
    return r ? r->body : "";
  };

  EXPECT_EQ(c.Get("/getmess.php?os=os_android")->body, "msg|12|3|¡Hola!|Hello there|");
  EXPECT_EQ(c.Get("/ag.php")->body, "9");
  EXPECT_EQ(upload("ada-token", "%7B%22version%22%3A8%2C%22pck_00_robotmap%22%3A1%7D"), 200);
  const std::string stored = download();
  EXPECT_EQ(stored, R"({"version":8,"pck_00_robotmap":1})");
  // Two ways to a 401: the graph does not know "forged", while "bob-token" is valid but belongs to
  // 456 and the upload names 123.
  EXPECT_EQ(upload("forged", "%7B%22version%22%3A9%7D"), 401);
  EXPECT_EQ(upload("bob-token", "%7B%22version%22%3A9%7D"), 401);
  EXPECT_EQ(download(), stored);

  // With the graph gone, a token checked a moment ago still counts; a new one cannot be
  // checked, which is the service's trouble and not the player's: 503, not 401.
  graph.stop();
  // The bit sets 1 and 2 merge to 3, seen in the download below. Carol's token was not used before
  // the graph stopped, so no cached answer can help it.
  EXPECT_EQ(upload("ada-token", "%7B%22version%22%3A8%2C%22pck_00_robotmap%22%3A2%7D"), 200);
  EXPECT_EQ(upload("carol-token", "%7B%22version%22%3A8%7D"), 503);
  EXPECT_EQ(download(), R"({"version":8,"pck_00_robotmap":3})");

  // A zero exit status means that the program handled the signal and ended by itself; a process
  // killed by SIGTERM would have none.
  server.signal(SIGTERM);
  EXPECT_EQ(server.exit_status(10000), 0);
}

}  // namespace
}  // namespace vm::server::testing
