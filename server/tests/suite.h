// The server's tests that every storage back-end passes, run once per back-end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vm::server::testing {

struct backend {
  std::string name;
  // A --db address of a new, empty database; the folder is the test's own temporary one.
  std::function<std::string(const std::string& folder)> fresh;
  // Empty when the back-end cannot run here, else why it cannot.
  std::function<std::string()> unavailable;
};

inline void PrintTo(const backend& b, std::ostream* out) { *out << b.name; }

class StorageSuite : public ::testing::TestWithParam<backend> {};

}  // namespace vm::server::testing
