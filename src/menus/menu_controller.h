// The menu scene's controller: the grid of screens, the camera glide between them and the way back.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace vm::game {

// Screens are W wide and this high; the screen under the view is column + 10 x row.
inline constexpr double menu_row_height = 768;

// For screens of which one stands at a time: a second one removes itself at once. True
// when `self` is the one that stays.
template <class T>
bool first_of_its_kind(T& self) {
  for (T* other : self.w().template each<T>(true)) {
    if (other != &self) {
      self.destroy();
      return false;
    }
  }
  return true;
}
// The row of the closed curtain, where arriving starts play.
inline constexpr double curtain_row_top = 4 * menu_row_height;

// Depths of the menu's backdrop, behind every panel of the UI kit.
inline constexpr double depth_menu_gear = 60;
inline constexpr double depth_menu_spark = 55;
inline constexpr double depth_menu_controller = 50;

class menu_controller final : public entity {
 public:
  double x_speed = 0;  // pixels a frame; negative leftward; 0 at rest
  double y_speed = 0;  // negative upward
  double x_obj = 0;    // target view left and top of the glide
  double y_obj = 0;
  double exit_game = 0;  // 1 once the player confirmed quitting
  double exit_wait = 3;  // unpaused frames before the game is ended a second time
  // 1 asks the pack, robot or level selector to rebuild its canvas at its next draw.
  double ps_empty_surf = 1;
  double rs_empty_surf = 1;
  double ls_empty_surf = 1;

  void create() override;
  void step() override;
  void timer(int n) override;
  void draw(gfx& g) override;

 private:
  void glide();
  void arrive(bool upward, bool leftward);
};

// The controller, suspended or not; null outside the menu scene.
menu_controller* the_menu(const world& w);
// The scene width W, 1024 to 1366.
double menu_width(world& w);
// The screen under the view, or -1 while the camera glides (and outside the menu).
int menu_which(world& w);
// Asks the three selectors to rebuild their canvases and scrolls every scroll view home;
// -1 (and nothing done) outside the menu scene.
double regenerate_menu_surfaces(world& w);

// Glide starters; each resumes the destination's entities and says whether it started. While
// the camera moves they start nothing, or it would stop between screens; only the glide already
// running may be asked again, and it starts over from slow.
bool menu_glide_down(world& w, double y_target);
bool menu_glide_right(world& w);
// Whether the camera rests (both speeds 0).
bool menu_at_rest(world& w);
// Resumes the entities of the rectangle (x, y, W, h).
void menu_resume(world& w, double x, double y, double h = menu_row_height);
// The close button's back navigation: from a side screen left, from a selector up a row.
void menu_back(world& w);
// Removes the settings, credits, shop and achievement screens, whichever exist.
void remove_side_screens(world& w);

}  // namespace vm::game
