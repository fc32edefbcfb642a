// Merges progress copies key by key: OR for bit sets, the larger for scores and counters.
#include "merge/scope_merge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace vm::scope_merge {
namespace {

using json = nlohmann::ordered_json;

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

std::optional<json> parse(std::string_view text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  for (const auto& [key, value] : j.items()) {
    const key_rule rule = rule_of(key);
    if (value.is_string()) {
      if (rule != key_rule::upload) return std::nullopt;
      continue;
    }
    if (!value.is_number() || !std::isfinite(value.get<double>())) return std::nullopt;
    if (rule == key_rule::bit_set) {
      const double v = value.get<double>();
      if (v < 0 || v > max_bits || v != std::trunc(v)) return std::nullopt;
    }
  }
  return j;
}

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

std::optional<std::string> merge(std::string_view stored, std::string_view upload) {
  const std::optional<json> theirs = parse(upload);
  if (!theirs) return std::nullopt;
  std::optional<json> ours = stored.empty() ? json::object() : parse(stored);
  if (!ours) return std::nullopt;
  // The solved-robot map is not clamped to the pack's robot count here: the server knows no
  // pack files, and the game's own merge of the downloaded copy applies that clamp.
  json out = json::object();
  for (const auto& [key, value] : ours->items()) {
    const auto it = theirs->find(key);
    out[key] = it == theirs->end() ? alone(key, value) : both(key, value, *it);
  }
  for (const auto& [key, value] : theirs->items()) {
    if (!out.contains(key)) out[key] = alone(key, value);
  }
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vm::scope_merge
