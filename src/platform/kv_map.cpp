// Key-value maps as one line of JSON, and the checksummed save file built on it.
#include "platform/kv_map.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"

namespace vm {
namespace {

using json = nlohmann::json;

// Reads the object straight from the parser's events and stops at the first value
// that is not a number or a text, so nested or hostile input is never built up.
class flat_object_reader final : public nlohmann::json_sax<json> {
 public:
  kv_map result;

  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  // Integers become doubles, so beyond 2^53 neighbours merge: 9007199254740993 is kept as
  // 9007199254740992.
  bool number_integer(number_integer_t v) override { return put(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override {
    // A bare text outside an object arrives at depth 0, where there is no key to store it under.
    if (depth_ != 1) return false;
    result.set(key_, v);
    return true;
  }
  bool binary(binary_t&) override { return false; }
  // The outer brace finds depth 0 and is accepted, leaving 1; a nested one finds 1 and returns
  // false, which ends the parse.
  bool start_object(std::size_t) override { return depth_++ == 0; }
  bool key(string_t& k) override {
    // The key arrives as its own event and is held here until its value follows.
    key_ = k;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return false; }
  bool end_array() override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool put(double v) {
    if (depth_ != 1 || !std::isfinite(v)) return false;
    result.set(key_, v);
    return true;
  }
  int depth_ = 0;
  std::string key_;
};

constexpr std::string_view secure_magic = "VMSAVE1";

std::string checksum(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;  // 64-bit FNV-1a
  for (const char c : text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
    // checksum would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the terminating zero; padding keeps small hashes at the same width.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

}  // namespace

void kv_map::put(const std::string& key, kv_value v) {
  if (const auto it = index_.find(key); it != index_.end()) {
    values_[it->second].second = std::move(v);
    return;
  }
  // The size before the append is the new entry's position. index_ and values_ must change
  // together, as every lookup goes through the stored position.
  index_.emplace(key, values_.size());
  values_.emplace_back(key, std::move(v));
}

// The pointer leads into values_, so it must not be kept across a put, erase or clear.
const kv_value* kv_map::find(const std::string& key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &values_[it->second].second;
}

void kv_map::erase(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return;
  values_.erase(values_.begin() + std::ptrdiff_t(it->second));
  // Entries behind the erased one have moved down by one, so the old positions are wrong: erasing
  // a from a, b, c leaves b at 0 and c at 1. Rebuilding makes an erase cost time in proportion to
  // the whole map.
  index_.clear();
  for (std::size_t i = 0; i < values_.size(); ++i) index_.emplace(values_[i].first, i);
}

bool kv_map::operator==(const kv_map& o) const {
  // Keys are unique within a map, so with equal sizes it is enough to look up one side's keys in
  // the other. A NaN value makes the maps unequal, even a map and itself.
  if (values_.size() != o.values_.size()) return false;
  for (const auto& [key, value] : values_) {
    const kv_value* other = o.find(key);
    if (!other || *other != value) return false;
  }
  return true;
}

double kv_map::number(const std::string& key, double fallback) const {
  const kv_value* found = find(key);
  if (!found) return fallback;
  const double* v = std::get_if<double>(found);
  // Texts are not parsed: a stored "7" gives the fallback, not 7.
  return v ? *v : fallback;
}

std::string kv_map::text(const std::string& key, const std::string& fallback) const {
  const kv_value* found = find(key);
  if (!found) return fallback;
  if (const double* v = std::get_if<double>(found)) return ini_file::format_real(*v);
  return std::get<std::string>(*found);
}

std::optional<kv_value> kv_map::get(const std::string& key) const {
  const kv_value* found = find(key);
  if (!found) return std::nullopt;
  return *found;
}

std::string kv_map::write() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    if (const double* d = std::get_if<double>(&value)) {
      // JSON has no NaN or infinity; such a value would make the whole line unreadable.
      const double v = std::isfinite(*d) ? *d : 0.0;
      // Whole values are written as integers ("7", not "7.0"), as other readers expect.
      if (v == std::trunc(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0) {
        // The range test keeps this cast defined: -2^63 fits the integer type, but 2^63 does not
        // and takes the other branch.
        out[key] = static_cast<std::int64_t>(v);
      } else {
        out[key] = v;
      }
    } else {
      out[key] = std::get<std::string>(value);
    }
  }
  // Texts that are not valid UTF-8 get replacement characters rather than an exception.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<kv_map> kv_map::read(const std::string& line) {
  flat_object_reader reader;
  try {
    // The last argument makes the parse strict, so anything but whitespace after the closing brace
    // is refused too.
    if (!json::sax_parse(line, &reader, json::input_format_t::json, true)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return std::move(reader.result);
}

kv_map kv_map::read_salvaged(const std::string& line, int& dropped) {
  kv_map out;
  dropped = 0;
  const std::size_t open = line.find('{');
  const std::size_t close = line.rfind('}');
  const std::size_t from = open == std::string::npos ? 0 : open + 1;
  // A closing brace that is missing or stands before the opening one is ignored and the range runs
  // to the end of the line, so it never runs backwards.
  const std::size_t to = close == std::string::npos || close < from ? line.size() : close;
  // Entries end at commas outside texts.
  std::vector<std::string> entries(1);
  bool in_text = false, escaped = false;
  for (std::size_t i = from; i < to; ++i) {
    const char c = line[i];
    if (in_text) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == ',') {
      entries.emplace_back();
      continue;
    }
    // Quotes and backslashes are kept, as each piece is parsed again as JSON below.
    entries.back() += c;
  }
  for (const std::string& e : entries) {
    // Blank pieces, from an empty object or a stray comma, are not counted as dropped.
    if (e.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    // Each piece is wrapped as an object of its own, so damage stays local: {"a":1,"b":tru,"c":3}
    // keeps a and c and sets dropped to 1.
    const auto one = read("{" + e + "}");
    if (!one || one->size() != 1) {
      ++dropped;
      continue;
    }
    const auto& [key, value] = one->values().front();
    // The first of duplicate keys wins here, whereas in read() a later one replaces the value. The
    // ignored duplicate is not counted in dropped.
    if (!out.has(key)) out.put(key, value);
  }
  return out;
}

bool secure_save(const kv_map& m, const std::string& path) {
  std::string why;
  return secure_save(m, path, why);
}

bool secure_save(const kv_map& m, const std::string& path, std::string& why) {
  // The body holds no raw line break, since JSON escapes those inside texts; secure_load relies on
  // this to find where the body ends.
  const std::string body = m.write();
  return atomic_write(path, std::string(secure_magic) + "\n" + body + "\n" + checksum(body) + "\n",
                      why);
}

std::optional<kv_map> secure_load(const std::string& path) {
  const std::optional<std::string> text = read_file(path, save_file_cap);
  if (!text) {
    // An empty refusal means there is nothing to report, and the load fails without a log line.
    const std::string refusal = read_refusal(path, save_file_cap);
    if (!refusal.empty()) log_line("Secure file " + path + " " + refusal);
    return std::nullopt;
  }
  const auto refuse = [&](const char* why) -> std::optional<kv_map> {
    log_line("Secure file " + path + " " + why);
    return std::nullopt;
  };
  // The exact layout: magic, JSON, checksum, each ending in a line break.
  const std::size_t first = text->find('\n');
  if (first == std::string::npos || std::string_view(*text).substr(0, first) != secure_magic) {
    return refuse("is not a save file");
  }
  const std::size_t second = text->find('\n', first + 1);
  if (second == std::string::npos) return refuse("is damaged");
  const std::string body = text->substr(first + 1, second - first - 1);
  // Comparing everything up to the end of the file also refuses extra bytes after the checksum or
  // a missing last line break.
  if (text->substr(second + 1) != checksum(body) + "\n") return refuse("is damaged");
  std::optional<kv_map> m = kv_map::read(body);
  // A matching checksum only shows that the body is unchanged; it must still parse as a flat map.
  if (!m) return refuse("is damaged");
  return m;
}

}  // namespace vm
