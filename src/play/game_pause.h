// The pause button, the pause panel and its controls: close, exit, power-up buttons, deploy bar.
#pragma once

#include <string>
#include <vector>

#include "platform/entity.h"
#include "ui/boxed.h"
#include "ui/buttons.h"
#include "ui/frame.h"

namespace vm::game {

// The HUD's pause button. A release on it, the back key or Escape, or the application going
// to the background pauses live play.
class gb_pause final : public entity {
 public:
  void create() override;
  void step() override;
  void release() override;
  void key(int code) override;
  void draw(gfx& g) override;

  // Pauses if the attempt is live and no panel is up; true when it did.
  bool try_pause();
};

// The pause panel. It rises from below the view to `y_obj`; setting `y_obj` to -1000 sends
// it up and away, and play resumes once it has left the scene.
class game_pause final : public frame {
 public:
  double y_obj = 0;
  std::vector<entity_id> children;

  void create() override;
  void step() override;
  void removed() override;

 private:
  std::vector<double> child_dy;  // each child's height above the panel's top, kept as it moves
  void add_child(entity& e);
};

// Sends the panel away; play resumes once it has gone.
class gp_x final : public generic_button {
 public:
  void create() override;
  void press() override;
  void release() override;
  void key(int code) override;

 private:
  void close_panel();
};

// Leaves the level, once a confirmation says yes.
class gp_exit final : public generic_button {
 public:
  entity_id dialog = -2;  // -2: none open

  void create() override;
  void step() override;
  void press() override;
  void release() override;
};

// One power-up row: loads the deploy bar, or uses the power-up at once where there is no bar.
class gp_powerup final : public generic_button {
 public:
  int my_number = 0;
  std::string pw_up;
  std::string qty_str;

  void create() override;
  void step() override;
  void press() override;
  void release() override;
  void draw(gfx& g) override;

  // Whether this row's power-up may be chosen now.
  bool usable() const;
};

// The deploy bar: ending a press on it, by lifting the pointer or by sliding off, uses the
// power-up loaded into it.
class gp_deployer final : public boxed_button {
 public:
  std::string power_up;  // "" when nothing is loaded
  int desc_mess = 67;

  void create() override;
  void step() override;
  void draw(gfx& g) override;

  void load(picture_id pic, const std::string& item, int first_message);
  void unload();
};

// Whether the pause panel is up (the nanobots wait for it to go).
bool game_pause_exists(const world& w);

// The pause button of the HUD and the nanobots button of a won attempt (row 2), made by the
// controller and the result message.
void create_pause_button(world& w, double x, double y);
entity_id create_nanobots_button(world& w, double x, double y);

}  // namespace vm::game
