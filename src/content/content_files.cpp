// Content files are read on demand and never cached, so an edited levels.dat is seen at once.
#include "content/content_files.h"

#include <limits>

#include "content/helpers.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"
#include "platform/numbers.h"

namespace vm::game {
namespace {

// Robots of a pack and levels of a robot: the cards print them in two digits.
constexpr int most_counted = 99;
// Level numbers, and so the highest one that walks from 0: far more than a levels file holds.
constexpr int highest_level_number = 9999;

// An edited file may say anything: the value is held within lo..hi, -1 (missing) included.
int read_int(const std::string& path, const std::string& section, const std::string& key,
             double missing, int lo = -1, int hi = std::numeric_limits<int>::max()) {
  const ini_file f(path);
  return clamp_whole(f.read_real(section, key, missing), lo, hi);
}

std::string robot_section(int robot) { return "ROBOT_" + std::to_string(robot); }

}  // namespace

std::string pack_file_path(const file_places& places, int pack) {
  return join_path(places.data_dir, "pack_" + dec_to_hex(pack) + ".dat");
}

std::string levels_file_path(const file_places& places) {
  return join_path(places.data_dir, "levels.dat");
}

int pack_robot_count(const file_places& places, int pack) {
  return read_int(pack_file_path(places, pack), "HEADER", "robots", -1, -1, most_counted);
}

int robot_level_count(const file_places& places, int pack, int robot) {
  return read_int(pack_file_path(places, pack), robot_section(robot), "levels", -1, -1,
                  most_counted);
}

int robot_draw(const file_places& places, int pack, int robot) {
  return read_int(pack_file_path(places, pack), robot_section(robot), "draw", -1);
}

int robot_level(const file_places& places, int pack, int robot, int k) {
  return read_int(pack_file_path(places, pack), robot_section(robot), "level_" + std::to_string(k),
                  -1, -1, highest_level_number);
}

std::string level_string(const file_places& places, int level) {
  const ini_file f(levels_file_path(places));
  return f.read_string("DATA", std::to_string(level), "");
}

int levels_bytes(const file_places& places) {
  return read_int(levels_file_path(places), "HEADER", "bytes", 4);
}

int levels_highest(const file_places& places) {
  return read_int(levels_file_path(places), "HEADER", "levels", 0, -1, highest_level_number);
}

std::vector<std::string> load_messages(const file_places& places) {
  const ini_file f(join_path(places.data_dir, "english.ini"));
  std::vector<std::string> mess;
  for (int i = 0;; ++i) {
    std::string text = f.read_string("messages", std::to_string(i), "Z");
    if (text == "Z") break;
    mess.push_back(std::move(text));
  }
  log_line(std::to_string(mess.size()) + " messages loaded.");
  return mess;
}

}  // namespace vm::game
