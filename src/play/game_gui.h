// The game controller of one attempt: the clock, running power-ups, the three ends of an
// attempt and the HUD around the board.
#pragma once

#include <cstdint>
#include <string>

#include "board/controller.h"

namespace vm::game {

class game_gui final : public board_controller {
 public:
  double mess_shown = 0;  // 1 from an end of attempt until play resumes
  std::string hs_string;  // progress key of this level's high score
  double high_score = 0;
  double power_up_time = 0;      // frames of the time power-up still to apply
  double power_up_nitro = 0;     // 1 while nitro drains the meter
  double power_up_nanobots = 0;  // frames until the nanobots strike
  double fast_boy_time = 0;      // frames of the three-second allowance
  double hints_given = 0;        // hints shown in this attempt: the first is free
  double ol_x = 2, ol_y = 636, ol_w = 19, ol_h = 561;

  static constexpr int clock_timer = 0;

  void create() override;
  void timer(int n) override;
  void step() override;
  void key(int code) override;
  void beam_walked(ray& r, bool live) override;

  // The result screen's tally moves the clock's seconds into the score, and a new best
  // score becomes the level's high score.
  void tally_second() { time -= 1; }
  // A power-up used from the pause panel or the result screen takes effect.
  void start_power_up(const std::string& item);
  void record_high_score(double score) { high_score = score; }
  void draw(gfx& g) override;
  void paint_still_hud(gfx& g) const override;
  std::uint64_t still_hud_look() const override;

  // The HUD centre: the middle of the visible part of the scene.
  double hud_centre() const { return x; }

 private:
  void open_result(int title, colour title_col, int text);
  void nanobots_strike();
  void draw_clock(gfx& g) const;
  void draw_top_bar(gfx& g) const;
  // The bands of the HUD frame that something drawn below the HUD reaches over this frame, a
  // bit a band in the order of `art::hud_frame_parts`.
  unsigned bands_reached() const;
  // How full the overload meters are, 0 to 1, and the top of their fill.
  double meter_fill() const;
  double meter_top() const;
  // The chosen bands of the frame and the still pieces standing on them.
  void paint_bands(gfx& g, unsigned bands) const;
};

// The controller of the playground, or null.
game_gui* the_game_gui(const world& w);

}  // namespace vm::game
