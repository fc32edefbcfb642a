// Robot and pack percentages are clamped as they are merged, so a damaged or forged copy cannot
// push the menu's figures past 100 or mark robots solved that the pack does not have.
#include "progress/update_scope.h"

#include <cmath>
#include <cstdint>

#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/upcalls.h"
#include "platform/kv_map.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "progress/store.h"

namespace vm::game {
namespace {

// A text value, or none, is no value for the merge.
std::optional<double> number_in(const kv_map& m, const std::string& key) {
  // Only a stored double gets through. A key that is absent and a key that holds text both come
  // out as nullopt, so the merge rules treat them alike.
  const std::optional<kv_value> v = m.get(key);
  if (!v) return std::nullopt;
  if (const double* d = std::get_if<double>(&*v)) return *d;
  return std::nullopt;
}

// One bit per robot, all set: 5 robots give 2^5 - 1 = 31. It is also the largest map a pack of
// that size can hold, which makes it usable as an upper bound.
double all_robots(int robots) { return std::pow(2.0, robots) - 1; }

void merge_pack(world& w, const kv_map& remote, int p) {
  const file_places& places = w.places;
  const int robots = pack_robot_count(places, p);
  const auto from = [&remote](const std::string& key) { return number_in(remote, key); };

  us_or(w, from(pack_key(p, "robotmap")), pack_key(p, "robotmap"));

  const std::string solved_key = pack_key(p, "solvedrobotmap");
  // The bound is checked on the merged value rather than on the remote one, so a local map that is
  // already too large is cut down as well. A pack with no robots skips the check, since its bound
  // would be 0.
  const double solved = us_or(w, from(solved_key), solved_key);
  if (robots > 0 && solved > all_robots(robots)) {
    glob(w).player_scope.set(solved_key, all_robots(robots));
  }

  const std::string pack_perc_key = pack_key(p, "percentage");
  std::optional<double> pack_perc = from(pack_perc_key);
  if (pack_perc && *pack_perc > 100) pack_perc = 100;
  us_comp_higher(w, pack_perc, pack_perc_key);

  double sum = 0;
  for (int r = 0; r < robots; ++r) {
    const std::string robot_perc_key = robot_key(p, r, "percentage");
    const std::optional<double> robot_perc = from(robot_perc_key);
    if (robot_perc && *robot_perc > 100) {
      // Written without comparing, because 100 is the top of the range and no valid local value
      // can beat it.
      glob(w).player_scope.set(robot_perc_key, 100);
      sum += 100;
    } else {
      // The sum takes the value left in the store after the merge, so robots further along locally
      // count in the average even when the copy is behind.
      sum += us_comp_higher(w, robot_perc, robot_perc_key);
    }
    us_or(w, from(robot_key(p, r, "levelmap")), robot_key(p, r, "levelmap"));
    const int levels = robot_level_count(places, p, r);
    for (int l = 0; l < levels; ++l) {
      us_comp_higher(w, from(level_key(p, r, l, "perc")), level_key(p, r, l, "perc"));
      us_comp_higher(w, from(level_key(p, r, l, "high")), level_key(p, r, l, "high"));
    }
  }
  // The pack figure is worked out again from the merged robots, since two half-complete copies can
  // add up to more than either pack figure says. Robots at 100, 50 and 1 give 151 / 3, rounded up
  // to 51. Keep-larger means this can raise the stored figure but not lower it.
  if (robots > 0) us_comp_higher(w, std::ceil(sum / robots), pack_perc_key);
}

}  // namespace

double us_comp_higher(world& w, std::optional<double> remote, const std::string& key) {
  kv_map& s = glob(w).player_scope;
  // A missing key reads as 0, so without the has() test a remote 0 would not count as greater and
  // the key would stay missing.
  if (remote && (!s.has(key) || *remote > s.number(key, 0))) s.set(key, *remote);
  return get_scope(w, key);
}

double us_or(world& w, std::optional<double> remote, const std::string& key) {
  kv_map& s = glob(w).player_scope;
  // The bits can only be combined as whole numbers, so both doubles are converted first. Local 5
  // (101) and remote 3 (011) become 7 (111). No bit set on either side is lost.
  const auto local = clamp_whole<std::int64_t>(s.number(key, 0));
  const auto other = clamp_whole<std::int64_t>(remote.value_or(0));
  s.set(key, double(local | other));
  return get_scope(w, key);
}

int update_scope(world& w, const std::string& text) {
  const std::optional<kv_map> remote = kv_map::read(text);
  if (!remote) return -1;
  const std::optional<double> version = number_in(*remote, "version");
  // An equal version is accepted, and a local store without one counts as version 0. Both refusals
  // come before the first write, so a refused copy changes nothing.
  if (!version || *version < glob(w).player_scope.number("version", 0)) return -1;

  us_comp_higher(w, number_in(*remote, "Last_opened_pack"), "Last_opened_pack");
  // The local pack count sets the range, so keys for packs beyond it are ignored.
  for (int p = 0; p < int(glob(w).pack_number); ++p) merge_pack(w, *remote, p);
  for (int a = 1; a <= 16; ++a) {
    const std::string key = "achievement_" + dec_to_hex(a);
    us_comp_higher(w, number_in(*remote, key), key);
  }

  // Saved once, after the last merge, and before the menu is told, so the callback runs with the
  // merged values in place.
  save_player_scope(w);
  if (const auto& changed = upcalls_of(w).menu_progress_changed) changed(w);
  log_line("Scope updated");
  return 0;
}

}  // namespace vm::game
