// The key-by-key merge of progress copies: each rule on its keys, refusals, order and idempotence.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "merge/scope_merge.h"

namespace {

using vm::scope_merge::key_rule;
using vm::scope_merge::merge;
using json = nlohmann::ordered_json;

// The rule comes from the text of the key alone, before any value is looked at. The numbers inside
// a key are hexadecimal, so "0A" and "0F" match while "0G" does not. A missing number, one
// trailing character or a different capital is enough to drop a key to the upload rule, which is
// the fallback for names no pattern takes.
TEST(ScopeMergeRule, KeysAreReadByTheirNames) {
  const struct {
    const char* key;
    key_rule rule;
  } cases[] = {
      {"pck_00_robotmap", key_rule::bit_set},
      {"pck_02_solvedrobotmap", key_rule::bit_set},
      {"pck_01_rbt_0A_levelmap", key_rule::bit_set},
      {"pck_01_percentage", key_rule::percentage},
      {"pck_01_rbt_0B_percentage", key_rule::percentage},
      {"pck_00_rbt_03_lvl_0F_perc", key_rule::larger},
      {"pck_00_rbt_03_lvl_0F_high", key_rule::larger},
      {"Last_opened_pack", key_rule::larger},
      {"achievement_10", key_rule::larger},
      {"version", key_rule::larger},
      {"stats_games", key_rule::larger},
      {"stats_lastlevel", key_rule::larger},
      // Near misses take the upload's value.
      {"pck__robotmap", key_rule::upload},
      {"pck_00_robotmap_", key_rule::upload},
      {"pck_0G_percentage", key_rule::upload},
      {"pck_00_rbt_03_lvl_0F_score", key_rule::upload},
      {"achievement_", key_rule::upload},
      {"achievement_1x", key_rule::upload},
      {"Version", key_rule::upload},
      {"nickname", key_rule::upload},
  };
  // The key is printed with a failure because the rows share one assertion.
  for (const auto& c : cases) {
    EXPECT_EQ(vm::scope_merge::rule_of(c.key), c.rule) << c.key;
  }
}

// Each row puts one key at most into each copy, so the result shows that key's rule and nothing
// else. Bit sets are ORed, not added or compared: 5 and 10 give 15, and 9 and 2 give 11. The large
// level map is 2 to the power 52; with bit 0 added it is still a whole number that a double holds
// exactly.
TEST(ScopeMerge, EachKeyFollowsItsRule) {
  const struct {
    const char* key;
    const char* stored;  // JSON value, or nullptr for a key the copy lacks
    const char* upload;
    const char* merged;
  } cases[] = {
      {"pck_00_robotmap", "5", "10", "15"},
      {"pck_00_robotmap", "5", nullptr, "5"},
      {"pck_00_robotmap", nullptr, "6", "6"},
      {"pck_01_solvedrobotmap", "9", "2", "11"},  // not clamped: the server knows no robot counts
      {"pck_01_rbt_02_levelmap", "4503599627370496", "1", "4503599627370497"},
      {"pck_01_rbt_02_levelmap", "3.0", "4", "7"},
      {"pck_00_rbt_00_percentage", "40", "120", "100"},
      {"pck_00_rbt_00_percentage", "120", "40", "100"},
      {"pck_00_rbt_00_percentage", nullptr, "150", "100"},
      {"pck_00_rbt_00_percentage", "70", "60", "70"},
      {"pck_02_percentage", "33", "101", "100"},
      {"pck_02_percentage", "33", "66.5", "66.5"},
      {"pck_00_rbt_01_lvl_02_perc", "50", "75", "75"},
      {"pck_00_rbt_01_lvl_02_high", "900", "500", "900"},
      {"pck_00_rbt_01_lvl_02_high", "900", "1500", "1500"},  // level values are not clamped
      {"pck_00_rbt_01_lvl_02_perc", "250", "10", "250"},
      {"Last_opened_pack", "2", "1", "2"},
      {"achievement_08", "1", "3", "3"},
      {"version", "8", "7", "8"},
      {"version", "8", "9", "9"},
      {"stats_games", "40", "12", "40"},
      {"stats_lastlevel", "-1", "-5", "-1"},
      {"stats_wastes", nullptr, "3", "3"},
      {"nickname", "\"old\"", "\"new\"", "\"new\""},
      {"nickname", "\"old\"", nullptr, "\"old\""},
      {"coins_seen", "50", "10", "10"},
  };
  // A nullptr leaves the key out, so that side becomes "{}", a valid store without the key. This
  // is a different case from an empty text, which as a stored copy means that nothing is stored
  // yet.
  for (const auto& c : cases) {
    json stored = json::object();
    json upload = json::object();
    if (c.stored) stored[c.key] = json::parse(c.stored);
    if (c.upload) upload[c.key] = json::parse(c.upload);
    const std::optional<std::string> out = merge(stored.dump(), upload.dump());
    // The next line dereferences the result, so a refusal has to end the test here.
    ASSERT_TRUE(out) << c.key;
    // Values are compared as parsed JSON, where 100 and 100.0 are equal, so the test fixes the
    // number and not the way it is written.
    EXPECT_EQ(json::parse(*out).at(c.key), json::parse(c.merged))
        << c.key << " stored " << (c.stored ? c.stored : "-") << " upload "
        << (c.upload ? c.upload : "-");
  }
}

// A store is one flat JSON object whose values are numbers or texts. Keys with a numeric rule take
// no text, even one that looks like a number, and bit sets must also be whole and not negative.
// 9007199254740992 is 2 to the power 53, where doubles stop holding each whole number and single
// bits could be lost, so it is refused. 1e400 does not fit a double at all.
TEST(ScopeMerge, RefusesWhatIsNotAStore) {
  const char* const cases[] = {
      "",
      "not json",
      "[1,2]",
      "7",
      "{\"a\":{\"b\":1}}",
      "{\"a\":[1]}",
      "{\"a\":null}",
      "{\"a\":true}",
      "{\"a\":1e400}",
      "{\"pck_00_robotmap\":-1}",
      "{\"pck_00_robotmap\":1.5}",
      "{\"pck_00_rbt_01_levelmap\":9007199254740992}",
      "{\"pck_00_robotmap\":\"7\"}",
      "{\"version\":\"8\"}",
      "{\"pck_00_rbt_01_lvl_02_high\":\"lots\"}",
      "{\"version\":8",
  };
  const std::string good = R"({"version":8,"pck_00_robotmap":1})";
  for (const char* c : cases) {
    // The check on its own and the merge must agree, or a copy that passed the check could still
    // fail to merge.
    EXPECT_FALSE(vm::scope_merge::is_store(c)) << c;
    EXPECT_FALSE(merge(good, c)) << c;
    // A damaged stored copy is refused too rather than silently replaced.
    if (*c) {
      // The empty text is left out on this side because an empty stored copy is legal and stands
      // for a player without one.
      EXPECT_FALSE(merge(c, good)) << c;
    }
  }
  // The lower edge of what is accepted: an object without keys, a bit set with no bits, and free
  // text holding characters that have a meaning in form bodies.
  EXPECT_TRUE(vm::scope_merge::is_store("{}"));
  EXPECT_TRUE(vm::scope_merge::is_store(R"({"note":"a&b+c%d","pck_00_robotmap":0})"));
}

// Keys of the stored copy stay in their places and get their merged values there; keys that only
// the upload has follow in the upload's order. Here the bit set becomes 1 | 2 = 3 in third place,
// and "beta" and "gamma" go to the end.
TEST(ScopeMerge, KeepsEveryKeyInOrderAndTextsUnchanged) {
  const std::string stored = R"({"version":8,"zeta":"z","pck_00_robotmap":1,"alpha":2})";
  const std::string upload = R"({"beta":"&+%=é","pck_00_robotmap":2,"version":8,"gamma":3})";
  const std::optional<std::string> out = merge(stored, upload);
  ASSERT_TRUE(out);
  // This compares raw text, since a parsed comparison would not show a changed escape or spacing.
  EXPECT_EQ(*out,
            R"({"version":8,"zeta":"z","pck_00_robotmap":3,"alpha":2,"beta":"&+%=é","gamma":3})");
  // With nothing stored the upload is kept as it is, clamps aside.
  EXPECT_EQ(merge("", upload), std::optional<std::string>(upload));
  // A first upload passes through the rules too: 130 is stored as 100, so a percentage above the
  // limit never gets in by arriving first.
  EXPECT_EQ(merge("", R"({"pck_01_percentage":130,"x":1})"),
            std::optional<std::string>(R"({"pck_01_percentage":100,"x":1})"));
}

// Many copies merged in any order end with the same merged keys, and merging a copy again
// changes nothing: an old copy uploaded late can only raise values.
TEST(ScopeMerge, OrderDoesNotMatterAndNothingIsLowered) {
  // The keys here use the bit set, percentage and larger rules, which give the same result in any
  // order. A key under the upload rule would not fit, because its value depends on which copy came
  // last.
  const std::vector<std::string> uploads = {
      R"({"version":8,"pck_00_robotmap":1,"pck_00_rbt_00_percentage":40,"stats_games":3})",
      R"({"version":9,"pck_00_robotmap":4,"pck_00_rbt_00_lvl_00_high":700,"achievement_02":1})",
      R"({"version":8,"pck_00_rbt_00_percentage":140,"pck_00_rbt_00_lvl_00_high":300})",
      R"({"version":8,"pck_00_robotmap":2,"stats_games":9,"achievement_02":3})",
  };
  // The indexes must start in ascending order: next_permutation returns false once it wraps round
  // to that order, so this start visits all 24 permutations.
  std::vector<std::size_t> order = {0, 1, 2, 3};
  std::optional<json> first;
  do {
    // Each permutation starts as a player with no stored copy.
    std::string stored;
    for (const std::size_t i : order) {
      const std::optional<std::string> out = merge(stored, uploads[i]);
      ASSERT_TRUE(out);
      stored = *out;
    }
    json merged = json::parse(stored);
    EXPECT_EQ(merged["version"], 9);
    // 1 | 4 | 2 = 7, with one bit coming from each of three uploads. The percentage below is the
    // larger of 40 and 140, cut to 100.
    EXPECT_EQ(merged["pck_00_robotmap"], 7);
    EXPECT_EQ(merged["pck_00_rbt_00_percentage"], 100);
    EXPECT_EQ(merged["pck_00_rbt_00_lvl_00_high"], 700);
    EXPECT_EQ(merged["stats_games"], 9);
    EXPECT_EQ(merged["achievement_02"], 3);
    // Sorted by key, the copy is the same whatever the order of uploads.
    json sorted = nlohmann::json(merged);
    // The first permutation supplies the reference that the other 23 are held against.
    if (!first) first = sorted;
    EXPECT_EQ(sorted, *first);
    // By now the stored copy covers what each upload holds, so merging one again must give back
    // the same object.
    for (const std::string& again : uploads) {
      EXPECT_EQ(json::parse(*merge(stored, again)), merged);
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
