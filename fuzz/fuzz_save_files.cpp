// The save folder's three files, of any bytes, through the whole start-up into the title screen
// and a short walk of its buttons.
#include <cstddef>
#include <cstdint>
#include <string>

#include "art/catalogue.h"
#include "fuzz_world.h"
#include "game/setup.h"
#include "platform/app.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes are the settings, the store and the inventory, split at the first two NUL bytes.
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t a = all.find('\0');
  const std::size_t b = a == std::string::npos ? a : all.find('\0', a + 1);
  const std::string settings = all.substr(0, a);
  const std::string scope = a == std::string::npos ? "" : all.substr(a + 1, b - a - 1);
  const std::string inventory = b == std::string::npos ? "" : all.substr(b + 1);

  vm::fuzz::fuzz_world fw;
  vm::world& w = fw.w();
  w.places.data_dir = VM_FUZZ_DATA_DIR;
  vm::fuzz::write_plain(fw.save().file("voltmender.dat"), settings);
  if (a != std::string::npos) vm::fuzz::write_plain(fw.save().file("scope.ini"), scope);
  if (b != std::string::npos) vm::fuzz::write_plain(fw.save().file("inventory.json"), inventory);
  vm::game::setup_game(w, vm::app_options{});
  fw.run(190);  // boot, the splash's three seconds, the title screen
  // The title's buttons in turn, each followed by the back key.
  const double buttons[][2] = {{683, 420}, {210, 698}, {1156, 698}, {683, 560}};
  for (const auto& p : buttons) {
    fw.tap(p[0], p[1]);
    fw.run(40);
    fw.key(vm::key_back);
    fw.run(40);
  }
  return 0;
}
