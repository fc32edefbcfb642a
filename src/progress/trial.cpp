// A trial keeps a copy of what play may change and hands it back at its end.
#include "progress/trial.h"

#include "content/globals.h"

namespace vm::game {

namespace {

struct trial_copy {
  kv_map player_scope;
  kv_map inventory;
  double coins = 0;
  double unseen_achievements = 0;
};

}  // namespace

void begin_trial(world& w) {
  globals& g = glob(w);
  if (g.trial_run) return;  // the copy of the first start is the one to go back to
  w.part<trial_copy>() = {g.player_scope, g.inventory, g.coins, g.unseen_achievements};
  g.trial_run = true;
}

void end_trial(world& w) {
  globals& g = glob(w);
  if (!g.trial_run) return;
  trial_copy& kept = w.part<trial_copy>();
  g.player_scope = std::move(kept.player_scope);
  g.inventory = std::move(kept.inventory);
  g.coins = kept.coins;
  g.unseen_achievements = kept.unseen_achievements;
  kept = {};
  g.trial_run = false;
}

bool in_trial(const world& w) { return glob(w).trial_run; }

}  // namespace vm::game
