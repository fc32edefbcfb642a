// The game's context: one struct of globals per world, given its starting values at boot.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/entity.h"
#include "platform/kv_map.h"
#include "platform/particles.h"
#include "platform/social.h"
#include "platform/world.h"

namespace vm::game {

inline constexpr int board_columns = 15;
inline constexpr int board_rows = 9;

// Values of the build (CMake cache settings), not of any file the game writes.
struct build_settings {
  std::string maker_base_url;
  std::string maker_web_address;
  std::string facebook_app_id;
  std::string analytics_account;
  // The credits' links: the maker's pages, its contact address and the game's store pages.
  std::string maker_social_url;
  std::string maker_messages_url;
  std::string maker_site_url;
  std::string contact_email;
  std::string store_ios_url;
  std::string store_android_url;
  // The maker's own page in each app store, opened from the credits' store button.
  std::string maker_store_android_url;
  std::string maker_store_ios_url;
  // The picture sent with friend invites.
  std::string invite_picture_url;
  // The social network's sign-in for devices (the client token, the device and token
  // endpoints) and its graph.
  std::string social_client_token;
  std::string social_device_url;
  std::string social_token_url;
  std::string social_graph_url;
  // Coins a hint costs after the first of an attempt.
  int hint_price = 10;
};
const build_settings& build();

// Where the online services are for this run: the build's addresses, each overridable in the
// settings file's "SERVICES" section (a maker's staging server, a test server on loopback).
struct service_addresses {
  std::string maker_base_url;
  social_config social;
};

// The state every layer of the game shares: settings values, the progress store, the
// inventory, the message table. Each world has its own (a part of the world).
struct globals {
  double switchs = 0;
  double level = 0;
  // Started with --editor: Escape in play leaves for the editor instead of pausing.
  bool editor_mode = false;
  // The attempt was started by the editor's TEST: a designer's trial that records nothing.
  bool trial_run = false;
  // The attempt now opening restarts the one before it on the same level. That one went live, so
  // its tutorial pages, if it had any, were read on the way: the curtain goes to the countdown.
  bool retry = false;
  entity_id selected = no_entity;
  double selector_rot = 0;
  double vol_mus = 0.7;
  double vol_sfx = 0.7;
  double notifications = 1;
  double directional = 1;
  double unseen_achievements = 0;
  double Auth = 0;
  double times_loaded = 0;
  std::string name;
  std::string facebook_app_id;
  service_addresses services;
  double my_fb_id = -1;
  // A social sign-in was asked for during this run; never cleared until the next start-up.
  double AskedForLogin = 0;
  double pack_selected = -1;
  double robot_selected = -1;
  double pack_number = 3;
  double robots_in_pack = -1;
  double rs_draw = -1;
  double rs_levels = -1;
  double level_selected = -1;
  double level_selected_rel = -1;
  double initial_menu = 0;
  double glitches_gen = 0;
  double score = 0;
  kv_map inventory;
  bool inventory_exists = false;
  double coins = 0;
  std::array<std::array<entity_id, board_rows>, board_columns> grid{};
  std::vector<std::string> mess;
  kv_map player_scope;
  double x_margin = 0;
  particle_system* parts_system = nullptr;
  particle_kind_id particle1 = -1;
  particle_kind_id particle2 = -1;
  particle_kind_id particle5 = -1;
  double sshot_numb = 0;
  // The maker's game count now and at the player's last visit to its store; -1 until known.
  double act_games = -1;
  double prev_games = -1;
  // The music track playing now, and its voice.
  sound_id current_music = no_sound;
  voice_id current_music_voice = no_voice;
};

// The world's globals; every layer reads them in its inner loops, so they are a plain
// object found in constant time.
inline globals& glob(world& w) { return w.part<globals>(); }
inline const globals& glob(const world& w) { return w.part<globals>(); }
// Gives the world fresh globals (every boot).
void reset_globals(world& w);

// Message n of the world's table, or "" when the table has no such text.
const std::string& message(const world& w, int n);

}  // namespace vm::game
