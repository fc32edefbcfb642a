// The first count ever becomes the reference, so a fresh install shows no badge.
#include "online/gamecounter.h"

#include "content/globals.h"
#include "content/settings.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/world.h"

namespace vm::game {

// Asks the maker's service for its game count and keeps two numbers in the globals: act_games, the
// newest, and prev_games, the reference loaded from the settings. The reply's digits are joined
// into one number, which stops growing once it passes the cap and is then cut to it.
double count_from_digits(const std::string& body) {
  constexpr double most = 999999999;
  double n = 0;
  for (const char c : body)
    if (c >= '0' && c <= '9' && n <= most) n = n * 10 + (c - '0');
  return n > most ? most : n;
}

std::string gamecounter_url(world& w) {
  const bool ios = w.svc().sys->os() == os_kind::ios;
  return glob(w).services.maker_base_url + (ios ? "ig.php" : "ag.php");
}

void gamecounter::create() {
  persistent = true;
  visible = false;
  world& wd = w();
  globals& g = glob(wd);
  g.prev_games = load_setting(wd, "HALVO", "previous_games", -1.0);
  // Both counts are equal until a reply comes, so a failed request shows no difference.
  g.act_games = g.prev_games;
  request = wd.svc().web->get(gamecounter_url(wd));
  log_line("How many games from HALVO games in store??");
}

void gamecounter::async(const async_event& ev) {
  if (ev.from != async_event::source::http || ev.id != request || ev.status != 0) return;
  world& wd = w();
  globals& g = glob(wd);
  g.act_games = count_from_digits(ev.body);
  // Negative means nothing was stored yet; later runs leave the reference alone here.
  if (g.prev_games < 0) {
    g.prev_games = g.act_games;
    save_setting(wd, "HALVO", "previous_games", g.prev_games);
  }
  destroy();
}

}  // namespace vm::game
