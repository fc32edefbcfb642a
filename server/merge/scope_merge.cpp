// Merges progress copies key by key: OR for bit sets, the larger for scores and counters.
#include "merge/scope_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vm::scope_merge {

using json = nlohmann::json;

// A copy as its entries in order, each key once, with an index by key. nlohmann's ordered
// object finds keys by walking them, which makes a copy of a thousand keys slow to merge.
struct parsed_copy::entries {
  std::vector<std::pair<std::string, json>> items;
  std::unordered_map<std::string, std::size_t> index;

  const json* find(const std::string& key) const {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &items[it->second].second;
  }
  void put(const std::string& key, json v) {
    const auto [it, fresh] = index.emplace(key, items.size());
    if (fresh) {
      items.emplace_back(key, std::move(v));
    } else {
      items[it->second].second = std::move(v);  // a repeated key: the last one counts
    }
  }
};

namespace {

using flat_copy = parsed_copy::entries;

// The largest whole number a double holds exactly; bit sets stay inside it so that the game,
// which keeps every value as a real, reads back exactly what was merged.
constexpr double max_bits = 9007199254740991.0;

// Consumes "pck_" + hex, "_rbt_" + hex and the like from the front of a key.
bool take(std::string_view& key, std::string_view word) {
  if (!key.starts_with(word)) return false;
  key.remove_prefix(word.size());
  return true;
}

bool take_hex(std::string_view& key) {
  std::size_t n = 0;
  while (n < key.size() && std::isxdigit(static_cast<unsigned char>(key[n]))) ++n;
  if (n == 0) return false;
  key.remove_prefix(n);
  return true;
}

// Reads one flat object from the parser's events, refusing anything nested as it comes.
class flat_reader final : public nlohmann::json_sax<json> {
 public:
  flat_copy copy;

  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t v) override { return put(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(json(v)); }
  bool string(string_t& v) override { return put(json(v)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return depth_++ == 0; }
  bool key(string_t& k) override {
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
  bool put(json v) {
    if (depth_ != 1) return false;
    copy.put(key_, std::move(v));
    return true;
  }
  int depth_ = 0;
  std::string key_;
};

bool valid_value(const std::string& key, const json& value) {
  const key_rule rule = rule_of(key);
  if (value.is_string()) return rule == key_rule::upload;
  if (!std::isfinite(value.get<double>())) return false;
  if (rule != key_rule::bit_set) return true;
  const double v = value.get<double>();
  return v >= 0 && v <= max_bits && v == std::trunc(v);
}

std::optional<flat_copy> parse(std::string_view text) {
  flat_reader reader;
  try {
    if (!json::sax_parse(text, &reader, json::input_format_t::json, true)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  for (const auto& [key, value] : reader.copy.items) {
    if (!valid_value(key, value)) return std::nullopt;
  }
  return std::move(reader.copy);
}

std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

std::uint64_t bits(const json& v) { return static_cast<std::uint64_t>(v.get<double>()); }

json clamped(const json& v) { return v.get<double>() > 100 ? json(100) : v; }

// The value a key ends with when only one copy has it.
json alone(const std::string& key, const json& v) {
  switch (rule_of(key)) {
    case key_rule::bit_set:
      return json(bits(v));
    case key_rule::percentage:
      return clamped(v);
    default:
      return v;
  }
}

json both(const std::string& key, const json& stored, const json& upload) {
  switch (rule_of(key)) {
    case key_rule::bit_set:
      return json(bits(stored) | bits(upload));
    case key_rule::percentage: {
      const json a = clamped(stored);
      const json b = clamped(upload);
      return b.get<double>() > a.get<double>() ? b : a;
    }
    case key_rule::larger:
      return upload.get<double>() > stored.get<double>() ? upload : stored;
    case key_rule::upload:
      break;
  }
  return upload;
}

}  // namespace

key_rule rule_of(std::string_view key) {
  if (key == "version" || key == "Last_opened_pack" || key.starts_with("stats_")) {
    return key_rule::larger;
  }
  if (take(key, "achievement_"))
    return take_hex(key) && key.empty() ? key_rule::larger : key_rule::upload;
  if (!take(key, "pck_") || !take_hex(key)) return key_rule::upload;
  if (key == "_robotmap" || key == "_solvedrobotmap") return key_rule::bit_set;
  if (key == "_percentage") return key_rule::percentage;
  if (!take(key, "_rbt_") || !take_hex(key)) return key_rule::upload;
  if (key == "_levelmap") return key_rule::bit_set;
  if (key == "_percentage") return key_rule::percentage;
  if (!take(key, "_lvl_") || !take_hex(key)) return key_rule::upload;
  if (key == "_perc" || key == "_high") return key_rule::larger;
  return key_rule::upload;
}

bool is_store(std::string_view text) { return parse(text).has_value(); }

parsed_copy::parsed_copy(std::shared_ptr<const entries> e) : entries_(std::move(e)) {}

parsed_copy parsed_copy::empty() { return parsed_copy(std::make_shared<const entries>()); }

std::optional<parsed_copy> parsed_copy::read(std::string_view text) {
  std::optional<flat_copy> c = parse(text);
  if (!c) return std::nullopt;
  return parsed_copy(std::make_shared<const entries>(std::move(*c)));
}

std::string merge(const parsed_copy& stored, const parsed_copy& upload) {
  const flat_copy& ours = *stored.entries_;
  const flat_copy& theirs = *upload.entries_;
  // The solved-robot map is not clamped to the pack's robot count here: the server knows no
  // pack files, and the game's own merge of the downloaded copy applies that clamp.
  std::string out = "{";
  const auto write = [&](const std::string& key, const json& value) {
    if (out.size() > 1) out += ',';
    out += dump(json(key));
    out += ':';
    out += dump(value);
  };
  for (const auto& [key, value] : ours.items) {
    const json* other = theirs.find(key);
    write(key, other ? both(key, value, *other) : alone(key, value));
  }
  for (const auto& [key, value] : theirs.items) {
    if (!ours.find(key)) write(key, alone(key, value));
  }
  return out + "}";
}

std::optional<std::string> merge(std::string_view stored, std::string_view upload) {
  const std::optional<parsed_copy> theirs = parsed_copy::read(upload);
  if (!theirs) return std::nullopt;
  const std::optional<parsed_copy> ours =
      stored.empty() ? parsed_copy::empty() : parsed_copy::read(stored);
  if (!ours) return std::nullopt;
  return merge(*ours, *theirs);
}

}  // namespace vm::scope_merge
