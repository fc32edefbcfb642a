// The level string: one record of 14 hexadecimal digits an element, read and written in one place.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vm::game {

// Type codes run from 0 to 24; a level string stores code + 1.
inline constexpr int element_type_count = 25;
// A tie byte naming no cell (column 15, row 15).
inline constexpr int no_tie = 255;

// One element of a level: its cell, its type code and its four bytes.
struct element_record {
  int column = 0;
  int row = 0;
  int code = 0;
  std::array<int, 4> bytes{0, 0, no_tie, 0};
  bool operator==(const element_record&) const = default;

  // The tied cell's column and row (15, 15 for none).
  int tie_column() const { return bytes[2] & 15; }
  int tie_row() const { return (bytes[2] >> 4) & 15; }
};

// The tie byte of a cell.
constexpr int tie_of(int column, int row) { return (column & 15) | ((row & 15) << 4); }

// Why a record of a level string makes no element.
enum class record_fault {
  not_hex,        // a character is not a hexadecimal digit
  outside_board,  // its column is above 14 or its row above 8
  no_type,        // its stored type is outside 1 to 25
};

struct record_problem {
  int record = 0;    // counted from 1
  std::string text;  // the record's characters (up to 14)
  record_fault fault = record_fault::not_hex;
};

struct parsed_level {
  // The elements the level makes, in the order of their records.
  std::vector<element_record> records;
  std::vector<record_problem> problems;
  // Characters of a last record shorter than 14; its missing digits read as 0 and it still
  // makes its element when the rest of it is sound.
  std::size_t short_tail = 0;
};

// Reads a level string as the loader does: either case, records in order, a short last record
// padded with zeros, faulty records left out and named.
parsed_level read_level(const std::string& level);
// The record of one element: upper-case digits, the stored type being code + 1.
std::string write_record(const element_record& r);
// The records in the order given.
std::string write_level(const std::vector<element_record>& records);

}  // namespace vm::game
