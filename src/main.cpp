// Voltmender: reads the command line, then runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "art/catalogue.h"
#include "platform/app.h"
#include "platform/gfx.h"
#include "platform/world.h"

namespace {

// Shown while the game's own start-up is being built: the maker's mark on the
// boot scene, so a run shows a drawn frame.
class boot_mark final : public vm::entity {
 public:
  void create() override { sprite = vm::art_registry::get().picture("maker_logo"); }
  void draw(vm::gfx& g) override {
    draw_self(g);
    g.set_font(vm::font_role::title);
    g.set_colour(vm::c_cyan);
    g.set_alpha(1);
    g.set_halign(vm::halign::center);
    g.set_valign(vm::valign::top);
    g.text(x, y + 150, "VOLTMENDER");
  }
};

void setup(vm::world& w, const vm::app_options&) {
  vm::art::register_all();
  for (const char* name : {"boot", "splash", "menu", "playground", "editor"}) {
    vm::scene s;
    s.name = name;
    w.add_scene(s);
  }
  w.find_scene("boot")->start = [](vm::world& wd) { wd.create<boot_mark>(683, 330); };
  w.start_scene("boot");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto opts = vm::parse_command_line(args, error);
  if (!opts) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), vm::usage_text().c_str());
    return 2;
  }
  if (opts->help) {
    std::printf("%s", vm::usage_text().c_str());
    return 0;
  }
  return vm::run_app(*opts, setup);
}
