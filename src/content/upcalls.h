// The one table of calls that go up a layer, kept per world and filled by the program.
#pragma once

#include <functional>

#include "platform/art.h"
#include "platform/entity.h"
#include "platform/world.h"

namespace vm::game {

// Each slot is a call from a layer to one built on it, which the lower layer cannot name.
// src/game/setup.cpp fills the slots for the whole game; an empty slot means that part is
// not in this build, and the caller does without it.
struct upcalls {
  // The level loader (board) creates play's controller (`game_gui`) and opening curtain.
  std::function<void(world&)> create_controller;
  std::function<void(world&)> create_curtain;

  // The start-up reaches the online layer: `gamecounter` and `maker_news`, which ask the
  // maker's service for its game count and news, and `fb_init`, which renews a stored
  // social sign-in in the background.
  std::function<void(world&)> create_maker_requests;
  std::function<void(world&)> create_fb_init;

  // The kit's close button (ui), released in the menu scene with no popup open, runs the
  // menus' back navigation. Empty, such a release only clicks.
  std::function<void(entity& close_button)> menu_back;

  // The coin shop (progress) reaches the menus and play. Empty, the menu counts as always
  // at rest, and the glide, the redraw and the burst are left out.
  std::function<bool(world&)> menu_at_rest;
  std::function<void(world&)> menu_glide_right;
  // After a purchase: the menu's lower panel and selectors redraw their counts.
  std::function<void(world&)> goods_changed;
  // After a server copy of the progress store was merged (progress): the menu's selectors
  // redraw the merged figures.
  std::function<void(world&)> menu_progress_changed;
  // The burst of a power-up's icon at (x, y), above the dialogs.
  std::function<void(world&, double x, double y, picture_id icon)> powerup_burst;
};

inline upcalls& upcalls_of(world& w) { return w.part<upcalls>(); }

}  // namespace vm::game
