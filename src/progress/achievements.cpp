// Every grant is saved at once and counted as unseen until the list is opened.
#include "progress/achievements.h"

#include "content/globals.h"
#include "content/helpers.h"
#include "content/settings.h"
#include "platform/world.h"
#include "progress/new_achievement.h"
#include "progress/store.h"

namespace vm::game {

// Grants achievement levels and maps an achievement's number to its storage key, maximum level and
// texts. A grant reads the stored level, stops if it is already at the maximum, and otherwise
// saves both the unseen count and the raised level before showing the popup.
std::string achievement_key(int n) { return "achievement_" + dec_to_hex(n); }

int achievement_get_maxlevel(int n) { return (n == 4 || n == 6 || n == 7 || n == 16) ? 3 : 1; }

// Each achievement owns three consecutive messages: number 1 has its name at 97 and its
// description at 98 and 99.
int achievement_get_name(int n) { return 3 * n + 94; }

int achievement_get_desc(int n, int k) { return 3 * n + 95 + k; }

void achievement_do(world& w, int n) {
  globals& g = glob(w);
  if (g.trial_run) return;  // a designer's trial earns nothing
  const std::string key = achievement_key(n);
  const double level = g.player_scope.number(key, 0);
  if (level >= achievement_get_maxlevel(n)) return;
  g.unseen_achievements += 1;
  save_setting(w, "SETTINGS", "unseen_achievements", g.unseen_achievements);
  g.player_scope.set(key, level + 1);
  save_player_scope(w);
  if (!w.exists<new_achievement>(true)) w.create<new_achievement>(0, 0);
}

void achievement_threshold(world& w, int n, double value, double t1, double t2, double t3) {
  // Equality keeps later values from granting again: with a threshold of 10, 11 grants nothing.
  if (value == t1 || value == t2 || value == t3) achievement_do(w, n);
}

}  // namespace vm::game
