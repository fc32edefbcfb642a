// The settings file "voltmender.dat": every setting read with a default that is written back.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::game {

// The stored number; a missing key (or the stored marker -99) writes the default back
// and returns it. The file is read at the first call and kept in memory.
double load_setting(const world& w, const std::string& section, const std::string& key, double def);
// The stored text; a missing key (or the marker "INV") writes the default back.
std::string load_setting(const world& w, const std::string& section, const std::string& key,
                         const std::string& def);
std::string load_setting(const world& w, const std::string& section, const std::string& key,
                         const char* def);

void save_setting(const world& w, const std::string& section, const std::string& key, double value);
void save_setting(const world& w, const std::string& section, const std::string& key,
                  const std::string& value);
void save_setting(const world& w, const std::string& section, const std::string& key,
                  const char* value);

// The stored text, or `def` when the key is missing; nothing is written back. For values that
// only a maintainer sets by hand, so that the build's own stays in force everywhere else.
std::string peek_setting(const world& w, const std::string& section, const std::string& key,
                         const std::string& def);

std::string settings_path(const world& w);

// While one lives, the settings' changes are kept in memory; the last to go writes them all in
// one rewrite of the file (start-up's defaults, say, in one write rather than one per key).
class settings_batch final {
 public:
  explicit settings_batch(const world& w);
  ~settings_batch();
  settings_batch(const settings_batch&) = delete;
  settings_batch& operator=(const settings_batch&) = delete;

 private:
  const world& w_;
};

}  // namespace vm::game
