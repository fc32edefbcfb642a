// The input script: any text parses into events whose frames and coordinates are usable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (vm::log_to_stderr(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const vm::script_event& e : vm::parse_script(text)) {
    if (e.frame < 1) std::abort();
    if (!std::isfinite(e.ev.x) || !std::isfinite(e.ev.y) || !std::isfinite(e.ev.wheel_dy))
      std::abort();
  }
  return 0;
}
