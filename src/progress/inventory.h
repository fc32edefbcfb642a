// The inventory of coins and power-ups, its file, and the goods catalogue.
#pragma once

#include <string>
#include <vector>

#include "platform/world.h"

namespace vm::game {

// "inventory.json" in the save folder.
std::string inventory_path(const world& w);
// A fresh inventory replacing the current one.
void dg_new_inventory(world& w, double version);
// Writes the whole inventory with the secure save, logs the result and returns it.
bool save_inventory(world& w);
// Start-up: loads the inventory (or makes a fresh one), sets `coins` from it and saves once.
void load_inventory(world& w);
// Changes the coin total: `coins` first, then its copy "vm_coins", then a save.
void set_coins(world& w, double total);

// One row of the goods catalogue; its row number is the power-up number.
struct good {
  std::string item;       // the inventory key
  std::string icon;       // picture name
  int title_message = 0;  // the two description lines are the next two messages
  double price = 0;
  bool active = true;
};
// The catalogue, the same for every world: 0 time, 1 nitro, 2 nanobots.
const std::vector<good>& goods();

}  // namespace vm::game
