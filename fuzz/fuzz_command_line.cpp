// The command line: arguments split at NUL bytes; parsing accepts or explains, never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += char(data[i]);
  }
  std::string error;
  const auto opts = vm::parse_command_line(args, error);
  if (!opts && error.empty()) std::abort();
  if (opts && (opts->frames < -1 || opts->level < -1)) std::abort();
  return 0;
}
