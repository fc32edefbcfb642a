// Key-value maps of texts to numbers or texts, their one-line JSON form, and the secure save.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vm {

using kv_value = std::variant<double, std::string>;

class kv_map {
 public:
  bool has(const std::string& key) const { return index_.count(key) != 0; }
  // A missing key or a text value reads as the fallback.
  double number(const std::string& key, double fallback = 0) const;
  // A missing key reads as the fallback; a number reads in its shortest form.
  std::string text(const std::string& key, const std::string& fallback = "") const;
  std::optional<kv_value> get(const std::string& key) const;
  // A new key goes after the others; an existing one keeps its place.
  void set(const std::string& key, double v) { put(key, v); }
  // Whole numbers of any type: without this, set(key, 0) would be ambiguous with
  // the text overload (0 is also a null pointer).
  template <typename T>
  requires std::is_arithmetic_v<T>
  void set(const std::string& key, T v) { put(key, static_cast<double>(v)); }
  void set(const std::string& key, const std::string& v) { put(key, v); }
  void set(const std::string& key, const char* v) { put(key, std::string(v)); }
  void erase(const std::string& key);
  void clear() {
    values_.clear();
    index_.clear();
  }
  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  // Every entry in the order the keys were first set.
  const std::vector<std::pair<std::string, kv_value>>& values() const { return values_; }
  // The same keys with the same values, in any order.
  bool operator==(const kv_map& o) const;

  // One line of JSON: an object of numbers and texts, keys in their order.
  std::string write() const;
  // Parses write()'s form; nullopt for anything else (nested values, bad JSON).
  static std::optional<kv_map> read(const std::string& line);
  // For a line that read() refuses: every entry of the object that reads on its own, the
  // others counted in `dropped` (a damaged byte costs its entry, not the whole map).
  static kv_map read_salvaged(const std::string& line, int& dropped);

 private:
  void put(const std::string& key, kv_value v);
  const kv_value* find(const std::string& key) const;

  std::vector<std::pair<std::string, kv_value>> values_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Saves a map with a checksum, atomically. False when the file could not be written.
bool secure_save(const kv_map& m, const std::string& path);
// The same, saying in `why` what went wrong when it returns false.
bool secure_save(const kv_map& m, const std::string& path, std::string& why);
// Loads a secure file; nullopt when it is missing, damaged or not ours.
std::optional<kv_map> secure_load(const std::string& path);

}  // namespace vm
