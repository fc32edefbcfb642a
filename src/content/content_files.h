// Readers of the content files: the pack files, levels.dat and the message table.
#pragma once

#include <string>
#include <vector>

#include "platform/world.h"

namespace vm::game {

// "pack_" + two hex digits + ".dat" in the content folder.
std::string pack_file_path(const file_places& places, int pack);
std::string levels_file_path(const file_places& places);

// Each read opens the file, reads and closes it; a missing file or key reads as -1.
int pack_robot_count(const file_places& places, int pack);
int robot_level_count(const file_places& places, int pack, int robot);
int robot_draw(const file_places& places, int pack, int robot);
// The global level number of level k (from 1) of a robot.
int robot_level(const file_places& places, int pack, int robot, int k);

// levels.dat: the level string under a global level number ("" when missing), and the
// header's bytes per element (4 when missing) and highest level number (0 when missing).
std::string level_string(const file_places& places, int level);
int levels_bytes(const file_places& places);
int levels_highest(const file_places& places);

// What keeps the content folder from being played, in one line for the player; "" when nothing
// does. A folder without any of the content files is a mistyped folder, not an empty game; a
// content file that is not a regular file, or is larger than the cap, is never read.
std::string content_folder_problem(const file_places& places);

// The message table from english.ini: texts 0, 1, 2... up to the first missing one (or
// one that is exactly "Z"). Logs how many it read.
std::vector<std::string> load_messages(const file_places& places);

}  // namespace vm::game
