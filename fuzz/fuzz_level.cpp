// A level string of any bytes, loaded as the game loads it and played for a few dozen frames,
// with taps, drags and keys drawn from the bytes after the level.
#include <cstddef>
#include <cstdint>
#include <string>

#include "art/catalogue.h"
#include "board/controller.h"
#include "board/levelparser.h"
#include "content/globals.h"
#include "content/upcalls.h"
#include "fuzz_world.h"
#include "platform/files.h"
#include "play/game_gui.h"
#include "startup/scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (vm::art::register_all(), true);
  (void)registered;
  // The level ends at the first line break; what follows is the player's input.
  std::size_t end = 0;
  while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
  const std::string level(reinterpret_cast<const char*>(data), end);
  vm::fuzz::byte_reader input(data + end, size - end);

  vm::fuzz::fuzz_world fw;
  vm::temp_folder content("vm-fuzz-level");
  vm::world& w = fw.w();
  vm::game::reset_globals(w);
  vm::game::glob(w).directional = 1;
  for (int i = 0; i < 200; ++i) vm::game::glob(w).mess.push_back("message");
  vm::game::register_scenes(w);
  w.find_scene("playground")->start = [](vm::world& wd) { wd.create<vm::game::levelparser>(0, 0); };
  vm::game::upcalls_of(w).create_controller = [](vm::world& wd) {
    wd.create<vm::game::game_gui>(0, 0);
  };
  w.places.data_dir = content.path();
  vm::fuzz::write_plain(content.file("levels.dat"),
                        "[HEADER]\nbytes=4\nlevels=0\n[DATA]\n0=" + level + "\n");
  vm::game::glob(w).level_selected = 0;
  w.start_scene("playground");
  fw.run(1);
  if (vm::game::board_controller* c = vm::game::controller(w)) c->go_live();
  for (int frame = 0; frame < 40; ++frame) {
    const std::uint8_t what = input.byte();
    const double x = 234 + 64 * (input.byte() % 15) + 32;
    const double y = 128 + 64 * (input.byte() % 9) + 32;
    switch (what % 6) {
      case 0:
        fw.tap(x, y);
        break;
      case 1:
        fw.pointer(vm::input_kind::press, x, y);
        fw.run(1);
        fw.pointer(vm::input_kind::move, x + 40, y);
        fw.run(1);
        fw.pointer(vm::input_kind::release, x + 40, y);
        break;
      case 2:
        fw.key(what & 0x40 ? vm::key_space : vm::key_left);
        break;
      default:
        break;
    }
    fw.run(1);
  }
  return 0;
}
