// The tutorial panel of the first six levels, and of the levels that first show a kind the
// tutorial did not: pages of text and pictures stepped by a tick.
#pragma once

#include <utility>
#include <vector>

#include "platform/entity.h"
#include "platform/gfx.h"
#include "ui/frame.h"

namespace vm::game {

// First and last message of a level's pages (global level number); -1 for a level without.
int tutorial_first_msg(int level);
int tutorial_last_msg(int level);
// The kinds (type codes) that get a page of their own, each with the level that shows it.
std::vector<std::pair<int, int>> kind_pages();
// Which of the tutorial pictures 1 to 11 a page shows; 0 for none.
int tutorial_picture(int message);
// The picture of a page, or no_picture.
picture_id tutorial_graphic(int message);

class mb_back_settings;

// Its position is its top-left corner; `sprite` is the current page's picture.
class tutorial_msg final : public frame {
 public:
  double w_obj = 800;  // the width it moves to; 100 to close
  double page = 0;     // the level whose pages are shown
  double message = 0;  // the page shown
  double max_message = 0;
  canvas_id surf = no_canvas;  // the rendered page
  entity_id my_tick = no_entity;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;

 private:
  void render_page(gfx& g);
  void next_page();
  void free_page();
  void place_tick(mb_back_settings& t) const;
};

}  // namespace vm::game
