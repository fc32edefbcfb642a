// Settings are written key by key as they change, each through an atomic rewrite.
#include "content/settings.h"

#include <optional>

#include "content/globals.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"

namespace vm::game {
namespace {

constexpr double number_marker = -99;
const char* const text_marker = "INV";

// The run's settings once "voltmender.dat" turned out to be there, unreadable and impossible
// to move aside: the file is left as it is and never saved over this run. Settings are read
// through a const world, and a read may write a default back, hence mutable.
struct settings_in_memory {
  mutable std::optional<ini_file> kept;
};

// Opens the settings, reads or changes them with `use`, and closes them again. A file that
// is there but cannot be read is kept as a damaged one would be: moved aside so that the
// defaults begin in a fresh file, or, when it cannot be moved, left alone with the settings
// kept in memory.
template <class F>
auto with_settings(const world& w, F use) {
  const settings_in_memory& memory = w.part<settings_in_memory>();
  const std::string path = settings_path(w);
  if (!memory.kept && file_unreadable(path)) {
    if (move_aside(path)) {
      log_line("The settings file " + path + " cannot be read; it is kept as " + path +
               ".damaged and the defaults begin");
    } else {
      log_line("The settings file " + path +
               " cannot be read or moved aside; the defaults begin and are not saved this run");
      memory.kept = ini_file::from_text("");
    }
  }
  if (memory.kept) return use(*memory.kept);
  ini_file f(path);
  auto result = use(f);
  if (!f.close()) log_line("Cannot write the settings file " + path);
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

}  // namespace vm::game
