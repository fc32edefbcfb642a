// A short record is read the way a short text reads through the hex codec: missing pairs are 0.
#include "content/level_codec.h"

#include <cstdio>

#include "content/helpers.h"

namespace vm::game {

// Turns a level string into element records and back. Reading cuts the string into slices, decodes
// seven bytes from each and files the slice as either a record or a problem, so a faulty one
// doesn't stop the rest. Writing mirrors this, adding back the 1 that reading takes off the type.
parsed_level read_level(const std::string& level) {
  parsed_level out;
  int record = 0;
  for (std::size_t at = 0; at < level.size(); at += 14) {
    ++record;
    const std::string text = level.substr(at, 14);
    if (text.size() < 14) out.short_tail = text.size();
    int v[7];
    bool hex_ok = true;
    for (std::size_t i = 0; i < 7; ++i) {
      // A slice of 5 characters gives pairs at 0 and 2 and a single digit at 4; from i = 3 on, the
      // empty text reads as 0.
      const double d = hex_to_dec(2 * i < text.size() ? text.substr(2 * i, 2) : std::string());
      if (d < 0) hex_ok = false;
      v[i] = int(d);
    }
    record_fault fault = record_fault::not_hex;
    if (!hex_ok) {
      fault = record_fault::not_hex;
    } else if (v[0] > 14 || v[1] > 8) {
      fault = record_fault::outside_board;
    } else if (v[2] < 1 || v[2] > element_type_count) {
      fault = record_fault::no_type;
    } else {
      out.records.push_back({v[0], v[1], v[2] - 1, {v[3], v[4], v[5], v[6]}});
      continue;
    }
    out.problems.push_back({record, text, fault});
  }
  return out;
}

std::string write_record(const element_record& r) {
  char buf[16];
  // The masks hold each field to two digits, so the text is 14 characters and its terminator fits
  // in buf.
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X%02X%02X%02X", r.column & 0xFF, r.row & 0xFF,
                (r.code + 1) & 0xFF, r.bytes[0] & 0xFF, r.bytes[1] & 0xFF, r.bytes[2] & 0xFF,
                r.bytes[3] & 0xFF);
  return buf;
}

std::string write_level(const std::vector<element_record>& records) {
  std::string out;
  out.reserve(records.size() * 14);
  for (const element_record& r : records) out += write_record(r);
  return out;
}

}  // namespace vm::game
