// The key-by-key merge of two progress copies in their one-line JSON form, shared by the maker's
// server and the game's tests; it needs no SDL and no game library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vm::scope_merge {

// How the merge treats a key, by its name alone (indexes are hexadecimal, as the game writes them).
enum class key_rule {
  bit_set,     // pck_XX_robotmap, pck_XX_solvedrobotmap, pck_XX_rbt_YY_levelmap: OR
  percentage,  // pck_XX_percentage, pck_XX_rbt_YY_percentage: clamped to 100, then the larger
  larger,      // level perc and high, Last_opened_pack, achievements, version, stats_: the larger
  upload,      // any other key: the upload's value
};
key_rule rule_of(std::string_view key);

// True when the text is a progress copy: one JSON object of finite numbers and texts, whose
// bit-set keys hold whole numbers from 0 to 2^53 - 1 and whose other merged keys hold numbers.
bool is_store(std::string_view text);

// The upload merged into the stored copy (empty for none), in one line of JSON: every key of
// both, the stored copy's keys in their order, then the upload's new ones in theirs. The result
// never lowers a merged value, and merging many uploads gives the same copy in any order.
// nullopt when either text is not a store.
std::optional<std::string> merge(std::string_view stored, std::string_view upload);

// A copy read and checked once, so that an upload is parsed before a lock is taken.
class parsed_copy final {
 public:
  struct entries;
  // nullopt when the text is not a store, as is_store says.
  static std::optional<parsed_copy> read(std::string_view text);
  // The copy with no keys, for a player who has none stored.
  static parsed_copy empty();

 private:
  explicit parsed_copy(std::shared_ptr<const entries> e);
  std::shared_ptr<const entries> entries_;
  friend std::string merge(const parsed_copy& stored, const parsed_copy& upload);
};

// The same merge on copies already read.
std::string merge(const parsed_copy& stored, const parsed_copy& upload);

}  // namespace vm::scope_merge
