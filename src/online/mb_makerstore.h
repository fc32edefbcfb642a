// The credits' button to the maker's page in the app store, with the badge of new games.
#pragma once

#include "platform/gfx.h"
#include "ui/frame.h"

namespace vm::game {

// Pressed like the rate button beside it: a press that ends inside opens the page.
class mb_makerstore final : public frame_button {
 public:
  void draw(gfx& g) override;

 protected:
  std::string label() const override;
  void clicked() override;
};

// Opens the maker's page in the running system's app store; the games counted so far are
// seen, so the badge goes.
void open_maker_store(world& w);

// The red disc with the number of games the player has not seen yet, centred at (x, y), its
// number `text_dy` lower; draws nothing while there are none.
void draw_new_games_badge(world& w, gfx& g, double x, double y, double text_dy = 0);

}  // namespace vm::game
