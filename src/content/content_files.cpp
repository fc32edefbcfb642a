// Content files are read on demand and never cached, so an edited levels.dat is seen at once.
#include "content/content_files.h"

#include <limits>
#include <mutex>
#include <set>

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

// Says once a run of each file and key that its count was cut to what the game can show.
void log_cut_once(const std::string& path, const std::string& section, const std::string& key,
                  double value, int hi) {
  static std::mutex mutex;
  static std::set<std::string> said;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!said.insert(path + "\n" + section + "\n" + key).second) return;
  log_line("The content file " + path + " gives " + section + " " + key + " = " +
           ini_file::format_real(value) + "; the game uses " + std::to_string(hi));
}

// An edited file may say anything: the value is held within lo..hi, -1 (missing) included.
int read_int(const std::string& path, const std::string& section, const std::string& key,
             double missing, int lo = -1, int hi = std::numeric_limits<int>::max()) {
  const ini_file f(path);
  const double value = f.read_real(section, key, missing);
  if (hi < std::numeric_limits<int>::max() && value > hi)
    log_cut_once(path, section, key, value, hi);
  return clamp_whole(value, lo, hi);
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

std::string content_folder_problem(const file_places& places) {
  std::vector<std::string> files;
  for (int p = 0; p < 3; ++p) files.push_back(pack_file_path(places, p));
  files.push_back(levels_file_path(places));
  files.push_back(join_path(places.data_dir, "english.ini"));
  bool any = false;
  for (const std::string& path : files) {
    const std::string refusal = read_refusal(path, content_file_cap);
    if (!refusal.empty()) return "The content file " + path + " " + refusal;
    any = any || file_exists(path);
  }
  if (!any) return "The content folder " + places.data_dir + " holds none of the game's files";
  return "";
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
