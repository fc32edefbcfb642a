// The menu's backdrop: turning gears on every row, sparks running across the view, small logos.
#pragma once

#include "platform/entity.h"
#include "platform/gfx.h"
#include "platform/path.h"
#include "platform/ribbon.h"
#include "platform/world.h"

namespace vm::game {

// The eleven gears of a row, at (x, y + 768 x row) for rows 0 to 4.
void create_menu_gears(world& w);

// The spark paths run in screen coordinates; a spark adds the view's corner as it draws.
inline constexpr int spark_path_count = 11;
const path& spark_path(int n);

class menu_bright final : public entity {
 public:
  int path_number = 0;

  void create() override;
  void draw(gfx& g) override;
  void path_end() override;

 private:
  ribbon_trail trail_{16};
};

class mini_logo final : public entity {
 public:
  void create() override;
  void draw(gfx& g) override;
};

}  // namespace vm::game
