// The inventory is saved after every change; `coins` is the authority, "vm_coins" its copy.
#include "progress/inventory.h"

#include "content/globals.h"
#include "platform/files.h"
#include "platform/log.h"

namespace vm::game {
namespace {

std::vector<good>& catalogue() {
  static std::vector<good> rows;
  return rows;
}

}  // namespace

std::string inventory_path() { return join_path(places().save_dir, "inventory.json"); }

void dg_new_inventory(double version) {
  kv_map& inv = glob().inventory;
  inv.clear();
  inv.set("version", version);
  inv.set("vm_time", 0);
  inv.set("vm_nitro", 0);
  inv.set("vm_nanobots", 0);
  inv.set("vm_lives", 3);
  inv.set("vm_max_lives", 3);
  inv.set("vm_coins", 0);
  inv.set("next_life_countdown", -1);
  glob().inventory_exists = true;
}

bool save_inventory() {
  const bool ok = secure_save(glob().inventory, inventory_path());
  log_line(std::string("Inventory saving result: ") + (ok ? "1" : "0"));
  return ok;
}

void load_inventory() {
  globals& g = glob();
  g.inventory_exists = false;
  const std::string path = inventory_path();
  if (file_exists(path)) {
    log_line("Inventory found. Loading it!");
    if (auto loaded = secure_load(path)) {
      g.inventory = std::move(*loaded);
      g.inventory_exists = true;
    }
  } else {
    dg_new_inventory(2);
  }
  if (!g.inventory_exists) {
    log_line("R Tape loading error, 0:1");
    // The unreadable file is kept aside, so the fresh inventory's save cannot destroy it.
    move_aside(path);
    dg_new_inventory(2);
  }
  g.coins = g.inventory.number("vm_coins", 0);
  save_inventory();
}

void set_coins(double total) {
  globals& g = glob();
  g.coins = total;
  g.inventory.set("vm_coins", g.coins);
  save_inventory();
}

void define_goods() {
  catalogue() = {
      {"vm_time", "pwup_time", 28, 150, true},
      {"vm_nitro", "pwup_nitro", 31, 150, true},
      {"vm_nanobots", "pwup_nanobots", 34, 150, true},
  };
}

const std::vector<good>& goods() { return catalogue(); }

}  // namespace vm::game
