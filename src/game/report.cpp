// Scripted runs and CI read this to check what a run achieved.
#include "game/report.h"

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <variant>

#include "board/controller.h"
#include "board/mirror.h"
#include "board/ray.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "menus/menu_controller.h"
#include "play/countdown.h"
#include "play/tutorial_msg.h"
#include "progress/store.h"

namespace vm::game {
namespace {

// Every level the store marks finished, over every pack and robot: what a fresh player's
// progress has gained, whichever level it was.
int levels_finished(const kv_map& store) {
  int n = 0;
  for (const auto& [key, value] : store.values()) {
    const double* bits = std::get_if<double>(&value);
    if (!bits || !(*bits > 0) || *bits >= 0x1p53 || !key.starts_with("pck_") ||
        key.find("_rbt_") == std::string::npos || !key.ends_with("_levelmap"))
      continue;
    n += std::popcount(std::uint64_t(*bits));
  }
  return n;
}

}  // namespace

std::string state_report(world& w) {
  nlohmann::ordered_json j;
  j["scene"] = w.scene_name();
  j["frame"] = w.frame_count();
  const globals& gs = glob(w);
  j["initial_menu"] = gs.initial_menu;
  j["coins"] = gs.coins;
  j["games"] = gs.player_scope.number("stats_games", 0);
  j["levels_finished"] = levels_finished(gs.player_scope);
  // Who is signed in, and the maker's game count now and at the last visit to its store.
  j["player"] = gs.my_fb_id;
  j["maker_games"] = {{"now", gs.act_games}, {"at_last_visit", gs.prev_games}};
  if (const system_services* sys = w.svc().sys)
    j["window"] = {{"fullscreen", sys->fullscreen()},
                   {"width", sys->window_width()},
                   {"height", sys->window_height()}};
  if (gs.pack_selected > 0 && gs.robot_selected > 0 && gs.level_selected_rel > 0) {
    // The stored record of the level chosen last, as the menus would show it.
    const int p = int(gs.pack_selected) - 1, r = int(gs.robot_selected) - 1,
              l = int(gs.level_selected_rel) - 1;
    const kv_map& s = gs.player_scope;
    j["record"] = {{"perc", s.number(level_key(p, r, l, "perc"), 0)},
                   {"high", s.number(level_key(p, r, l, "high"), 0)},
                   {"finished", bit_get(s.number(robot_key(p, r, "levelmap"), 0), l)}};
  }
  if (w.scene_name() == "menu") {
    const view& v = w.current_view();
    j["menu_which"] = menu_which(w);
    j["view"] = {{"x", v.x}, {"y", v.y}};
    j["pack_selected"] = gs.pack_selected;
    j["robot_selected"] = gs.robot_selected;
    j["level_selected_rel"] = gs.level_selected_rel;
    j["level_selected"] = gs.level_selected;
  }
  if (w.scene_name() == "playground") {
    const globals& g = glob(w);
    j["level"] = g.level_selected;
    if (const board_controller* c = controller(w)) {
      j["active"] = c->active;
      j["connected"] = c->connected;
      j["time"] = c->time;
    }
    // Which opening of the attempt stands: the tutorial's pages or the countdown.
    j["countdown"] = w.exists<countdown>(true);
    j["tutorial"] = w.exists<tutorial_msg>(true);
    j["score"] = g.score;
    if (const ray* r = w.first<ray>(true)) j["load_level"] = r->load_level;
    j["switchs"] = g.switchs;
    nlohmann::ordered_json mirrors = nlohmann::ordered_json::array();
    for (const mirror* m : w.each<mirror>(true)) {
      mirrors.push_back({{"column", m->column()}, {"row", m->row()}, {"position", m->position}});
    }
    j["mirrors"] = mirrors;
  }
  return j.dump(2) + "\n";
}

}  // namespace vm::game
