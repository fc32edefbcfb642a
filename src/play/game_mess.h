// The result message of an attempt: slides in, grows, tallies a win or offers a power-up
// after a failure, and slides out when OK is pressed.
#pragma once

#include <string>

#include "ui/boxed.h"
#include "ui/buttons.h"
#include "ui/frame.h"

namespace vm::game {

class game_mess final : public frame {
 public:
  std::string q_text;
  font_role q_font = font_role::title;
  colour q_color = c_white;
  entity_id but_yes = no_entity;
  entity_id but_shop = no_entity;
  entity_id but_pup = no_entity;
  entity_id but_retry = no_entity;  // after a failure: the same level again
  double coin_inc = 0;
  double x_obj = 0;
  double h_obj = 500;
  bool won = false;              // the beam had reached the receiver when the message opened
  double recorded_switchs = -1;  // switches standing when the win was recorded; -1 before

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  void removed() override;

  // Writes the won level to the progress store (and saves it), as the tally ends.
  void record_win();

 private:
  void grant_win_achievements();
  void record_failure();
  void place_buttons();
  void draw_score_table(gfx& g) const;
};

// The message saying a won board had no switches to break.
inline constexpr int no_switches_message = 185;

// The switch row of a win's table: destroyed " / " total " (" percentage "%)", the counts
// as two digits and the percentage rounded up; `none` when the board had no switches.
std::string switch_tally(double initial, double standing, const std::string& none);

// The result message's OK button.
class gb_ok final : public generic_button {
 public:
  entity_id panel = no_entity;
  void create() override;
  void press() override;
  void release() override;
  // The result is read and dismissed: the keys' focus opens on it.
  bool focus_default() const override { return true; }
};

// The failure message's offer of a power-up, bound to a row of the goods catalogue.
class gb_pwup_ext final : public boxed_button {
 public:
  int row = 0;
  std::string item;
  double count = 0;

  void create() override;
  void step() override;
  void draw(gfx& g) override;
  // Whether the offer can be used now.
  bool usable() const;
};

}  // namespace vm::game
