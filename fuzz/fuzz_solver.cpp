// Any level string given to the solver on a short clock, with a small budget of boards: a win it
// claims is played through the real game, tap by tap and hold by hold, and must be seen there on
// the frame it claims. The byte after the line break sets the clock (2 to 5 seconds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "art/catalogue.h"
#include "board/controller.h"
#include "board/element.h"
#include "board/levelparser.h"
#include "board/mirror.h"
#include "board/rotate_but.h"
#include "content/globals.h"
#include "content/upcalls.h"
#include "fuzz_world.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "play/game_gui.h"
#include "solver/board_errors.h"
#include "solver/live.h"
#include "solver/search.h"
#include "startup/scenes.h"

namespace {

using namespace vm;

struct player {
  fuzz::fuzz_world& fw;
  int live = 0;
  int won_at = -1;

  game::game_gui* ctrl() { return game::the_game_gui(fw.w()); }
  bool over() {
    const game::game_gui* c = ctrl();
    return !c || c->mess_shown != 0;
  }
  void frame() {
    fw.run(1);
    ++live;
    const game::game_gui* c = ctrl();
    if (won_at < 0 && c && c->mess_shown == 1 && truthy(c->connected)) won_at = live;
  }
  void advance_to(int f) {
    while (live < f && !over()) frame();
  }
  point screen(double x, double y) {
    const view& v = fw.w().current_view();
    return {x - v.x, y - v.y};
  }
  bool play(const solver::planned_move& m) {
    advance_to(m.decided_at);
    if (over()) return true;
    const game::mirror* target =
        dynamic_cast<const game::mirror*>(game::element_at(fw.w(), m.column, m.row));
    const game::rotate_but* button = nullptr;
    for (const game::rotate_but* b : fw.w().each<game::rotate_but>(true))
      if (b->direction() == (m.steps > 0 ? 1 : -1)) button = b;
    if (!target || !button) return false;
    const point p = screen(target->x, target->y), h = screen(button->x, button->y);
    fw.pointer(input_kind::press, p.x, p.y);
    frame();
    fw.pointer(input_kind::release, p.x, p.y);
    fw.pointer(input_kind::press, h.x, h.y);
    advance_to(m.last_turn());
    fw.pointer(input_kind::release, h.x, h.y);
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (art::register_all(), true);
  (void)registered;
  std::size_t end = 0;
  while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
  const std::string level(reinterpret_cast<const char*>(data), end);
  const int seconds = 2 + (end + 1 < size ? data[end + 1] % 4 : 1);
  // Broken boards get their errors and no search, as in the level checker.
  if (!solver::read_board(level).errors.empty()) return 0;

  fuzz::fuzz_world fw;
  temp_folder content("vm-fuzz-solver");
  world& w = fw.w();
  game::reset_globals(w);
  game::glob(w).directional = 1;
  for (int i = 0; i < 200; ++i) game::glob(w).mess.push_back("message");
  game::register_scenes(w);
  w.find_scene("playground")->start = [](world& wd) { wd.create<game::levelparser>(0, 0); };
  game::upcalls_of(w).create_controller = [](world& wd) { wd.create<game::game_gui>(0, 0); };
  w.places.data_dir = content.path();
  fuzz::write_plain(content.file("levels.dat"),
                    "[HEADER]\nbytes=4\nlevels=0\n[DATA]\n0=" + level + "\n");
  game::glob(w).level_selected = 0;
  w.start_scene("playground");
  fw.run(1);
  game::game_gui* c = game::the_game_gui(w);
  if (!c) return 0;
  c->go_live();
  c->time = seconds;

  solver::search_limits limits;
  limits.max_states = 2000;
  limits.max_seconds = 30;
  const solver::search_outcome found = solver::search(solver::live_state(w), limits);
  if (found.shortest.empty()) return 0;
  const solver::solution& win = found.shortest.front();
  // Glitches would scramble the plan: a board with a generator is only searched.
  for (const game::g_gameobj* e : w.each<game::g_gameobj>(true))
    if (e->code == game::tc_ggenerator) return 0;
  player p{fw};
  for (const solver::planned_move& m : win.moves) {
    if (!p.play(m)) std::abort();  // the plan names a mirror or button the game lacks
  }
  for (int i = 0; i < 600 && !p.over(); ++i) p.frame();
  if (p.won_at != win.won_at) std::abort();  // the claimed win is not the game's
  return 0;
}
