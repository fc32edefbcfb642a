// Player ids as the game sends them, and the cache in front of the social network's graph.
#include <gtest/gtest.h>

#include "service/service.h"
#include "support.h"

namespace vm::server::testing {
namespace {

TEST(PlayerId, DecimalIdsAboveZeroOnly) {
  const struct {
    const char* text;
    const char* id;
  } cases[] = {
      {"123", "123"}, {"00789", "789"}, {"10000000000000001", "10000000000000001"},
      {"0", ""},      {"000", ""},      {"-5", ""},
      {"+5", ""},     {"12a", ""},      {"1 2", ""},
      {"", ""},       {"1.0", ""},      {"123456789012345678901234567890123", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(player_id(c.text), c.id) << c.text;
}

TEST(CachedVerifier, RemembersValidTokensOnlyAndForTheirTime) {
  table_verifier graph(
      std::map<std::string, std::string>{{"ada", "123"}, {"bob", "456"}, {"cyd", "789"}});
  cached_verifier cache(graph, std::chrono::hours(1), 2);
  EXPECT_EQ(cache.check("ada").id, "123");
  EXPECT_EQ(cache.check("ada").id, "123");
  EXPECT_EQ(graph.calls, 1);
  // Refusals and an unreachable graph are asked again every time.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cache.check("forged").result, token_check::outcome::invalid);
    EXPECT_EQ(cache.check("graph-down").result, token_check::outcome::unreachable);
  }
  EXPECT_EQ(graph.calls, 5);
  // Past its capacity the cache forgets, and its answers stay right.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(cache.check("bob").id, "456");
    EXPECT_EQ(cache.check("cyd").id, "789");
    EXPECT_EQ(cache.check("ada").id, "123");
  }
  EXPECT_GT(graph.calls, 5);

  // A token whose time is up is checked again.
  table_verifier again(std::map<std::string, std::string>{{"ada", "123"}});
  cached_verifier expired(again, std::chrono::nanoseconds(0), 10);
  expired.check("ada");
  expired.check("ada");
  EXPECT_EQ(again.calls, 2);
}

}  // namespace
}  // namespace vm::server::testing
