// The settings file "voltmender.dat": every setting read with a default that is written back.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::game {

// The stored number; a missing key (or the stored marker -99) writes the default back
// and returns it. The file is opened and closed around each call.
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

}  // namespace vm::game
