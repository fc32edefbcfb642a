// Settings are read once and kept; each change, or each batch of them, is one atomic rewrite.
#include "content/settings.h"

#include <optional>

#include "content/globals.h"
#include "content/save_warning.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"

namespace vm::game {
namespace {

constexpr double number_marker = -99;
const char* const text_marker = "INV";

// The run's settings, read from "voltmender.dat" at their first use and kept: every later read
// is from memory and every change rewrites the file once, atomically, from memory. A file that
// was there, unreadable and impossible to move aside is never saved over this run. Settings are
// read through a const world, and a read may write a default back, hence mutable.
struct settings_in_memory {
  mutable std::optional<ini_file> file;
  mutable bool unsaved = false;
  mutable int batches = 0;       // open settings_batch scopes: writes wait for the last to close
  mutable bool pending = false;  // a change not yet written
};

void write_out(const world& w, const settings_in_memory& memory) {
  memory.pending = false;
  if (memory.unsaved || !memory.file) return;
  ini_file& file = *memory.file;
  std::string why;
  if (atomic_write(settings_path(w), file.text(), why)) {
    file.mark_saved();
    return;
  }
  // Kept as changed, so that the next change writes it all again. The const world is the
  // settings' readers' own; the warning belongs to the world itself.
  memory.pending = true;
  save_failed(const_cast<world&>(w), settings_path(w), why);
}

// Reads or changes the settings with `use`. A file that is there but cannot be read is kept as a
// damaged one would be: moved aside so that the defaults begin in a fresh file, or, when it
// cannot be moved, left alone with the settings kept in memory only.
template <class F>
auto with_settings(const world& w, F use) {
  const settings_in_memory& memory = w.part<settings_in_memory>();
  if (!memory.file) {
    const std::string path = settings_path(w);
    if (file_unreadable(path, save_file_cap)) {
      if (move_aside(path)) {
        log_line("The settings file " + path + " cannot be read; it is kept as " + path +
                 ".damaged and the defaults begin");
      } else {
        log_line("The settings file " + path +
                 " cannot be read or moved aside; the defaults begin and are not saved this run");
        memory.unsaved = true;
      }
    }
    memory.file = ini_file::from_text(read_file(path, save_file_cap).value_or(std::string()));
  }
  auto result = use(*memory.file);
  if (memory.file->changed()) {
    memory.pending = true;
    if (memory.batches == 0) write_out(w, memory);
  }
  return result;
}

}  // namespace

std::string settings_path(const world& w) { return join_path(w.places.save_dir, "voltmender.dat"); }

double load_setting(const world& w, const std::string& section, const std::string& key,
                    double def) {
  return with_settings(w, [&](ini_file& f) {
    const double v = f.read_real(section, key, number_marker);
    if (v != number_marker) return v;
    f.write_real(section, key, def);
    return def;
  });
}

std::string load_setting(const world& w, const std::string& section, const std::string& key,
                         const std::string& def) {
  return with_settings(w, [&](ini_file& f) {
    std::string v = f.read_string(section, key, text_marker);
    if (v != text_marker) return v;
    f.write_string(section, key, def);
    return def;
  });
}

std::string peek_setting(const world& w, const std::string& section, const std::string& key,
                         const std::string& def) {
  return with_settings(w, [&](ini_file& f) { return f.read_string(section, key, def); });
}

std::string load_setting(const world& w, const std::string& section, const std::string& key,
                         const char* def) {
  return load_setting(w, section, key, std::string(def));
}

void save_setting(const world& w, const std::string& section, const std::string& key,
                  double value) {
  with_settings(w, [&](ini_file& f) {
    f.write_real(section, key, value);
    return true;
  });
}

void save_setting(const world& w, const std::string& section, const std::string& key,
                  const std::string& value) {
  with_settings(w, [&](ini_file& f) {
    f.write_string(section, key, value);
    return true;
  });
}

void save_setting(const world& w, const std::string& section, const std::string& key,
                  const char* value) {
  save_setting(w, section, key, std::string(value));
}

settings_batch::settings_batch(const world& w) : w_(w) { ++w.part<settings_in_memory>().batches; }

settings_batch::~settings_batch() {
  const settings_in_memory& memory = w_.part<settings_in_memory>();
  if (--memory.batches == 0 && memory.pending && memory.file) write_out(w_, memory);
}

}  // namespace vm::game
