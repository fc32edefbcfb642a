// Tests for key-value maps: the one-line JSON form, its strict reader, and the checksummed save.
#include "platform/kv_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Checks the key-value map at three levels: its one-line JSON text, its typed lookups, and the
// checksummed file on disk. The map built here feeds the JSON round trip and the save tests; it
// mixes zero, negative, fractional, very large and very small numbers with texts holding quotes,
// control characters and non-Latin letters. The file tests share a fixture that gives each a
// temporary folder and path, and those on damage save a good file first, then alter its bytes and
// expect the load to return nothing.
kv_map sample_map() {
  kv_map m;
  m.set("vm_coins", 250);
  m.set("vm_pu_0", 0);
  m.set("neg", -12);
  m.set("frac", 0.1);
  m.set("tiny", -1.25e-9);
  m.set("big", 1099511627776.0);  // 2^40
  m.set("huge", 1e300);
  m.set("name", "say \"hi\"\\ now");
  m.set("unicode", "neón ✓ 日本");
  m.set("hash", "line#break");
  m.set("empty", "");
  m.set("newline", "a\nb\tc");
  m.set("ключ", "value");
  return m;
}

TEST(kv_map_json, round_trips_numbers_and_texts_exactly) {
  const kv_map cases[] = {kv_map(), sample_map()};
  for (const kv_map& m : cases) {
    const std::string line = m.write();
    // The sample holds a text with a real newline in it, so this passes only if the writer escapes
    // it.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::optional<kv_map> back = kv_map::read(line);
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(*back, m) << line;
  }
}

TEST(kv_map_json, whole_numbers_are_written_as_integers_in_the_order_keys_were_set) {
  kv_map m;
  m.set("pck_00_robotmap", 7);
  m.set("a", -3);
  m.set("b", 0.5);
  m.set("c", "7");
  m.set("d", 1099511627776.0);
  m.set("a", -4);  // a replaced value keeps its place
  // The number 7 is written bare while the text "7" keeps its quotes, so reading back can tell the
  // two types apart.
  EXPECT_EQ(m.write(), R"({"pck_00_robotmap":7,"a":-4,"b":0.5,"c":"7","d":1099511627776})");
  EXPECT_EQ(kv_map().write(), "{}");
  // Reading keeps the order too, and erasing closes the gap.
  kv_map back = *kv_map::read(m.write());
  back.erase("b");
  EXPECT_EQ(back.write(), R"({"pck_00_robotmap":7,"a":-4,"c":"7","d":1099511627776})");
  EXPECT_DOUBLE_EQ(back.number("d"), 1099511627776.0);
}

TEST(kv_map_json, values_json_cannot_hold_still_give_a_readable_line) {
  kv_map m;
  m.set("nan", std::nan(""));
  m.set("inf", HUGE_VAL);
  m.set("bad_utf8", std::string("\xff\xfe"));
  const std::optional<kv_map> back = kv_map::read(m.write());
  ASSERT_TRUE(back.has_value()) << m.write();
  // The fallback of -1 separates the outcomes: a missing key or a text would give -1, so 0 shows
  // that the key is there and holds a number.
  EXPECT_EQ(back->number("nan", -1), 0);
  EXPECT_EQ(back->number("inf", -1), 0);
  EXPECT_TRUE(back->has("bad_utf8"));
}

TEST(kv_map_json, read_accepts_other_spellings_of_a_flat_object) {
  // The last number is 2^64 - 1, which a double cannot hold; it rounds to 2^64, and the literal it
  // is compared with rounds the same way.
  const std::optional<kv_map> m =
      kv_map::read(" { \"a\" : 1e3 , \"b\":-0.5,\"c\":\"x\", \"d\": 18446744073709551615 } ");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->number("a"), 1000);
  EXPECT_EQ(m->number("b"), -0.5);
  EXPECT_EQ(m->text("c"), "x");
  EXPECT_EQ(m->number("d"), 18446744073709551615.0);
}

TEST(kv_map_json, read_refuses_anything_but_a_flat_object_of_numbers_and_texts) {
  // Beyond wrong types and broken syntax, 1e999 is valid JSON but exceeds a double's range, and
  // the raw \xff is not UTF-8. The two inputs with 100000 brackets would exhaust the stack of a
  // reader that recursed once per bracket.
  const std::string bad[] = {
      "",
      "   ",
      "[]",
      "[1,2]",
      "7",
      "\"text\"",
      "null",
      "true",
      R"({"a":[1]})",
      R"({"a":{"b":1}})",
      R"({"a":{}})",
      R"({"a":true})",
      R"({"a":null})",
      R"({"a":1} junk)",
      R"({"a":1}{"b":2})",
      R"({"a":1,})",
      R"({"a":1)",
      R"({"a":01})",
      R"({"a":NaN})",
      R"({"a":1e999})",
      R"({a:1})",
      R"({'a':1})",
      "{\"a\":\"\xff\"}",
      std::string(100000, '[') + std::string(100000, ']'),
      "{\"a\":" + std::string(100000, '{'),
  };
  for (const std::string& line : bad) {
    EXPECT_EQ(kv_map::read(line), std::nullopt) << line.substr(0, 40);
  }
}

TEST(kv_map_values, numbers_texts_and_fallbacks) {
  kv_map m;
  m.set("n", 7);
  m.set("f", 0.7);
  m.set("t", "hello");
  EXPECT_EQ(m.number("n"), 7);
  EXPECT_EQ(m.number("t", -1), -1);  // a text is no number
  EXPECT_EQ(m.number("missing", -2), -2);
  EXPECT_EQ(m.text("n"), "7");
  // The text is the short form, not the digits of the nearest double, 0.69999999999999996.
  EXPECT_EQ(m.text("f"), "0.7");
  EXPECT_EQ(m.text("t"), "hello");
  EXPECT_EQ(m.text("missing", "none"), "none");
  EXPECT_EQ(m.get("n"), kv_value(7.0));
  EXPECT_EQ(m.get("missing"), std::nullopt);
}

class secure_file_test : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = (dir_ / "inventory.json").string();
    log_to_stderr(false);
  }
  void TearDown() override { log_to_stderr(true); }
  // Must stay declared before dir_, whose initialiser calls folder_.path(): members are
  // initialised in declaration order.
  temp_folder folder_{"vm-kv"};
  fs::path dir_{folder_.path()};
  std::string file_;
};

TEST_F(secure_file_test, saves_and_loads_back_and_overwrites) {
  ASSERT_TRUE(secure_save(sample_map(), file_));
  EXPECT_EQ(secure_load(file_), sample_map());
  // Each save is shorter than the one before, so bytes left over from the older file would make
  // the load fail.
  kv_map small;
  small.set("vm_coins", 3);
  ASSERT_TRUE(secure_save(small, file_));
  EXPECT_EQ(secure_load(file_), small);
  ASSERT_TRUE(secure_save(kv_map(), file_));
  EXPECT_EQ(secure_load(file_), kv_map());
}

TEST_F(secure_file_test, refuses_every_single_damaged_byte) {
  ASSERT_TRUE(secure_save(sample_map(), file_));
  const std::string good = *read_file(file_);
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // Flipping the lowest bit always changes the byte but often leaves it plausible: '0' becomes
    // '1', so a damaged number can still parse and syntax alone would not reveal it.
    bad[i] = static_cast<char>(bad[i] ^ 0x01);
    ASSERT_TRUE(atomic_write(file_, bad));
    EXPECT_EQ(secure_load(file_), std::nullopt) << "byte " << i;
  }
}

TEST_F(secure_file_test, refuses_every_truncation) {
  ASSERT_TRUE(secure_save(sample_map(), file_));
  const std::string good = *read_file(file_);
  // Runs from an empty file up to one that lacks only its last byte.
  for (std::size_t n = 0; n < good.size(); ++n) {
    ASSERT_TRUE(atomic_write(file_, good.substr(0, n)));
    EXPECT_EQ(secure_load(file_), std::nullopt) << "cut at " << n;
  }
}

TEST_F(secure_file_test, refuses_missing_foreign_and_padded_files) {
  kv_map m;
  m.set("vm_coins", 5);
  ASSERT_TRUE(secure_save(m, file_));
  const std::string good = *read_file(file_);
  const std::string foreign[] = {
      m.write(),  // the bare JSON line
      m.write() + "\n",
      "[SETTINGS]\nvol_sfx=1\n",
      "VMSAVE2" + good.substr(7),  // a later format we do not know
      good + "extra\n",            // something after the checksum
      "\n" + good,
  };
  for (const std::string& text : foreign) {
    ASSERT_TRUE(atomic_write(file_, text));
    EXPECT_EQ(secure_load(file_), std::nullopt) << text;
  }
  EXPECT_EQ(secure_load((dir_ / "nothing.json").string()), std::nullopt);
  // A folder's path in place of a file's is refused in the same way.
  EXPECT_EQ(secure_load(dir_.string()), std::nullopt);
}

TEST_F(secure_file_test, saving_into_a_missing_folder_fails_without_leaving_files) {
  EXPECT_FALSE(secure_save(sample_map(), (dir_ / "missing" / "inventory.json").string()));
  // An empty folder shows both that no partial file stayed behind and that the save did not create
  // the missing folder.
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace vm
