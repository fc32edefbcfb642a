// A number written whole and nothing else: no sign where the type has none, no spaces, no
// trailing letters ("80x", "5s"), not empty. Header-only, for the tools' command lines as well.
#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace vm {

template <class T>
bool parse_number(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  const auto [at, error] = std::from_chars(s.data(), end, out);
  return error == std::errc() && at == end;
}

}  // namespace vm
