// Key-value map text and the secure save file: a map read is written and read back the same, and
// a secure file of any bytes loads or is refused without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_world.h"
#include "platform/files.h"
#include "platform/headless/headless_kit.h"
#include "platform/kv_map.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (vm::log_to_stderr(false), true);
  static vm::temp_folder folder("vm-fuzz-kv");
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto m = vm::kv_map::read(text)) {
    const std::string line = m->write();
    const auto back = vm::kv_map::read(line);
    if (!back || back->write() != line) std::abort();
  }
  const std::string path = folder.file("inventory.json");
  if (!vm::fuzz::write_plain(path, text)) std::abort();
  if (const auto loaded = vm::secure_load(path)) {
    // What loads saves and loads again the same.
    if (!vm::secure_save(*loaded, path)) std::abort();
    const auto again = vm::secure_load(path);
    if (!again || !(*again == *loaded)) std::abort();
  }
  return 0;
}
