// The progress store: per-level best results, open and solved maps, achievements, statistics.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::game {

// "scope.ini" in the save folder.
std::string scope_path(const world& w);
// Loads the store, or builds a fresh one from the pack files and saves it.
void define_levels(world& w);
// The value under key; a missing key is added with 0 and the store saved.
double get_scope(world& w, const std::string& key);
// Writes the whole store and asks the sync to upload it.
void save_player_scope(world& w);
// Uploads the store while signed in and no upload is under way (the uploader, scope_send.cpp).
void send_scope(world& w);

// Keys of the store, indexes from 0 written with dec_to_hex.
std::string pack_key(int pack, const std::string& what);
std::string robot_key(int pack, int robot, const std::string& what);
std::string level_key(int pack, int robot, int level, const std::string& what);

// Records a won attempt of the selected pack, robot and level: switches at the start of
// the level (switches left are the global `switchs`), and the high score of the attempt
// under its key. Sets `initial_menu` to the screen to return to.
void level_finished(world& w, double init_switchs, const std::string& hs_string, double high_score);

// A game begins on level `level_rel` (0-based within its robot) of the selected robot: the
// statistics of a new game are counted and saved, whether it starts from the level selector or
// again from a failed or paused attempt.
void count_level_start(world& w, int level_rel);

// The percentage of an attempt: 100 less the share of switches left, halves to even.
double attempt_percentage(double switches_left, double switches_at_start);

// Start-up: every pack and every robot open, whatever was stored (not saved here).
void open_every_pack(world& w);

}  // namespace vm::game
