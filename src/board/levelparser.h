// The level loader: reads a level string and creates the board of the playground.
#pragma once

#include <string>

#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

class levelparser final : public entity {
 public:
  void create() override;
};

// Creates the elements of a level string, in the order of its records; bad records are
// logged and skipped. Returns how many elements it made.
int parse_level_string(world& w, const std::string& level, int level_number);
// The element of a type code (0 to 24) at a scene position, or null for any other code.
class g_gameobj;
g_gameobj* create_element(world& w, int code, double x, double y);

}  // namespace vm::game
