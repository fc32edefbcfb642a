// INI files read and written line by line, so that a write-back changes only the lines it must.
#include "platform/ini.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/files.h"
#include "platform/log.h"

namespace vm {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && is_space(s[b])) ++b;
  while (e > b && is_space(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

bool quoted(const std::string& v) { return v.size() >= 2 && v.front() == '"' && v.back() == '"'; }

std::string unquote(std::string v) { return quoted(v) ? v.substr(1, v.size() - 2) : v; }

// Quotes only what a plain value would lose: surrounding spaces, a leading comment
// mark, or quotes of its own that reading would strip.
std::string encode_text(const std::string& v) {
  const bool needs = !v.empty() && (is_space(v.front()) || is_space(v.back()) || v.front() == ';' ||
                                    v.front() == '#' || quoted(v));
  return needs ? "\"" + v + "\"" : v;
}

std::optional<double> parse_real(const std::string& value) {
  std::string t = trim(value);
  // from_chars takes no plus sign, but people write one.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') t.erase(0, 1);
  if (t.empty()) return std::nullopt;
  double v = 0;
  const char* end = t.data() + t.size();
#ifdef __EMSCRIPTEN__
  // The web build's standard library has no from_chars for reals; strtod in the C locale (the
  // browser's only one) reads the same numbers once hexadecimal ones are refused as it does.
  if (t.find_first_of("xX") != std::string::npos) return std::nullopt;
  char* stop = nullptr;
  v = std::strtod(t.c_str(), &stop);
  if (stop != end || !std::isfinite(v)) return std::nullopt;
#else
  const auto [ptr, ec] = std::from_chars(t.data(), end, v, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
#endif
  return v;
}

// Keys and sections that could not be read back as written are refused, so a bad
// name can never break the lines around it.
bool valid_key(const std::string& k) {
  if (k.empty() || is_space(k.front()) || is_space(k.back())) return false;
  if (k.front() == '[' || k.front() == ';' || k.front() == '#') return false;
  return k.find_first_of("=\r\n") == std::string::npos;
}

bool valid_section(const std::string& s) {
  if (!s.empty() && (is_space(s.front()) || is_space(s.back()))) return false;
  return s.find_first_of("]\r\n") == std::string::npos;
}

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

}  // namespace

ini_file::ini_file(std::string path, std::size_t cap) : path_(std::move(path)) {
  parse(read_file(path_, cap).value_or(std::string()));
}

ini_file ini_file::from_text(const std::string& text) {
  ini_file f;
  f.parse(text);
  return f;
}

void ini_file::parse(const std::string& text) {
  lines_.clear();
  final_newline_ = true;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines_.push_back({text.substr(start), {}, {}, {}, false});
      final_newline_ = false;
      break;
    }
    lines_.push_back({text.substr(start, nl - start), {}, {}, {}, false});
    start = nl + 1;
  }
  // Lines we add follow the file's own line ends, judged by its first one.
  const bool crlf = text.find('\n') != std::string::npos && !lines_.front().raw.empty() &&
                    lines_.front().raw.back() == '\r';
  eol_tail_.clear();
  if (crlf) eol_tail_.push_back('\r');

  std::string section;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    line& l = lines_[i];
    std::string_view view = l.raw;
    if (i == 0 && view.substr(0, utf8_bom.size()) == utf8_bom) view.remove_prefix(utf8_bom.size());
    const std::string t = trim(view);
    l.section = section;
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (t.front() == '[') {
      const std::size_t close = t.find(']');
      if (close == std::string::npos) continue;  // kept as it is, read as nothing
      section = trim(std::string_view(t).substr(1, close - 1));
      l.section = section;
      l.header = true;
      continue;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim(std::string_view(t).substr(0, eq));
    if (key.empty()) continue;
    l.key = std::move(key);
    l.value = unquote(trim(std::string_view(t).substr(eq + 1)));
  }
}

const ini_file::line* ini_file::find(const std::string& section, const std::string& key) const {
  for (const line& l : lines_) {
    if (!l.key.empty() && l.section == section && l.key == key) return &l;
  }
  return nullptr;
}

double ini_file::read_real(const std::string& section, const std::string& key, double def) const {
  const line* l = find(section, key);
  if (!l) return def;
  return parse_real(l->value).value_or(def);
}

std::string ini_file::read_string(const std::string& section, const std::string& key,
                                  const std::string& def) const {
  const line* l = find(section, key);
  return l ? l->value : def;
}

bool ini_file::key_exists(const std::string& section, const std::string& key) const {
  return find(section, key) != nullptr;
}

void ini_file::write_real(const std::string& section, const std::string& key, double value) {
  write_raw(section, key, format_real(value));
}

void ini_file::write_string(const std::string& section, const std::string& key,
                            const std::string& value) {
  // A line break inside a value would start a line of its own.
  std::string v = value;
  std::replace(v.begin(), v.end(), '\n', ' ');
  std::replace(v.begin(), v.end(), '\r', ' ');
  write_raw(section, key, v);
}

std::size_t ini_file::insert_position(const std::string& section) const {
  std::size_t after_header = std::string::npos;
  std::size_t after_key = std::string::npos;
  std::size_t first_header = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const line& l = lines_[i];
    if (l.header && first_header == lines_.size()) first_header = i;
    if (l.section != section) continue;
    if (l.header && after_header == std::string::npos) after_header = i + 1;
    if (!l.key.empty()) after_key = i + 1;
  }
  if (after_key != std::string::npos) return after_key;
  if (after_header != std::string::npos) return after_header;
  // Keys before the first header need no header of their own.
  return section.empty() ? first_header : std::string::npos;
}

void ini_file::write_raw(const std::string& section, const std::string& key,
                         const std::string& value) {
  if (!valid_key(key) || !valid_section(section)) {
    log_line("INI: refused to write key \"" + key + "\" in section \"" + section + "\"");
    return;
  }
  const std::string encoded = encode_text(value);
  for (line& l : lines_) {
    if (l.key.empty() || l.section != section || l.key != key) continue;
    // Keep everything up to the value as it was: indentation, spacing, the line end.
    std::size_t pos = l.raw.find('=') + 1;
    while (pos < l.raw.size() && (l.raw[pos] == ' ' || l.raw[pos] == '\t')) ++pos;
    const bool cr = !l.raw.empty() && l.raw.back() == '\r';
    std::string raw = l.raw.substr(0, pos) + encoded + (cr ? "\r" : "");
    if (raw != l.raw) {
      l.raw = std::move(raw);
      l.value = value;
      changed_ = true;
    }
    return;
  }
  line added{key + "=" + encoded + eol_tail_, section, key, value, false};
  std::size_t pos = insert_position(section);
  if (pos == std::string::npos) {
    lines_.push_back({"[" + section + "]" + eol_tail_, section, {}, {}, true});
    pos = lines_.size();
  }
  if (pos == lines_.size()) final_newline_ = true;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(added));
  changed_ = true;
}

void ini_file::erase_key(const std::string& section, const std::string& key) {
  const auto gone = std::remove_if(lines_.begin(), lines_.end(), [&](const line& l) {
    return !l.key.empty() && l.section == section && l.key == key;
  });
  if (gone == lines_.end()) return;
  lines_.erase(gone, lines_.end());
  changed_ = true;
}

bool ini_file::close() {
  if (path_.empty() || !changed_) return true;
  if (!atomic_write(path_, text())) return false;
  changed_ = false;
  return true;
}

std::string ini_file::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i].raw;
    if (i + 1 < lines_.size() || final_newline_) out += '\n';
  }
  return out;
}

std::string ini_file::format_real(double v) {
  if (!std::isfinite(v) || v == 0) return "0";
  char buf[400];  // the widest whole double has 309 digits
  if (v == std::trunc(v)) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

}  // namespace vm
