// The level string read and written: what the loader makes of each record, and records written
// back.
#include "content/level_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vm::game {
namespace {

// The record number counts from 1 and includes good records, so a fault in third place is 3 even
// when the first record was read well.
struct problem_seen {
  int record;
  std::string text;
  record_fault fault;
};

// A record is seven pairs: column, row, type plus one, then four bytes. "0a0302ff10Ab0C" is
// therefore column 10, row 3, type 1 and the bytes 255, 16, 171, 12. Columns run from 0 to 14,
// rows from 0 to 8 and types from 0 to 24. short_tail is the number of characters in an incomplete
// last record, and stays 0 when the text ends on a full one.
TEST(level_codec, reads_records_as_the_loader_does) {
  const struct {
    const char* name;
    std::string level;
    std::vector<element_record> records;
    std::vector<problem_seen> problems;
    std::size_t short_tail;
  } cases[] = {
      {"nothing", "", {}, {}, 0},
      {"either case", "0a0302ff10Ab0C", {{10, 3, 1, {255, 16, 171, 12}}}, {}, 0},
      {"the last cell and the last type", "0E081900000000", {{14, 8, 24, {0, 0, 0, 0}}}, {}, 0},
      {"a short last record reads its missing pairs as 0",
       "0000010000FF000703020",
       {{0, 0, 0, {0, 0, 255, 0}}, {7, 3, 1, {0, 0, 0, 0}}},
       {},
       7},
      // A lone digit is the whole pair's value, not its upper half.
      {"a half pair is one digit", "070302A", {{7, 3, 1, {10, 0, 0, 0}}}, {}, 7},
      {"not hexadecimal", "0G0102000000FF", {}, {{1, "0G0102000000FF", record_fault::not_hex}}, 0},
      {"not hexadecimal in a short last record",
       "07030 ",
       {},
       {{1, "07030 ", record_fault::not_hex}},
       6},
      {"outside the board",
       "0F020204000000"
       "02090204000000",
       {},
       {{1, "0F020204000000", record_fault::outside_board},
        {2, "02090204000000", record_fault::outside_board}},
       0},
      // Outside the board is named even when the record has no type.
      {"outside the board before no type",
       "0F020000000000",
       {},
       {{1, "0F020000000000", record_fault::outside_board}},
       0},
      {"stored types 0 and 26 are no type",
       "03030000000000"
       "05011A0000FF00",
       {},
       {{1, "03030000000000", record_fault::no_type}, {2, "05011A0000FF00", record_fault::no_type}},
       0},
      {"faults keep their place among the elements",
       "01040100000000"
       "05011A0000FF00"
       "0G0102000000FF"
       "0E000300000000",
       {{1, 4, 0, {0, 0, 0, 0}}, {14, 0, 2, {0, 0, 0, 0}}},
       {{2, "05011A0000FF00", record_fault::no_type}, {3, "0G0102000000FF", record_fault::not_hex}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const parsed_level p = read_level(c.level);
    EXPECT_EQ(p.records, c.records);
    EXPECT_EQ(p.short_tail, c.short_tail);
    // This has to stop the test on a mismatch, since the loop below indexes both lists by the
    // expected count.
    ASSERT_EQ(p.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(p.problems[i].record, c.problems[i].record);
      EXPECT_EQ(p.problems[i].text, c.problems[i].text);
      EXPECT_EQ(p.problems[i].fault, c.problems[i].fault);
    }
  }
}

// The writer gives upper-case digits and adds the one to the type, so 24 is written as "19". A tie
// holds the row in the upper digit and the column in the lower: tie_of(3, 2) is 2 * 16 + 3 = 35,
// written "23". no_tie is written "FF".
TEST(level_codec, writes_records_the_reader_reads_back) {
  const struct {
    element_record record;
    const char* text;
  } cases[] = {
      {{0, 0, 0, {0, 0, no_tie, 0}}, "0000010000FF00"},
      {{14, 8, 24, {255, 16, tie_of(3, 2), 7}}, "0E0819FF102307"},
      {{7, 3, 1, {31, 1, no_tie, 0}}, "0703021F01FF00"},
  };
  std::vector<element_record> level;
  std::string text;
  for (const auto& c : cases) {
    EXPECT_EQ(write_record(c.record), c.text);
    level.push_back(c.record);
    text += c.text;
  }
  // Records follow each other with no separator, which works because each is exactly 14 characters
  // long.
  EXPECT_EQ(write_level(level), text);
  // Reading the joined text shows that the type's offset and the ties survive the round trip, and
  // that no characters are left over.
  const parsed_level back = read_level(text);
  EXPECT_EQ(back.records, level);
  EXPECT_TRUE(back.problems.empty());
  EXPECT_EQ(back.short_tail, 0u);
}

}  // namespace
}  // namespace vm::game
