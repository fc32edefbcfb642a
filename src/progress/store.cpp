// The store is saved whole after every change; "stats_wastes" rides along with the next save.
#include "progress/store.h"

#include <cmath>

#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/save_warning.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "progress/achievements.h"

namespace vm::game {
// Builds, loads, updates and saves the player's progress, a flat map of keys held in globals.
// define_levels runs first: it fills the map from the file or from defaults, and decides whether
// the file may be overwritten in this run. After that count_level_start and level_finished change
// the map in memory and end with save_player_scope, which writes the file and then starts the
// upload. Solved levels and robots are kept as bits of a number, while percentages are stored per
// level, robot and pack.
std::string scope_path(const world& w) { return join_path(w.places.save_dir, "scope.ini"); }

std::string pack_key(int pack, const std::string& what) {
  return "pck_" + dec_to_hex(pack) + "_" + what;
}

std::string robot_key(int pack, int robot, const std::string& what) {
  return "pck_" + dec_to_hex(pack) + "_rbt_" + dec_to_hex(robot) + "_" + what;
}

std::string level_key(int pack, int robot, int level, const std::string& what) {
  return "pck_" + dec_to_hex(pack) + "_rbt_" + dec_to_hex(robot) + "_lvl_" + dec_to_hex(level) +
         "_" + what;
}

namespace {

// Whether this run leaves "scope.ini" alone: it was there, could not be read and could not
// be moved aside either, so a save would destroy the only copy of the player's progress.
struct scope_file_kept {
  bool unsaved = false;
};

// Keeps an unreadable store for whoever wants to rescue it: moved aside, or else left where
// it is and never saved over this run. Play goes on with a fresh store either way.
void keep_unreadable_store(world& w, const std::string& path) {
  if (move_aside(path)) {
    log_line("The progress store in " + path + " cannot be read; it is kept as " + path +
             ".damaged and a fresh one begins");
    return;
  }
  w.part<scope_file_kept>().unsaved = true;
  log_line("The progress store in " + path +
           " cannot be read or moved aside; a fresh one begins and is not saved this run");
}

}  // namespace

void define_levels(world& w) {
  globals& g = glob(w);
  // What could still be read of a damaged store, laid over the fresh one.
  kv_map salvaged;
  const std::string path = scope_path(w);
  // Each load decides afresh; keep_unreadable_store sets it again if the file can be neither read
  // nor moved.
  w.part<scope_file_kept>().unsaved = false;
  if (file_unreadable(path, save_file_cap)) {
    keep_unreadable_store(w, path);
  } else {
    const ini_file f(path, save_file_cap);
    const std::string line = f.read_string("Saved", "0", "");
    // An empty line means there is nothing to rescue, so the defaults are used without moving any
    // file aside.
    if (!line.empty()) {
      if (auto loaded = kv_map::read(line)) {
        g.player_scope = std::move(*loaded);
        // A store that reads whole is taken as it is, without the defaults below; a key it lacks
        // is added when get_scope first asks for it.
        return;
      }
      // Moving the file is harmless to the salvage below, which works on the line already read
      // into memory.
      keep_unreadable_store(w, path);
      int dropped = 0;
      salvaged = kv_map::read_salvaged(line, dropped);
      log_line("Of the progress store's entries " + std::to_string(salvaged.size()) +
               " are kept and " + std::to_string(dropped) + " could not be read");
    }
  }

  kv_map& s = g.player_scope;
  s.clear();
  s.set("version", 8);
  s.set("Last_opened_pack", 1);
  for (int p = 0; p < int(g.pack_number); ++p) {
    const int robots = pack_robot_count(w.places, p);
    // The value 1 sets bit 0 alone, the pack's first robot.
    s.set(pack_key(p, "robotmap"), 1);
    s.set(pack_key(p, "solvedrobotmap"), 0);
    s.set(pack_key(p, "percentage"), 0);
    for (int r = 0; r < robots; ++r) {
      const int levels = robot_level_count(w.places, p, r);
      s.set(robot_key(p, r, "levelmap"), 0);
      s.set(robot_key(p, r, "percentage"), 0);
      for (int l = 0; l < levels; ++l) {
        s.set(level_key(p, r, l, "perc"), 0);
        s.set(level_key(p, r, l, "high"), 0);
      }
    }
  }
  for (int a = 1; a <= 16; ++a) s.set("achievement_" + dec_to_hex(a), 0);
  s.set("stats_games", 0);
  s.set("stats_glitches", 0);
  s.set("stats_wastes", 0);
  // Levels count from 0, so -1 matches none and the first game started is seen as a change of
  // level.
  s.set("stats_lastlevel", -1);
  s.set("stats_lastrobot", -1);
  s.set("stats_strike", 0);
  s.set("stats_perfectrobot", 0);
  s.set("stats_underdog", 0);
  // Laid on last, so that rescued values win over the defaults; keys without a default are kept as
  // well.
  for (const auto& [key, value] : salvaged.values()) {
    if (const double* d = std::get_if<double>(&value))
      s.set(key, *d);
    else
      s.set(key, std::get<std::string>(value));
  }
  save_player_scope(w);
}

double get_scope(world& w, const std::string& key) {
  kv_map& s = glob(w).player_scope;
  if (!s.has(key)) {
    s.set(key, 0);
    save_player_scope(w);
    return 0;
  }
  return s.number(key, 0);
}

void save_player_scope(world& w) {
  // A trial records nothing, here or on the maker's server.
  if (glob(w).trial_run) return;
  // This guards only the file: a store that must not be saved here is still uploaded below.
  if (!w.part<scope_file_kept>().unsaved) {
    ini_file f(scope_path(w), save_file_cap);
    f.write_string("Saved", "0", glob(w).player_scope.write());
    std::string why;
    // An unchanged text is not written again. A failed write is reported, and the upload goes
    // ahead all the same.
    if (f.changed() && !atomic_write(scope_path(w), f.text(), why))
      save_failed(w, scope_path(w), why);
  }
  send_scope(w);
}

double attempt_percentage(double switches_left, double switches_at_start) {
  // Nothing left is a full result, and a level that had no switches counts as 100 instead of
  // dividing by 0.
  if (switches_left <= 0 || switches_at_start <= 0) return 100;
  // The share left is rounded, not the result: 3 of 8 is 37.5, rounded to 38, which gives 62; 1 of
  // 8 is 12.5, rounded to 12, which gives 88.
  return 100 - round_even(switches_left * 100 / switches_at_start);
}

void count_level_start(world& w, int level_rel) {
  globals& g = glob(w);
  kv_map& s = g.player_scope;
  const double games = map_inc_value(s, "stats_games");
  if (games == 6 || games == 26 || games == 51) achievement_do(w, 4);
  if (get_scope(w, "stats_lastlevel") != level_rel) {
    s.set("stats_underdog", 0);
    s.set("stats_lastlevel", level_rel);
  }
  if (get_scope(w, "stats_lastrobot") != g.robot_selected) {
    s.set("stats_lastrobot", g.robot_selected);
    // One bit set for each level of the robot: 5 levels give 31.
    s.set("stats_perfectrobot", std::pow(2.0, g.rs_levels) - 1);
  }
  save_player_scope(w);
}

void level_finished(world& w, double init_switchs, const std::string& hs_string,
                    double high_score) {
  globals& g = glob(w);
  kv_map& s = g.player_scope;
  // The selections count from 1, the keys from 0.
  const int p = int(g.pack_selected) - 1;
  const int r = int(g.robot_selected) - 1;
  const int l = int(g.level_selected_rel) - 1;
  const int levels = int(g.rs_levels);

  const int robots = pack_robot_count(w.places, p);
  // The screen for an ordinary win; it becomes 2 when this win completes the robot and 1 when it
  // also completes the pack.
  g.initial_menu = 3;

  const double perc = attempt_percentage(g.switchs, init_switchs);
  const std::string perc_key = level_key(p, r, l, "perc");
  // Only a better result replaces the old one: 62 after an earlier 80 leaves 80.
  if (perc > s.number(perc_key, 0)) s.set(perc_key, perc);

  // Robot and pack percentages are recomputed from all their parts on every win. A robot
  // or pack without levels keeps 0 rather than dividing by nothing.
  double robot_sum = 0;
  for (int k = 0; k < levels; ++k) robot_sum += get_scope(w, level_key(p, r, k, "perc"));
  // Rounded up, so a little progress already shows: 100, 0 and 0 over three levels give 34.
  if (levels > 0) s.set(robot_key(p, r, "percentage"), std::ceil(robot_sum / levels));
  double pack_sum = 0;
  for (int k = 0; k < robots; ++k)
    pack_sum += round_even(get_scope(w, robot_key(p, k, "percentage")));
  if (robots > 0) s.set(pack_key(p, "percentage"), std::ceil(pack_sum / robots));

  const std::string map_key = robot_key(p, r, "levelmap");
  const double levelmap = s.number(map_key, 0);
  // Only the first win of a level gets in here, so winning again in a finished robot leaves
  // initial_menu at 3. With three levels and a map of 3, winning index 2 makes it 7: three bits,
  // robot solved.
  if (bit_get(levelmap, l) == 0) {
    const double now = bit_set(levelmap, l, 1);
    s.set(map_key, now);
    if (active_bit_counter(now) >= levels) {
      const std::string solved_key = pack_key(p, "solvedrobotmap");
      const double solved = bit_set(s.number(solved_key, 0), r, 1);
      s.set(solved_key, solved);
      g.initial_menu = 2;
      g.robots_in_pack = pack_robot_count(w.places, p);
      if (active_bit_counter(solved) >= g.robots_in_pack) {
        g.initial_menu = 1;
        // Moves on only if the finished pack is the last opened one; replaying an earlier pack
        // changes nothing.
        if (s.number("Last_opened_pack", 0) == p) s.set("Last_opened_pack", p + 1);
      }
    }
  }

  // An empty key means there is no high score to record. The value is stored as passed, without
  // comparing it to the one before.
  if (!hs_string.empty()) s.set(hs_string, high_score);
  save_player_scope(w);
}

void open_every_pack(world& w) {
  globals& g = glob(w);
  g.player_scope.set("Last_opened_pack", g.pack_number - 1);
  for (int p = 0; p < int(g.pack_number); ++p) {
    const int robots = pack_robot_count(w.places, p);
    // Sets one bit more than the pack has robots: 5 robots give 2^6 - 1 = 63. The change stays in
    // memory until the next save_player_scope.
    g.player_scope.set(pack_key(p, "robotmap"), std::pow(2.0, robots + 1) - 1);
  }
}

}  // namespace vm::game
