// Shared operations: the two-digits-a-byte hex codec, bit maps, padding, wrapping, angles.
#include "content/helpers.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/numbers.h"
#include "platform/world.h"

namespace vm::game {
namespace {

// Whole-number value of a real for bit work; out-of-range values saturate rather than
// wrap into nonsense. The least one stays negatable.
std::int64_t whole(double n) { return clamp_whole<std::int64_t>(n, INT64_MIN + 1, INT64_MAX); }

}  // namespace

std::string dec_to_hex(double n) {
  if (!truthy(n)) return "00";
  static constexpr char digits[] = "0123456789ABCDEF";
  std::uint64_t v = std::uint64_t(whole(n));
  std::string out;
  while (v > 0) {
    const unsigned byte = unsigned(v & 0xFF);
    out.insert(out.begin(), {digits[byte >> 4], digits[byte & 0xF]});
    v >>= 8;
  }
  // 0.5 < n < 1 keeps no whole bits, yet counts as true: it is still one byte.
  return out.empty() ? "00" : out;
}

double hex_to_dec(const std::string& s) {
  double value = 0;
  double place = 1;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    char ch = *it;
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    int digit = -1;
    if (ch >= '0' && ch <= '9')
      digit = ch - '0';
    else if (ch >= 'A' && ch <= 'F')
      digit = ch - 'A' + 10;
    if (digit < 0) return -1;
    value += digit * place;
    place *= 16;
  }
  return value;
}

double bit_get(double n, double p) {
  const std::int64_t bit = whole(p);
  if (bit < 0 || bit > 62) return n < 0 ? 1 : 0;
  const std::int64_t v = whole(n);
  if (v < 0) return 1 - double(((-v) >> bit) & 1);
  return double((v >> bit) & 1);
}

double bit_set(double n, double p, double on) {
  const std::int64_t bit = whole(p);
  if (bit < 0 || bit > 62) return n;
  const std::int64_t mask = std::int64_t(1) << bit;
  const std::int64_t v = whole(n);
  return double(truthy(on) ? (v | mask) : (v & ~mask));
}

double bit_toggle(double n, double p) {
  const std::int64_t bit = whole(p);
  if (bit < 0 || bit > 62) return n;
  return double(whole(n) ^ (std::int64_t(1) << bit));
}

double active_bit_counter(double n) {
  const std::int64_t v = whole(n);
  if (v <= 0) return 0;
  int count = 0;
  for (std::uint64_t u = std::uint64_t(v); u; u &= u - 1) ++count;
  return count;
}

std::string string_lpad(const std::string& s, int len, const std::string& pad) {
  if (len <= 0) return {};
  std::string out = s;
  if (!pad.empty() && int(out.size()) < len) {
    std::string fill;
    const std::size_t need = std::size_t(len) - out.size();
    while (fill.size() < need) fill += pad;
    fill.resize(need);
    out = fill + out;
  }
  if (int(out.size()) > len) out.resize(std::size_t(len));
  return out;
}

double map_inc_value(kv_map& map, const std::string& key) {
  const double v = map.number(key, 0) + 1;
  map.set(key, v);
  return v;
}

std::string string_width_wrap(const gfx& g, const std::string& text, double width, char c) {
  auto widest = [&](const std::string& t) {
    double best = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = t.find(c, start);
      const std::string_view line(t.data() + start,
                                  (at == std::string::npos ? t.size() : at) - start);
      // Measure each line on its own: the font's own line break is "#", which c may not be.
      best = std::max(best, g.text_width(std::string(line)));
      if (at == std::string::npos) return best;
      start = at + 1;
    }
  };
  if (widest(text) <= width) return text;

  std::string out = text;
  std::size_t line_start = 0;
  std::size_t i = 0;
  while (i < out.size()) {
    if (out[i] == c) {
      line_start = i + 1;
      ++i;
      continue;
    }
    if (out[i] != ' ') {
      ++i;
      continue;
    }
    // out[i] is a space: does the word after it still fit on this line?
    std::size_t word_end = i + 1;
    while (word_end < out.size() && out[word_end] != ' ' && out[word_end] != c) ++word_end;
    const std::string candidate = out.substr(line_start, word_end - line_start);
    if (g.text_width(candidate) > width && i > line_start) {
      out[i] = c;
      line_start = i + 1;
      if (widest(out) <= width) return out;
    }
    i = word_end;
  }
  return out;
}

double angle_diff(double a, double b) {
  return std::fmod(std::fmod(a - b, 360.0) + 540.0, 360.0) - 180.0;
}

void destroy_if_exists(world& w, entity_id id) {
  if (id < 0) return;
  if (w.find(id)) w.remove(id);
}

}  // namespace vm::game
