// The level loader makes the elements the level codec reads, at their cells of the playground.
#include "board/levelparser.h"

#include "board/doors.h"
#include "board/element.h"
#include "board/emitter.h"
#include "board/gamegrid.h"
#include "board/geometry.h"
#include "board/ggenerator.h"
#include "board/lever.h"
#include "board/live_bg.h"
#include "board/mine.h"
#include "board/mirror.h"
#include "board/mirror_moving.h"
#include "board/random_mirror.h"
#include "board/receiver.h"
#include "board/switch_element.h"
#include "board/teleport.h"
#include "board/walls.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/level_codec.h"
#include "content/upcalls.h"
#include "platform/log.h"
#include "platform/world.h"

namespace vm::game {

namespace {

// Turns a level string into a live board. levelparser::create fetches the selected level's string
// and lets the upcalls that are set make the controller and the curtain. parse_level_string then
// walks the decoded records, gets an element for each from create_element, and fills in its bytes,
// mask and depth before refreshing it. The grid, the drag turning and the background are made
// after the elements.
g_gameobj* make_element(world& w, int code, double x, double y) {
  switch (code) {
    case tc_emitter:
      return w.create<emitter>(x, y);
    case tc_mirror:
      return w.create<mirror>(x, y);
    case tc_receiver:
      return w.create<receiver>(x, y);
    case tc_switch:
      return w.create<switch_>(x, y);
    case tc_mine:
      return w.create<mine>(x, y);
    case tc_adoor:
      return w.create<adoor>(x, y);
    case tc_rdoor:
      return w.create<rdoor>(x, y);
    case tc_rtile_4:
      return w.create<rtile_4>(x, y);
    case tc_rtile_3:
      return w.create<rtile_3>(x, y);
    case tc_rtile_2I:
      return w.create<rtile_2I>(x, y);
    case tc_rtile_2X:
      return w.create<rtile_2X>(x, y);
    case tc_rtile_1:
      return w.create<rtile_1>(x, y);
    case tc_atile_4:
      return w.create<atile_4>(x, y);
    case tc_atile_3:
      return w.create<atile_3>(x, y);
    case tc_atile_2I:
      return w.create<atile_2I>(x, y);
    case tc_atile_2X:
      return w.create<atile_2X>(x, y);
    case tc_atile_1:
      return w.create<atile_1>(x, y);
    case tc_random:
      return w.create<random>(x, y);
    case tc_lever:
      return w.create<lever>(x, y);
    case tc_ggenerator:
      return w.create<ggenerator>(x, y);
    default:
      // Teleports share one class over a range of codes, and the offset into the range becomes the
      // colour: tc_teleport_0 + 2 gives colour_index 2.
      if (code >= tc_teleport_0 && code <= tc_teleport_4) {
        teleport* t = w.create<teleport>(x, y);
        t->colour_index = code - tc_teleport_0;
        return t;
      }
      return nullptr;
  }
}

}  // namespace

g_gameobj* create_element(world& w, int code, double x, double y) {
  g_gameobj* e = make_element(w, code, x, y);
  if (e) e->code = code;
  return e;
}

int parse_level_string(world& w, const std::string& level, int level_number) {
  const point origin = board_origin(w);
  const parsed_level parsed = read_level(level);
  // Every record is either an element or a problem; walking them by number keeps each log
  // line between the elements of the records around it.
  auto problem = parsed.problems.begin();
  auto next = parsed.records.begin();
  int made = 0;
  const int records = int(parsed.records.size() + parsed.problems.size());
  for (int record = 1; record <= records; ++record) {
    // With three records and the second garbled, 1 and 3 come from parsed.records and 2 from
    // parsed.problems. This needs the problems in ascending record order: one passed over would
    // never match again, and next would run past the end.
    if (problem != parsed.problems.end() && problem->record == record) {
      // A record of no type is left out quietly; only a misplaced or garbled one is named.
      if (problem->fault != record_fault::no_type) {
        log_line("Level " + std::to_string(level_number) + ": record " + std::to_string(record) +
                 " (" + problem->text + ") is not a board cell; skipped");
      }
      ++problem;
      continue;
    }
    const element_record& r = *next++;
    // Adding 32 puts the element on its cell's centre: in play, column 2 and row 1 give 202 + 128
    // + 32 = 362 and 96 + 64 + 32 = 192.
    g_gameobj* e =
        create_element(w, r.code, origin.x + 64 * r.column + 32, origin.y + 64 * r.row + 32);
    // By now next has moved on, so a code with no element is left out of the count without
    // shifting the records after it.
    if (!e) continue;
    // The bytes must be in place before refresh, which reads them: a mirror takes its position and
    // turning from them, a lever its frame. A mirror whose first byte is 0 draws its position from
    // the play stream, so record order also fixes who gets which draw.
    for (std::size_t b = 0; b < 4; ++b) e->byte[b] = r.bytes[b];
    e->mask = 0;
    e->depth_ = e->inactive() ? 0 : depth_up;
    e->refresh();
    ++made;
  }
  return made;
}

void levelparser::create() {
  world& wd = w();
  const int number = int(glob(w()).level_selected);
  const std::string level = level_string(wd.places, number);
  const upcalls& up = upcalls_of(wd);
  if (up.create_controller) up.create_controller(wd);
  if (up.create_curtain) up.create_curtain(wd);
  parse_level_string(wd, level, number);
  // A board without an emitter or receiver is still built; the lack is just logged.
  if (!wd.exists<emitter>(true)) {
    log_line("Level " + std::to_string(number) + " has no emitter: there is no beam");
  }
  if (!wd.exists<receiver>(true)) {
    log_line("Level " + std::to_string(number) + " has no receiver: it cannot be won");
  }
  wd.create<gamegrid>(0, 0);
  wd.create<mirror_moving>(0, 0);
  wd.create<live_bg>(0, 0);
}

}  // namespace vm::game
