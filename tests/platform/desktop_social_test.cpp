// The desktop's social sign-in: the device grant against the social network's stand-in on
// loopback, the token kept in a file only the player may read, and the build without an app.
#include "platform/desktop_social.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/curl_http.h"
#include "platform/files.h"
#include "platform/headless/fake_http.h"
#include "platform/headless/headless_kit.h"
#include "platform/token_store.h"

namespace vm {
namespace {

// The stand-in as a child process on a free port, stopped by SIGTERM when the test ends.
class standin final {
 public:
  // The child's standard output goes into a pipe, and the constructor blocks until its first line
  // has come, since that line carries the port the child got. Any failure leaves port_ at -1, so a
  // test has to check port() before it uses base().
  explicit standin(std::vector<std::string> args, const std::string& log_path) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The fixed arguments go in front, with the program's path as argv[0] and the case's own
    // arguments last. args was taken by value, so the caller's list stays as it was.
    args.insert(args.begin(), {VM_SOCIAL_STANDIN, "--port", "0", "--max-seconds", "60"});
    std::vector<char*> argv;
    // argv holds bare pointers into the strings of args, so args must not grow or change between
    // here and the spawn. The null at the end is what tells posix_spawn where the list stops.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid unspecified, so a failure is put
    // down as -1 for the destructor to recognise.
    if (posix_spawn(&pid_, VM_SOCIAL_STANDIN, &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's own write end is closed by now. A child that dies without a word therefore ends
    // the loop below with end of file, where an open write end would keep the read waiting for
    // ever.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    // rfind from position 0 can match at the very start and nowhere else, so any other first line
    // leaves port_ at -1. A line ending in ":40123" gives 40123.
    if (line.rfind(prefix, 0) == 0) port_ = std::stoi(line.substr(prefix.size()));
  }
  ~standin() {
    // kill with -1 would signal every process the user may signal, and with 0 the test's own
    // process group, so neither may reach it.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and also makes sure it has exited, so its port is closed once the
    // destructor returns. The test of an unreachable network counts on that.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // A copy would signal and wait for the same pid a second time.
  standin(const standin&) = delete;
  standin& operator=(const standin&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  pid_t pid_ = -1;
  int port_ = -1;
};

// Passes requests to the real back-end and notes when, by the test's clock, each was sent.
class timed_http final : public http {
 public:
  // Both the back-end and the clock are held by reference, so they must outlive this object. The
  // clock is read afresh at each request, which is how later changes to the driver's now are seen.
  timed_http(http& inner, const double& clock) : inner_(inner), clock_(clock) {}
  using http::get;
  using http::post;
  request_id get(const std::string& url, const http_headers& headers) override {
    sent.push_back({url, clock_, headers});
    return inner_.get(url, headers);
  }
  request_id post(const std::string& url, const std::string& body,
                  const http_headers& headers) override {
    sent.push_back({url, clock_, headers});
    return inner_.post(url, body, headers);
  }
  std::vector<http_reply> poll() override { return inner_.poll(); }
  int pending() const override { return inner_.pending(); }

  // The method and body are not kept: poll_gaps tells requests apart by their address alone.
  struct request {
    std::string url;
    double at;
    http_headers headers;
  };
  std::vector<request> sent;

 private:
  http& inner_;
  const double& clock_;
};

// base must end in a slash, because "device/code" and the graph's "me" are appended to it as they
// stand.
social_config config_for(const std::string& base) {
  return {"4242", "client-token", base + "device/code", base + "device/token", base};
}

// Polls the back-end as the world does every frame. The test's clock moves on a quarter of a
// second at a time, only while no request is on its way, so the waits the back-end keeps
// between polls can be read off the clock exactly.
struct driver {
  // The order of the members matters: web needs real and now, net needs web and token_path, and
  // destruction runs the other way. Steps of a quarter second are exact in a double at this size,
  // so the gaps can be compared without a tolerance.
  double now = 1.0e9;
  curl_http real;
  timed_http web{real, now};
  temp_folder folder{"voltmender-social"};
  std::string token_path = join_path(folder.path(), "social_token");
  desktop_social net{web, std::make_unique<file_token_store>(token_path), [this] { return now; }};
  std::vector<async_event> events;
  std::vector<std::string> shown;
  std::vector<int> withdrawn;

  driver() {
    // The box's number is the count of codes shown so far, so the first code gets 1. That is the
    // number the tests expect back in withdrawn.
    net.show_code = [this](const std::string& t) {
      shown.push_back(t);
      return int(shown.size());
    };
    net.withdraw_code = [this](int box) { withdrawn.push_back(box); };
  }

  // Returns whether done came true within the limit. The limit is in real seconds, so a hung
  // request ends the test even though the test's own clock stands still meanwhile.
  template <class F>
  bool run_until(F done, double real_seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Polling comes before the check, so done sees the state and the events this very round
      // brought.
      for (auto& ev : net.poll()) events.push_back(std::move(ev));
      if (done()) return true;
      if (web.pending() == 0)
        now += 0.25;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Waits for the sign-in to leave PROCESSING, whatever the outcome; false means ten real seconds
  // went by without one.
  bool settled() {
    return run_until([&] { return net.status() != "PROCESSING"; });
  }
  // Seconds between successive polls of the token endpoint, and the wait before the first.
  std::vector<double> poll_gaps() const {
    std::vector<double> gaps;
    double last = -1;
    for (const auto& r : web.sent) {
      // The clock stands still while the code's request is on its way, so the time it was sent is
      // also the time its answer came. A code sent at t with polls at t+1, t+2, t+8 and t+14 gives
      // the gaps 1, 1, 6, 6.
      if (r.url.find("device/code") != std::string::npos) last = r.at;
      if (r.url.find("device/token") == std::string::npos) continue;
      gaps.push_back(r.at - last);
      last = r.at;
    }
    return gaps;
  }
};

// A file that cannot be opened reads as an empty string, so callers compare with text that is not
// empty.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct grant_case {
  const char* name;
  std::vector<std::string> standin_args;
  const char* status;
  std::vector<double> gaps;  // between the polls, from the code's arrival
  double interval_after;
};

TEST(desktop_social, TheDeviceGrantFollowsTheNetworksAnswersToItsEnd) {
  const std::vector<grant_case> cases = {
      {"pending, slow down, token",
       {"--player", "42:Ada", "--polls", "pending,slow_down,pending,token"},
       "AUTHORISED",
       {1, 1, 6, 6},
       6},
      {"token at the first poll", {"--interval", "2", "--polls", "token"}, "AUTHORISED", {2}, 2},
      {"the player declines", {"--deny"}, "DENIED", {1}, 1},
      {"the code expires", {"--polls", "pending,expired"}, "DENIED", {1, 1}, 1},
      {"the code runs out before an answer",
       {"--code-life", "3", "--polls", "pending"},
       "DENIED",
       {1, 1},
       1},
  };
  for (const grant_case& c : cases) {
    SCOPED_TRACE(c.name);
    driver d;
    standin server(c.standin_args, join_path(d.folder.path(), "standin.log"));
    ASSERT_GT(server.port(), 0);
    d.net.init(config_for(server.base()));
    EXPECT_EQ(d.net.status(), "IDLE");
    d.net.login({"public_profile", "user_friends"});
    EXPECT_EQ(d.net.status(), "PROCESSING");
    ASSERT_TRUE(d.settled());
    EXPECT_EQ(d.net.status(), c.status);
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_NE(d.shown[0].find("http://127.0.0.1/device"), std::string::npos);
    // Whatever the end, the code's box has had its day.
    EXPECT_EQ(d.withdrawn, std::vector<int>{1});
    EXPECT_EQ(d.poll_gaps(), c.gaps);
    EXPECT_EQ(d.net.poll_interval(), c.interval_after);
    const bool authorised = std::string(c.status) == "AUTHORISED";
    EXPECT_EQ(d.net.access_token().empty(), !authorised);
    // A refused or expired sign-in must leave no token file behind, or the next start would find
    // something to sign in with.
    EXPECT_EQ(file_exists(d.token_path), authorised);
  }
}

TEST(desktop_social, TheProfileComesFromTheGraphWithTheTokenAsABearer) {
  driver d;
  standin server({"--player", "42:Ada", "--polls", "token"},
                 join_path(d.folder.path(), "standin.log"));
  d.net.init(config_for(server.base()));
  d.net.login({"public_profile"});
  ASSERT_TRUE(d.settled());
  ASSERT_EQ(d.net.status(), "AUTHORISED");
  // The id returned here comes back in the event, which is how a caller matches an answer to its
  // request.
  const int id = d.net.graph_request("me", "GET");
  ASSERT_TRUE(d.run_until([&] { return !d.events.empty(); }));
  ASSERT_EQ(d.events.size(), 1u);
  const async_event& ev = d.events[0];
  EXPECT_EQ(ev.from, async_event::source::social);
  EXPECT_EQ(ev.id, id);
  // Success is reported as 0, not as the HTTP code; a refusal carries its code, as the 401 in the
  // kept-token test shows.
  EXPECT_EQ(ev.status, 0);
  EXPECT_EQ(ev.map.text("id"), "42");
  EXPECT_EQ(ev.map.text("name"), "Ada");
  const auto& me = d.web.sent.back();
  EXPECT_EQ(me.url, server.base() + "me?fields=id,name");
  // The whole header list is compared, so the token travels in this one header, and the address
  // checked above holds no trace of it.
  EXPECT_EQ(me.headers, (http_headers{"Authorization: Bearer " + d.net.access_token()}));

  // The token file: the player's alone, holding the token, and gone at sign-out.
  struct stat st {};
  ASSERT_EQ(::stat(d.token_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The file starts with the token and a space; what follows the space is left open here.
  EXPECT_EQ(read_text(d.token_path).rfind(d.net.access_token() + " ", 0), 0u);
  d.net.logout();
  EXPECT_EQ(d.net.status(), "IDLE");
  EXPECT_EQ(d.net.access_token(), "");
  EXPECT_FALSE(file_exists(d.token_path));
}

TEST(desktop_social, ANetworkThatCannotBeReachedFailsTheSignIn) {
  driver d;
  // A port nobody listens on: the stand-in's, once it has stopped.
  int port = -1;
  {
    standin gone({}, join_path(d.folder.path(), "standin.log"));
    port = gone.port();
  }
  ASSERT_GT(port, 0);
  d.net.init(config_for("http://127.0.0.1:" + std::to_string(port) + "/"));
  d.net.login({"public_profile"});
  ASSERT_TRUE(d.settled());
  EXPECT_EQ(d.net.status(), "FAILED");
  // The request for a code already fails, so there was nothing to show the player.
  EXPECT_TRUE(d.shown.empty());
}

// -- without the network: the fake web service --------------------------------------------

struct offline {
  double now = 1.0e9;
  fake_http web;
  temp_folder folder{"voltmender-social"};
  std::string token_path = join_path(folder.path(), "social_token");
  // Each call builds a new back-end over the same token file, as a restart of the program would.
  // The back-ends point at web and now in here, so the offline object has to outlive them.
  std::unique_ptr<desktop_social> make() {
    return std::make_unique<desktop_social>(web, std::make_unique<file_token_store>(token_path),
                                            [this] { return now; });
  }
};

TEST(desktop_social, WithoutAnApplicationIdNothingIsEverSent) {
  offline o;
  auto net = o.make();
  social_config c = config_for("http://127.0.0.1:9/");
  c.app_id.clear();
  net->init(c);
  net->login({"public_profile"});
  // A hundred seconds pass on the test's clock, ample for a wrongly started grant to poll.
  for (int i = 0; i < 10; ++i) {
    o.now += 10;
    net->poll();
  }
  EXPECT_EQ(net->status(), "IDLE");
  EXPECT_TRUE(o.web.requests.empty());
  EXPECT_FALSE(net->invites_available());
  // An invite that cannot be sent gets -1 in place of a request id.
  EXPECT_EQ(net->invite("t", "x", "p", ""), -1);
}

TEST(desktop_social, AKeptTokenSignsInAtOnceWhileValidAndIsDroppedOnceExpiredOrRefused) {
  offline o;
  file_token_store store(o.token_path);
  // Saved through a store of its own before the back-end exists, as if an earlier run had left it,
  // with 100 seconds still to go.
  ASSERT_TRUE(store.save({"kept-token", o.now + 100}));

  auto net = o.make();
  net->init(config_for("http://graph.test/"));
  EXPECT_EQ(net->status(), "AUTHORISED");
  EXPECT_EQ(net->access_token(), "kept-token");
  EXPECT_TRUE(o.web.requests.empty());

  // The network no longer knows it: the sign-in fails and the token is forgotten.
  o.web.reply_next("http://graph.test/me", 401, R"({"error":"invalid_token"})");
  const int id = net->graph_request("me", "GET");
  std::vector<async_event> events;
  // More polls than one answer needs, so a second event for the same request would show up in the
  // count below.
  for (int i = 0; i < 3; ++i)
    for (auto& ev : net->poll()) events.push_back(std::move(ev));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, id);
  EXPECT_EQ(events[0].status, 401);
  EXPECT_FALSE(events[0].map.has("name"));
  EXPECT_EQ(net->status(), "FAILED");
  EXPECT_FALSE(file_exists(o.token_path));

  // Expired one second ago. An expired token leads to IDLE and not FAILED, since no sign-in was
  // tried, and init removes the file.
  ASSERT_TRUE(store.save({"old-token", o.now - 1}));
  auto later = o.make();
  later->init(config_for("http://graph.test/"));
  EXPECT_EQ(later->status(), "IDLE");
  EXPECT_EQ(later->access_token(), "");
  EXPECT_FALSE(file_exists(o.token_path));
}

}  // namespace
}  // namespace vm
