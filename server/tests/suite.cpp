// Uploads, downloads, refusals, news and concurrent merges over HTTP on loopback, for each
// storage back-end.
#include "suite.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "merge/scope_merge.h"
#include "support.h"

namespace vm::server::testing {
namespace {

using json = nlohmann::ordered_json;

// The copy is escaped because a bare "&", "+" or "%" in it would be read as form syntax. The id
// goes in as it is, which lets tests send malformed ones.
std::string form(const std::string& copy, const std::string& id) {
  return "sc=" + encode(copy) + "&fb=" + id;
}

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// A status of -1 means that no HTTP answer came, so it cannot be mistaken for a server's refusal.
struct answer {
  int status = -1;
  std::string body;
};

// When the connection fails, the body carries the library's name for the error, so that a failed
// expectation can print it.
answer post(httplib::Client& c, const std::string& token, const std::string& body) {
  const auto r =
      c.Post("/vm/savedata.php?", bearer(token), body, "application/x-www-form-urlencoded");
  return r ? answer{r->status, r->body} : answer{-1, httplib::to_string(r.error())};
}

// An empty token sends no Authorization header at all, which is a different request from one with
// an empty bearer value.
answer get(httplib::Client& c, const std::string& token, const std::string& path) {
  const auto r = token.empty() ? c.Get(path) : c.Get(path, bearer(token));
  return r ? answer{r->status, r->body} : answer{};
}

// A server on a fresh database of the back-end, with a table of players' tokens.
class with_server {
 public:
  // Members are built in the order of their declaration, not of this list: the folder must exist
  // before the back-end is asked for a database in it, and the server needs both the storage and
  // the tokens.
  explicit with_server(const backend& b)
      : db_(open_storage(b.fresh(dir_.path()))),
        tokens_({{"ada-token", "123"}, {"bob-token", "456"}, {"zeros-token", "00789"}}),
        server_(*db_, tokens_) {}
  // Direct access to the storage, for setting values that have no upload route here and for
  // checking what is stored without going through HTTP.
  storage& db() { return *db_; }
  running_server& server() { return server_; }

 private:
  // This order also governs the end: members are destroyed in reverse, so the server goes first,
  // while the storage and token table it refers to still exist, and the folder goes last.
  temp_dir dir_;
  std::unique_ptr<storage> db_;
  table_verifier tokens_;
  running_server server_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave the helper and the test would run on. The do-while makes it a single
// statement that takes a semicolon.
#define SKIP_UNLESS_AVAILABLE()                                       \
  do {                                                                \
    const std::string why = GetParam().unavailable();                 \
    if (!why.empty()) GTEST_SKIP() << GetParam().name << ": " << why; \
  } while (false)

// Follows one player's copy from none, through a first upload that comes back byte for byte, to a
// merge with a second device. Other players then show that copies are kept apart by id.
TEST_P(StorageSuite, CopiesRoundTripAndMergeAcrossDevices) {
  SKIP_UNLESS_AVAILABLE();
  with_server s(GetParam());
  const auto c = s.server().client();
  // A player without a copy gets this fixed text, not an empty body.
  EXPECT_EQ(get(*c, "ada-token", "/vm/loaddata.php?fb=123").body, "NO DATA");

  const std::string first =
      R"({"version":8,"note":"fish & chips + 100% = a=b?","pck_00_robotmap":1,)"
      R"("pck_00_rbt_00_lvl_00_perc":50,"stats_games":4})";
  ASSERT_EQ(post(*c, "ada-token", form(first, "123")).status, 200);
  const answer back = get(*c, "ada-token", "/vm/loaddata.php?fb=123");
  EXPECT_EQ(back.status, 200);
  EXPECT_EQ(back.body, first);  // unchanged, texts with "&", "+" and "%" included

  // A second device, further in one level and behind in another.
  const std::string second = R"({"version":8,"pck_00_robotmap":4,"pck_00_rbt_00_lvl_00_perc":20,)"
                             R"("pck_00_rbt_00_lvl_01_perc":90,"stats_games":2})";
  ASSERT_EQ(post(*c, "ada-token", form(second, "123")).status, 200);
  // The bit sets give 1 | 4 = 5, the shared level keeps 50 over 20, and the level that only the
  // second device has is added with 90. The note is missing from the second upload and must
  // survive that.
  const json merged = json::parse(get(*c, "ada-token", "/vm/loaddata.php?fb=123").body);
  EXPECT_EQ(merged["pck_00_robotmap"], 5);
  EXPECT_EQ(merged["pck_00_rbt_00_lvl_00_perc"], 50);
  EXPECT_EQ(merged["pck_00_rbt_00_lvl_01_perc"], 90);
  EXPECT_EQ(merged["stats_games"], 4);
  EXPECT_EQ(merged["note"], "fish & chips + 100% = a=b?");

  // Another player's copy is their own; leading zeros name the same player.
  EXPECT_EQ(get(*c, "bob-token", "/vm/loaddata.php?fb=456").body, "NO DATA");
  // The token table says "00789", the form "789" and the download "000789". All three must come
  // down to one id both for the token check and for the lookup, or the upload would get a 401 or
  // the download would find nothing.
  ASSERT_EQ(post(*c, "zeros-token", form(R"({"version":8})", "789")).status, 200);
  EXPECT_EQ(get(*c, "zeros-token", "/vm/loaddata.php?fb=000789").body, R"({"version":8})");

  // Copies far beyond the HTTP library's own 8 KiB form limit are taken whole.
  json big = json::object();
  big["version"] = 8;
  // The space and "&" in each value grow when escaped, so the size that counts is that of the
  // finished form. The assertion below keeps this copy under the limit, where it must be accepted.
  for (int i = 0; i < 4000; ++i) big["key_" + std::to_string(i)] = "value & more";
  ASSERT_LT(form(big.dump(), "456").size(), max_body);
  ASSERT_EQ(post(*c, "bob-token", form(big.dump(), "456")).status, 200);
  // Equal text means that no key was cut off and that all 4,001 keep their order.
  EXPECT_EQ(get(*c, "bob-token", "/vm/loaddata.php?fb=456").body, big.dump());
}

// Each row spoils one part of an otherwise good request, so its status can be traced to that part.
// The statuses keep the causes apart: 400 for a malformed request, 401 for a token that does not
// fit the player, 413 for size and 503 when the token could not be checked.
TEST_P(StorageSuite, BadInputIsRefusedAndNothingStored) {
  SKIP_UNLESS_AVAILABLE();
  with_server s(GetParam());
  const auto c = s.server().client();
  const std::string good = R"({"version":8,"pck_00_robotmap":3})";
  const struct {
    const char* what;
    const char* token;
    std::string body;
    int status;
  } uploads[] = {
      {"no fb", "ada-token", "sc=" + encode(good), 400},
      {"no sc", "ada-token", "fb=123", 400},
      {"empty body", "ada-token", "", 400},
      {"fb not a number", "ada-token", form(good, "12a"), 400},
      {"fb negative", "ada-token", form(good, "-123"), 400},
      {"fb zero", "ada-token", form(good, "0"), 400},
      {"fb twice", "ada-token", form(good, "123") + "&fb=456", 400},
      {"broken escape", "ada-token", "sc=%7B%zz&fb=123", 400},
      {"copy not JSON", "ada-token", form("version=8", "123"), 400},
      {"copy nested", "ada-token", form(R"({"a":{"b":1}})", "123"), 400},
      {"bit set negative", "ada-token", form(R"({"pck_00_robotmap":-1})", "123"), 400},
      {"bit set fraction", "ada-token", form(R"({"pck_00_robotmap":0.5})", "123"), 400},
      {"no token", "", form(good, "123"), 401},
      {"unknown token", "forged-token", form(good, "123"), 401},
      {"another player's token", "bob-token", form(good, "123"), 401},
      {"body over 256 KiB", "ada-token", form(good, "123") + "&pad=" + std::string(max_body, 'x'),
       413},
      {"graph unreachable", "graph-down", form(good, "123"), 503},
  };
  for (const auto& u : uploads) {
    // post() always adds a bearer header, so the row without a token is sent directly to leave the
    // header out.
    const answer a = *u.token ? post(*c, u.token, u.body) : [&] {
      const auto r = c->Post("/vm/savedata.php?", u.body, "application/x-www-form-urlencoded");
      return r ? answer{r->status, r->body} : answer{};
    }();
    EXPECT_EQ(a.status, u.status) << u.what << ": " << a.body;
  }
  // Downloads follow the same rules for id and token as uploads, so a stranger cannot read a copy
  // any more than write one.
  const struct {
    const char* what;
    const char* token;
    const char* path;
    int status;
  } downloads[] = {
      {"no fb", "ada-token", "/vm/loaddata.php", 400},
      {"fb not a number", "ada-token", "/vm/loaddata.php?fb=abc", 400},
      {"no token", "", "/vm/loaddata.php?fb=123", 401},
      {"another player's token", "bob-token", "/vm/loaddata.php?fb=123", 401},
      {"graph unreachable", "graph-down", "/vm/loaddata.php?fb=123", 503},
  };
  for (const auto& d : downloads) {
    EXPECT_EQ(get(*c, d.token, d.path).status, d.status) << d.what;
  }
  // The storage is asked directly, because a status alone does not prove that nothing was written.
  // Player 456 is checked as well, since one row names that id second and another uses that
  // player's token.
  EXPECT_EQ(s.db().copy("123"), std::nullopt);
  EXPECT_EQ(s.db().copy("456"), std::nullopt);
  // The refusals of tokens are in the log, and no token is.
  const std::vector<std::string> log = s.server().log();
  // Searches all lines, because the other refusals are logged too and their order is not the point
  // here.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("another player's") != std::string::npos;
  }));
  // The tokens in the table share the ending "-token", so one search finds any of them in a line.
  for (const std::string& line : log) EXPECT_EQ(line.find("-token"), std::string::npos) << line;
}

// Values are set through the storage while the server is running and read over HTTP, so a change
// must show without a restart.
TEST_P(StorageSuite, NewsAndGameCountAsTheGameReadsThem) {
  SKIP_UNLESS_AVAILABLE();
  with_server s(GetParam());
  const auto c = s.server().client();
  for (const char* os : {"os_android", "os_ios"}) {
    // With no news stored the answer keeps its full shape: zeros for the numbers and two empty
    // texts, each closed by its "|". The game can then split it like any other message.
    EXPECT_EQ(get(*c, "", std::string("/getmess.php?os=") + os).body, "msg|0|0|||");
  }
  EXPECT_EQ(get(*c, "", "/ag.php").body, "0");
  s.db().set_news({12, 3, "¡Hola, robots!", "Hello & welcome, robots!"});
  s.db().set_games(9);
  EXPECT_EQ(get(*c, "", "/getmess.php?os=os_android").body,
            "msg|12|3|¡Hola, robots!|Hello & welcome, robots!|");
  // A new message replaces the old one as a whole. The game count set before it must stay, which
  // the two requests for 9 below confirm.
  s.db().set_news({13, 1, "b", "c"});
  EXPECT_EQ(get(*c, "", "/getmess.php?os=os_ios").body, "msg|13|1|b|c|");
  EXPECT_EQ(get(*c, "", "/ag.php").body, "9");
  EXPECT_EQ(get(*c, "", "/ig.php").body, "9");
}

// 50 clients upload for 10 players at once, 2,000 uploads in all; afterwards every player's
// copy holds the OR of every bit set and the largest of every keep-larger value sent for it.
TEST_P(StorageSuite, ConcurrentUploadsLoseNothing) {
  SKIP_UNLESS_AVAILABLE();
  constexpr int clients = 50;
  constexpr int per_client = 40;
  constexpr int players = 10;
  std::map<std::string, std::string> table;
  // Player p has the token "token-p" and the id 1000 + p, so threads can work out both from the
  // number alone.
  for (int p = 0; p < players; ++p) table["token-" + std::to_string(p)] = std::to_string(1000 + p);
  temp_dir dir;
  // Built by hand and not through with_server, whose token table is fixed.
  const std::unique_ptr<storage> db = open_storage(GetParam().fresh(dir.path()));
  table_verifier tokens(table);
  running_server server(*db, tokens);

  // What one player's copy must hold in the end, gathered with the same rules as the merge but
  // without calling it, so that an error there cannot hide in the expectation.
  struct expected {
    std::uint64_t robots = 0;
    std::uint64_t levels = 0;
    double high = 0;
    double percentage = 0;
    double version = 0;
    double games = 0;
  };
  // All uploads are prepared before any thread starts. The threads only read this list, so it
  // needs no lock.
  std::vector<std::vector<std::pair<int, std::string>>> work(clients);
  std::vector<expected> want(players);
  // The fixed seed gives the same uploads on each run; only the way the threads interleave
  // changes.
  std::mt19937 random(7);
  for (int k = 0; k < clients * per_client; ++k) {
    // 10 divides 50, so a client always uploads for the same player, and five clients compete for
    // each one. Clients 3, 13, 23, 33 and 43, for example, send player 3's 200 uploads.
    const int p = k % players;
    expected& e = want[std::size_t(p)];
    const std::uint64_t robot_bit = std::uint64_t(1) << (random() % 30);
    // The bits go up to 49, past what 32 bits hold but below the limit of 2 to the power 53 for a
    // bit set. The 1 is widened before the shift, since shifting a plain int that far would be
    // undefined.
    const std::uint64_t level_bit = std::uint64_t(1) << (random() % 50);
    const int high = int(random() % 100000);
    const int percentage = int(random() % 130);
    const int version = 8 + int(random() % 3);
    const int games = int(random() % 5000);
    e.robots |= robot_bit;
    e.levels |= level_bit;
    e.high = std::max(e.high, double(high));
    // Values run from 0 to 129 and the server cuts them at 100, so the expectation does the same:
    // an upload of 117 counts as 100.
    e.percentage = std::max(e.percentage, double(std::min(percentage, 100)));
    e.version = std::max(e.version, double(version));
    e.games = std::max(e.games, double(games));
    // "device" falls under the upload rule, so its final value depends on which upload landed
    // last. It makes each copy different and is not checked at the end.
    json copy = {{"version", version},
                 {"pck_01_robotmap", robot_bit},
                 {"pck_01_rbt_02_levelmap", level_bit},
                 {"pck_01_rbt_02_lvl_03_high", high},
                 {"pck_01_rbt_02_percentage", percentage},
                 {"stats_games", games},
                 {"device", "d" + std::to_string(k)}};
    work[std::size_t(k % clients)].emplace_back(p, copy.dump());
  }

  // Threads count and collect failures instead of asserting, because an ASSERT inside the lambda
  // would only leave the lambda. The counter is atomic, while the list needs the mutex.
  std::atomic<int> failures = 0;
  std::mutex failure_mutex;
  std::vector<std::string> failure_lines;
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t) {
    // t is captured by value: the loop goes on changing it while the thread runs, and a reference
    // could pick another client's work.
    threads.emplace_back([&, t] {
      // Each thread has its own client, so the requests really run side by side and do not queue
      // for one connection.
      const auto c = server.client();
      for (const auto& [p, copy] : work[std::size_t(t)]) {
        const answer a =
            post(*c, "token-" + std::to_string(p), form(copy, std::to_string(1000 + p)));
        if (a.status != 200) {
          ++failures;
          const std::lock_guard<std::mutex> lock(failure_mutex);
          failure_lines.push_back(std::to_string(a.status) + " " + a.body);
        }
      }
    });
  }
  // All threads must be done before the failures and the stored copies are read; until then the
  // list could still grow and merges could be missing.
  for (std::thread& t : threads) t.join();
  // front() is evaluated only when the assertion fails, and then the list holds at least one line.
  ASSERT_EQ(failures, 0) << failure_lines.front() << " / "
                         << (server.log().empty() ? "" : server.log().front());

  for (int p = 0; p < players; ++p) {
    const std::optional<std::string> stored = db->copy(std::to_string(1000 + p));
    ASSERT_TRUE(stored) << p;
    const json got = json::parse(*stored);
    const expected& e = want[std::size_t(p)];
    // Bit sets are compared as 64-bit integers, so a single bit lost by two overlapping merges
    // shows up. The other values are compared as doubles, whichever number type the JSON holds.
    EXPECT_EQ(got["pck_01_robotmap"].get<std::uint64_t>(), e.robots) << p;
    EXPECT_EQ(got["pck_01_rbt_02_levelmap"].get<std::uint64_t>(), e.levels) << p;
    EXPECT_EQ(got["pck_01_rbt_02_lvl_03_high"].get<double>(), e.high) << p;
    EXPECT_EQ(got["pck_01_rbt_02_percentage"].get<double>(), e.percentage) << p;
    EXPECT_EQ(got["version"].get<double>(), e.version) << p;
    EXPECT_EQ(got["stats_games"].get<double>(), e.games) << p;
  }
}

}  // namespace
}  // namespace vm::server::testing
