// The server on PostgreSQL: the shared suite on a throw-away cluster, and a database that stops
// and starts again under a running server.
#include "suite.h"
#include "support.h"

namespace vm::server::testing {
namespace {

pg_cluster& cluster() {
  static pg_cluster c;
  return c;
}

std::string unavailable() { return cluster().running() ? "" : cluster().reason(); }

INSTANTIATE_TEST_SUITE_P(
    postgresql, StorageSuite,
    ::testing::Values(backend{
        "postgresql", [](const std::string&) { return cluster().fresh_database(); }, unavailable}),
    [](const auto& info) { return info.param.name; });

TEST(PostgresqlStorage, StoppedDatabaseAnswers503AndRecovers) {
  if (!unavailable().empty()) GTEST_SKIP() << "postgresql: " << unavailable();
  const std::unique_ptr<storage> db = open_storage(cluster().fresh_database());
  table_verifier tokens(std::map<std::string, std::string>{{"ada-token", "123"}});
  running_server server(*db, tokens);
  const auto c = server.client();
  const httplib::Headers auth = {{"Authorization", "Bearer ada-token"}};
  const auto upload = [&](int robots) {
    const std::string body = "sc=%7B%22version%22%3A8%2C%22pck_00_robotmap%22%3A" +
                             std::to_string(robots) + "%7D&fb=123";
    const auto r = c->Post("/vm/savedata.php?", auth, body, "application/x-www-form-urlencoded");
    return r ? r->status : -1;
  };
  const auto download = [&]() -> std::pair<int, std::string> {
    const auto r = c->Get("/vm/loaddata.php?fb=123", auth);
    return r ? std::pair(r->status, r->body) : std::pair(-1, std::string());
  };
  ASSERT_EQ(upload(1), 200);

  ASSERT_TRUE(cluster().stop());
  EXPECT_EQ(upload(2), 503);
  EXPECT_EQ(download().first, 503);
  const std::vector<std::string> log = server.log();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("database unavailable"), std::string::npos) << log.back();

  // The connections the server held died with the database; the first request after its
  // return already gets a new one.
  ASSERT_TRUE(cluster().start());
  EXPECT_EQ(upload(4), 200);
  EXPECT_EQ(download(), std::pair(200, std::string(R"({"version":8,"pck_00_robotmap":5})")));
}

}  // namespace
}  // namespace vm::server::testing
