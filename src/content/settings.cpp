// Settings are written key by key as they change, each through an atomic rewrite.
#include "content/settings.h"

#include "content/globals.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"

namespace vm::game {
namespace {

constexpr double number_marker = -99;
const char* const text_marker = "INV";

void close_or_log(const world& w, ini_file& f) {
  if (!f.close()) log_line("Cannot write the settings file " + settings_path(w));
}

}  // namespace

std::string settings_path(const world& w) { return join_path(w.places.save_dir, "voltmender.dat"); }

double load_setting(const world& w, const std::string& section, const std::string& key,
                    double def) {
  ini_file f(settings_path(w));
  const double v = f.read_real(section, key, number_marker);
  if (v != number_marker) return v;
  f.write_real(section, key, def);
  close_or_log(w, f);
  return def;
}

std::string load_setting(const world& w, const std::string& section, const std::string& key,
                         const std::string& def) {
  ini_file f(settings_path(w));
  std::string v = f.read_string(section, key, text_marker);
  if (v != text_marker) return v;
  f.write_string(section, key, def);
  close_or_log(w, f);
  return def;
}

std::string load_setting(const world& w, const std::string& section, const std::string& key,
                         const char* def) {
  return load_setting(w, section, key, std::string(def));
}

void save_setting(const world& w, const std::string& section, const std::string& key,
                  double value) {
  ini_file f(settings_path(w));
  f.write_real(section, key, value);
  close_or_log(w, f);
}

void save_setting(const world& w, const std::string& section, const std::string& key,
                  const std::string& value) {
  ini_file f(settings_path(w));
  f.write_string(section, key, value);
  close_or_log(w, f);
}

void save_setting(const world& w, const std::string& section, const std::string& key,
                  const char* value) {
  save_setting(w, section, key, std::string(value));
}

}  // namespace vm::game
