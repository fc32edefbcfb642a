// The server program's answers to the game's web build: the page origins of --allow-origin get
// the cross-origin headers on every route and preflight, any other origin none, and without the
// option the server answers as it always has.
#include <gtest/gtest.h>
#include <signal.h>

#include "support.h"

namespace vm::server::testing {
namespace {

TEST(ServerCrossOrigin, AnswersTheListedPageOriginsOnly) {
  temp_dir dir;
  const std::string db = "sqlite:" + dir.path() + "/server.sqlite";
  // Nothing listens on the graph's port: a token cannot be checked, and the page must still read
  // that refusal.
  const std::string graph = "http://127.0.0.1:" + std::to_string(free_port()) + "/";
  const std::string page = "http://127.0.0.1:8000";
  const std::string other = "https://play.example.net";
  const std::vector<cross_origin_case> listed = {
      {"GET", "/getmess.php?os=os_android", page, "", 200, answer_from(page)},
      {"GET", "/ag.php", other, "", 200, answer_from(other)},
      {"GET", "/vm/loaddata.php?fb=123", page, "", 401, answer_from(page)},
      {"GET", "/vm/loaddata.php?fb=123", page, "ada-token", 503, answer_from(page)},
      {"POST", "/vm/savedata.php", page, "ada-token", 400, answer_from(page)},
      {"OPTIONS", "/vm/savedata.php", page, "", 204, preflight_from(page)},
      {"OPTIONS", "/vm/loaddata.php", other, "", 204, preflight_from(other)},
      {"OPTIONS", "/ig.php", "https://b.example", "", 204, preflight_from("https://b.example")},
      // Another port, another scheme, a look-alike host and a sandboxed page are other origins.
      {"GET", "/ag.php", "http://127.0.0.1:8001", "", 200, {}},
      {"GET", "/vm/loaddata.php?fb=123", "https://127.0.0.1:8000", "", 401, {}},
      {"OPTIONS", "/vm/savedata.php", "https://play.example.net.evil.example", "", 403, {}},
      {"OPTIONS", "/getmess.php", "null", "", 403, {}},
      {"OPTIONS", "/ag.php", "", "", 403, {}},
      {"GET", "/ag.php", "", "", 200, {}},
  };
  // The option twice, once as a list, its origins written as a person might.
  child server({VM_SERVER_PROGRAM, "serve", "--port", "0", "--db", db, "--graph", graph,
                "--allow-origin", page, "--allow-origin",
                "HTTPS://Play.Example.net, https://b.example"});
  const int port = server.listening_port(10000);
  ASSERT_GT(port, 0);
  expect_cross_origin(port, listed, true);
  server.signal(SIGTERM);
  EXPECT_EQ(server.exit_status(10000), 0);

  // Without the option nothing is added, whatever the page says.
  child plain({VM_SERVER_PROGRAM, "serve", "--port", "0", "--db", db, "--graph", graph});
  const int plain_port = plain.listening_port(10000);
  ASSERT_GT(plain_port, 0);
  expect_cross_origin(plain_port,
                      {{"GET", "/ag.php", page, "", 200, {}},
                       {"GET", "/vm/loaddata.php?fb=123", page, "", 401, {}},
                       {"OPTIONS", "/vm/savedata.php", page, "", 404, {}}},
                      false);
}

TEST(ServerCrossOrigin, RefusesWhatIsNoExactOrigin) {
  temp_dir dir;
  const std::string db = "sqlite:" + dir.path() + "/server.sqlite";
  for (const char* bad : {"*", "http://127.0.0.1:8000/", "http://127.0.0.1:8000/game/index.html",
                          "127.0.0.1:8000", "ftp://example.net", "http://", "http://a:0",
                          "http://a:65536", "http://a:8000x", "https://a.example,", "http://a b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(child({VM_SERVER_PROGRAM, "serve", "--port", "0", "--db", db, "--allow-origin", bad})
                  .exit_status(30000),
              1);
  }
}

}  // namespace
}  // namespace vm::server::testing
