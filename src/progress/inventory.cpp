// The inventory is saved after every change; `coins` is the authority, "vm_coins" its copy.
#include "progress/inventory.h"

#include "content/globals.h"
#include "content/save_warning.h"
#include "platform/files.h"
#include "platform/log.h"

namespace vm::game {
std::string inventory_path(const world& w) {
  return join_path(w.places.save_dir, "inventory.json");
}

void dg_new_inventory(world& w, double version) {
  kv_map& inv = glob(w).inventory;
  inv.clear();
  inv.set("version", version);
  inv.set("vm_time", 0);
  inv.set("vm_nitro", 0);
  inv.set("vm_nanobots", 0);
  inv.set("vm_lives", 3);
  inv.set("vm_max_lives", 3);
  inv.set("vm_coins", 0);
  inv.set("next_life_countdown", -1);
  glob(w).inventory_exists = true;
}

bool save_inventory(world& w) {
  // A trial leaves the inventory on disk as it was; its changes are undone when it ends.
  if (glob(w).trial_run) return true;
  std::string why;
  const bool ok = secure_save(glob(w).inventory, inventory_path(w), why);
  log_line(std::string("Inventory saving result: ") + (ok ? "1" : "0"));
  if (!ok) save_failed(w, inventory_path(w), why);
  return ok;
}

void load_inventory(world& w) {
  globals& g = glob(w);
  g.inventory_exists = false;
  const std::string path = inventory_path(w);
  if (file_exists(path)) {
    log_line("Inventory found. Loading it!");
    if (auto loaded = secure_load(path)) {
      g.inventory = std::move(*loaded);
      g.inventory_exists = true;
    }
  } else {
    dg_new_inventory(w, 2);
  }
  if (!g.inventory_exists) {
    log_line("R Tape loading error, 0:1");
    // The unreadable file is kept aside, so the fresh inventory's save cannot destroy it.
    move_aside(path);
    dg_new_inventory(w, 2);
  }
  g.coins = g.inventory.number("vm_coins", 0);
  save_inventory(w);
}

void set_coins(world& w, double total) {
  globals& g = glob(w);
  g.coins = total;
  g.inventory.set("vm_coins", g.coins);
  save_inventory(w);
}

const std::vector<good>& goods() {
  static const std::vector<good> rows = {
      {"vm_time", "pwup_time", 28, 150, true},
      {"vm_nitro", "pwup_nitro", 31, 150, true},
      {"vm_nanobots", "pwup_nanobots", 34, 150, true},
  };
  return rows;
}

}  // namespace vm::game
