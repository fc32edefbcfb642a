// INI text: parsing never fails, writing it back is byte for byte, and written keys read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vm::ini_file f = vm::ini_file::from_text(text);
  // Nothing changed, so the text comes back as it was read.
  if (f.text() != text) std::abort();
  // Section and key names taken from the text itself reach its odd corners.
  const std::size_t cut = size / 3;
  const std::string section = text.substr(0, std::min<std::size_t>(cut, 12));
  const std::string key = text.substr(cut, std::min<std::size_t>(size - cut, 12));
  (void)f.read_real(section, key, 0);
  (void)f.read_string(section, key, "");
  f.write_string("SAVED", "line", text.substr(0, 64));
  f.write_real("SAVED", "number", double(size) / 7);
  f.write_string(section, "k", "v");
  const vm::ini_file again = vm::ini_file::from_text(f.text());
  if (again.text() != f.text()) std::abort();
  if (again.read_real("SAVED", "number", -1) != f.read_real("SAVED", "number", -2)) std::abort();
  if (again.read_string("SAVED", "line", "-") != f.read_string("SAVED", "line", "+")) std::abort();
  return 0;
}
