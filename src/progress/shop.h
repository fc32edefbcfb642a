// The coin shop: its screen, the goods listed in it, its page tab and its two dialogs.
#pragma once

#include <functional>
#include <string>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/buttons.h"
#include "ui/confirm.h"
#include "ui/focus.h"
#include "ui/frame.h"

namespace vm::game {

// Whether the scene is the menu, and whether its camera rests.
bool in_menu_scene(const world& w);
bool side_menu_at_rest(world& w);

class shop_selector final : public blocking_panel {
 public:
  double target_y = 0;
  entity_id my_scroll = no_entity;
  entity_id my_close = no_entity;
  entity_id my_pager = no_entity;
  canvas_id surf = no_canvas;
  double empty_surf = 1;  // 1 asks for the canvas to be rebuilt at the next draw
  double leaving = 0;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;

  // Lists the active goods anew, scrolled home.
  void refresh();
  bool at_target() const { return y == target_y; }
};

class shp_item final : public entity, public focusable {
 public:
  std::string item;
  double price = 0;
  std::string title;
  std::string description;
  std::string description2;
  picture_id icon = no_picture;
  double width = 800;
  double height = 118;
  entity_id shop = no_entity;
  double pressing = 0;
  double press_x = 0;
  double press_y = 0;

  void step() override;
  // Into the shop's canvas, shifted by the scroll view's place and offsets.
  void draw_into(gfx& g) const;
  void focus_targets(std::vector<focus_target>& out) const override;
};

class shop_pager final : public entity, public focusable {
 public:
  entity_id shop = no_entity;
  double width = 260;
  double height = 85;
  double pressed = 0;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void focus_targets(std::vector<focus_target>& out) const override;
};

// Yes buys the good; either answer resumes what the question suspended.
class shop_confirm final : public confirm {
 public:
  entity_id shop = no_entity;
  std::string item;
  double price = 0;
  picture_id icon = no_picture;

  void step() override;
};

class shop_notenough final : public frame {
 public:
  entity_id shop = no_entity;
  entity_id my_accept = no_entity;

  void create() override;
  void draw(gfx& g) override;
  void removed() override;
};

class shop_ne_accept final : public generic_button {
 public:
  entity_id dialog = no_entity;
  void create() override;
  void release() override;
};

// The shop button's action: in play the shop slides in over the board unless it is open; in
// the menu, with the camera at rest, the camera pans right to the shop.
void open_shop(world& w);

// One good bought: coins down by the price, the count up, the inventory saved. Refused
// (false, nothing changed) when the coins do not reach the price. A failed save keeps the
// goods in memory; the next save writes them.
bool buy_good(world& w, const std::string& item, double price);

}  // namespace vm::game
