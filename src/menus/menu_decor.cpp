// Sparks run along circuit traces laid over the screen, so they read as current in the machine.
#include "menus/menu_decor.h"

#include <array>
#include <vector>

#include "art/menu_art.h"
#include "menus/menu_controller.h"
#include "play/menu_gear.h"

namespace vm::game {
namespace {

// One gear of the pattern repeated on each row: y counts from the row's top, while x runs over
// both columns. At the widest layout of 1366, the gears from x 1600 on stand in column 1.
struct gear_place {
  double x, y, speed, size;
};
constexpr std::array<gear_place, 11> gear_places{{{480, 30, -1, 0.9},
                                                  {155, 110, 1, 0.5},
                                                  {210, 530, -1, 0.8},
                                                  {870, 400, 1, 1.2},
                                                  {945, 60, -1, 0.7},
                                                  {1300, 400, -1, 0.5},
                                                  {1600, 50, 1, 1},
                                                  {1800, 700, 1, 1.3},
                                                  {2200, 100, -1, 0.8},
                                                  {2450, 650, -1, 0.7},
                                                  {2500, 320, 1, 0.3}}};

// Traces in screen coordinates of the widest layout: straight runs with 45-degree bends, as a
// circuit board draws them. Each starts and ends off the screen's edge or at a pad inside it.
std::vector<path> make_spark_paths() {
  // Bends keep equal steps across and down, as from (260, 150) to (360, 250). The number of traces
  // must equal spark_path_count, since menu_bright draws its index from that constant.
  const std::vector<std::vector<point>> traces{
      {{-40, 150}, {260, 150}, {360, 250}, {760, 250}, {840, 170}, {1420, 170}},
      {{-40, 620}, {300, 620}, {420, 500}, {980, 500}, {1060, 580}, {1420, 580}},
      {{200, -40}, {200, 300}, {320, 420}, {320, 820}},
      {{1160, -40}, {1160, 240}, {1040, 360}, {1040, 820}},
      {{-40, 380}, {120, 380}, {220, 480}, {220, 820}},
      {{1420, 320}, {1240, 320}, {1140, 420}, {1140, 820}},
      {{640, -40}, {640, 90}, {720, 170}, {720, 340}, {600, 460}, {600, 820}},
      {{-40, 720}, {500, 720}, {560, 660}, {900, 660}, {960, 720}, {1420, 720}},
      {{-40, 40}, {420, 40}, {480, 100}, {980, 100}, {1040, 40}, {1420, 40}},
      {{880, -40}, {880, 120}, {960, 200}, {960, 440}, {1220, 700}, {1420, 700}},
      {{40, 820}, {40, 540}, {140, 440}, {460, 440}, {560, 340}, {560, -40}}};
  std::vector<path> out;
  for (const auto& t : traces) out.emplace_back(t);
  return out;
}

}  // namespace

void create_menu_gears(world& w) {
  for (int row = 0; row <= 4; ++row)
    for (const gear_place& p : gear_places) {
      menu_gear* g = create_menu_gear(w, p.x, p.y + menu_row_height * row, p.speed, p.size);
      // Set after creation so that it replaces whatever depth the gear was given there.
      g->depth = depth_menu_gear;
    }
}

const path& spark_path(int n) {
  // Built on the first call and kept, so the returned references stay valid for sparks in flight.
  // An index outside the table throws from at().
  static const std::vector<path> paths = make_spark_paths();
  return paths.at(std::size_t(n));
}

void menu_bright::create() {
  depth = depth_menu_spark;
  sprite = art_registry::get().picture(art::menu_spark);
  frame_speed = 0;
  path_number = w().deco_random().irandom(spark_path_count - 1);
  path_start(spark_path(path_number), -20, path_end_action::stop, true);
  trail_.clear();
}

// The path gives a screen point and the view's corner turns it into a world position. With the
// view at y 768, a trace point at y 150 is drawn at 918, so a spark keeps its course on the screen
// while the camera glides.
void menu_bright::draw(gfx& g) {
  const view& v = w().current_view();
  const point p = spark_path(path_number).at(path_position);
  x = p.x + v.x;
  y = p.y + v.y;
  g.set_blend(blend_mode::additive);
  g.sprite(sprite, 0, x, y);
  // Back to normal before the trail, which would otherwise be added to the backdrop like the
  // spark's head.
  g.set_blend(blend_mode::normal);
  trail_.add_point(x, y);
  const picture_def* pic = gfx::picture_info(sprite);
  // The ribbon's width argument follows half the spark picture's width, or 16 when the picture has
  // no information.
  trail_.draw(g, pic ? pic->width / 2.0 : 16, c_white, 1, 0.2);
}

// A spark lives for one run; step() of the controller keeps supplying new ones.
void menu_bright::path_end() {
  trail_.clear();
  destroy();
}

void mini_logo::create() { depth = depth_menu_controller; }

void mini_logo::draw(gfx& g) {
  g.sprite(art_registry::get().picture(art::menu_logo), 0, x, y, 0.5, 0.5, 0, c_white, 1);
}

}  // namespace vm::game
