// INI files: sections in brackets, key = value lines; every other line is kept as it was.
#pragma once

// Reading: whitespace around keys and values is dropped and one pair of double
// quotes around a value is stripped. Keys and sections are case-sensitive; of
// duplicate keys the first one counts. Comments (";", "#"), blanks and lines that
// make no sense (binary junk, a "[" without "]") are ignored but written back
// byte for byte, as are "\r\n" line ends.
//
// Writing: an existing key gets its value replaced in place; a new key goes after
// the last key line of its section, a new section at the end of the file. Texts
// are quoted only when a plain value would not read back the same.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files.h"

namespace vm {

class ini_file {
 public:
  // Opens a file; a missing or unreadable one, or one over `cap` bytes, opens empty (and is
  // created by close()).
  explicit ini_file(std::string path, std::size_t cap = content_file_cap);
  // Parses INI text directly (no file behind it; close() does nothing).
  static ini_file from_text(const std::string& text);

  // A missing key, or a value that is not a number in any decimal form, reads
  // as the default.
  double read_real(const std::string& section, const std::string& key, double def) const;
  std::string read_string(const std::string& section, const std::string& key,
                          const std::string& def) const;
  bool key_exists(const std::string& section, const std::string& key) const;
  void write_real(const std::string& section, const std::string& key, double value);
  void write_string(const std::string& section, const std::string& key, const std::string& value);
  // Removes every line of that key, duplicates included.
  void erase_key(const std::string& section, const std::string& key);

  // Writes the file back atomically when it changed. False on a failed write.
  bool close();
  std::string text() const;
  bool changed() const { return changed_; }
  // The text has been saved elsewhere (a file kept in memory and written by its owner).
  void mark_saved() { changed_ = false; }

  // The textual form of reals: whole numbers bare ("3", "-1"), others with up to
  // six decimals and no trailing zeros ("0.7"). NaN and infinities write as "0".
  static std::string format_real(double v);

 private:
  struct line {
    std::string raw;      // the line as read, without its '\n' (kept for comments and blanks)
    std::string section;  // section it belongs to ("" before the first header)
    std::string key;      // empty when it is not a key line
    std::string value;    // trimmed and unquoted
    bool header = false;  // a [section] line
  };
  ini_file() = default;
  void parse(const std::string& text);
  const line* find(const std::string& section, const std::string& key) const;
  void write_raw(const std::string& section, const std::string& key, const std::string& value);
  std::size_t insert_position(const std::string& section) const;

  std::string path_;
  std::vector<line> lines_;
  bool final_newline_ = true;  // whether the last line ended with '\n'
  std::string eol_tail_;       // "\r" when the file uses "\r\n", for lines we add
  bool changed_ = false;
};

}  // namespace vm
