// The social network's stand-in answers the game's web build as the maker's server does: the page
// origins of --allow-origin get the cross-origin headers on the sign-in's and the graph's routes,
// any other origin none, and without the option nothing changes; and its command line is read
// strictly.
#include <gtest/gtest.h>
#include <signal.h>

#include "support.h"

namespace vm::server::testing {
namespace {

TEST(StandinCrossOrigin, AnswersTheListedPageOriginsOnly) {
  const std::string page = "http://127.0.0.1:8000";
  // Errors for a listed page carry the headers too, since a browser otherwise hides the 400 or 401
  // from the page. Origins match whole: port 9000 or https alone makes a different one. An
  // unlisted origin's GET still gets its 200, only without headers, while its preflight is refused
  // with 403.
  const std::vector<cross_origin_case> listed = {
      {"POST", "/device/code", page, "", 200, answer_from(page)},
      {"POST", "/device/token", page, "", 400, answer_from(page)},
      {"GET", "/me?fields=id,name", page, "ada-token", 200, answer_from(page)},
      {"GET", "/me?fields=id,name", page, "forged", 401, answer_from(page)},
      {"OPTIONS", "/device/code", page, "", 204, preflight_from(page)},
      {"OPTIONS", "/device/token", "http://localhost:8000", "", 204,
       preflight_from("http://localhost:8000")},
      {"OPTIONS", "/me", page, "", 204, preflight_from(page)},
      {"GET", "/me?fields=id,name", "http://127.0.0.1:9000", "ada-token", 200, {}},
      {"OPTIONS", "/device/token", "https://127.0.0.1:8000", "", 403, {}},
      {"OPTIONS", "/me", "", "", 403, {}},
      {"POST", "/device/code", "", "", 200, {}},
  };
  child standin({VM_SOCIAL_STANDIN_PROGRAM, "--port", "0", "--max-seconds", "60", "--token",
                 "ada-token=123:Ada", "--allow-origin", page, "--allow-origin",
                 "http://localhost:8000"});
  const int port = standin.listening_port(10000);
  ASSERT_GT(port, 0);
  expect_cross_origin(port, listed, true);
  standin.signal(SIGTERM);
  EXPECT_EQ(standin.exit_status(10000), 0);

  child plain({VM_SOCIAL_STANDIN_PROGRAM, "--port", "0", "--max-seconds", "60", "--token",
               "ada-token=123:Ada"});
  const int plain_port = plain.listening_port(10000);
  ASSERT_GT(plain_port, 0);
  // With no origins listed, a preflight finds no OPTIONS route and gets 404, not 403.
  expect_cross_origin(plain_port,
                      {{"POST", "/device/code", page, "", 200, {}},
                       {"GET", "/me?fields=id,name", page, "ada-token", 200, {}},
                       {"OPTIONS", "/me", page, "", 404, {}}},
                      false);

  // Parsing fails before the port is bound, so the exit status is 2; an accepted value would serve
  // for 5 seconds and exit with 0.
  for (const char* bad : {"*", "http://127.0.0.1:8000/", "127.0.0.1:8000"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(child({VM_SOCIAL_STANDIN_PROGRAM, "--port", "0", "--max-seconds", "5",
                     "--allow-origin", bad})
                  .exit_status(30000),
              2);
  }
}

// A number on its command line is read whole: "0x" is not port 0, nor "5s" five seconds.
TEST(StandinCommandLine, RefusesNumbersThatAreNotWholeNumbers) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "0x", "--max-seconds", "5"},
      {"--port", "0", "--max-seconds", "5s"},
      {"--port", "0", "--max-seconds", "5", "--interval", "1.5"},
      {"--port", "0", "--max-seconds", "5", "--code-life", ""},
  };
  for (const std::vector<std::string>& args : bad) {
    std::vector<std::string> argv{VM_SOCIAL_STANDIN_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    SCOPED_TRACE(args[1] + " " + args[3]);
    EXPECT_EQ(child(argv).exit_status(30000), 2);
  }
}

}  // namespace
}  // namespace vm::server::testing
