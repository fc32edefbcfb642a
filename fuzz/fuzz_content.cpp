// The content files: a pack file, levels.dat or english.ini of any bytes, read by every reader
// the game has, and the start-up's check of the folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/content_files.h"
#include "fuzz_world.h"
#include "platform/files.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (vm::log_to_stderr(false), true);
  static vm::temp_folder folder("vm-fuzz-content");
  (void)quiet;
  if (size == 0) return 0;
  vm::file_places places;
  places.data_dir = folder.path();
  // The first byte says which file the rest is; the other files are absent.
  const char* const names[] = {"pack_00.dat", "pack_01.dat", "levels.dat", "english.ini"};
  const std::string name = names[data[0] % 4];
  for (const char* n : names) std::remove(folder.file(n).c_str());
  if (!vm::fuzz::write_plain(folder.file(name),
                             std::string(reinterpret_cast<const char*>(data) + 1, size - 1)))
    std::abort();
  if (!vm::game::content_folder_problem(places).empty()) std::abort();
  for (int p = 0; p < 2; ++p) {
    const int robots = vm::game::pack_robot_count(places, p);
    if (robots < -1 || robots > 99) std::abort();
    for (int r = 0; r < robots; ++r) {
      const int levels = vm::game::robot_level_count(places, p, r);
      if (levels < -1 || levels > 99) std::abort();
      (void)vm::game::robot_draw(places, p, r);
      for (int k = 1; k <= levels; ++k) (void)vm::game::robot_level(places, p, r, k);
    }
  }
  const int highest = vm::game::levels_highest(places);
  (void)vm::game::levels_bytes(places);
  for (int l = 0; l <= highest && l < 64; ++l) (void)vm::game::level_string(places, l);
  (void)vm::game::load_messages(places);
  return 0;
}
