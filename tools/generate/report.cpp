// voltmender-report: the whole level set at a glance. Proves every level the packs name, writes
// the report (a table of each level's measures, kinds and nearest other level, and the same as
// tab-separated lines for the set's tests) and a contact sheet of every board, drawn by the
// game's own renderer.
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "content/content_files.h"
#include "game/setup.h"
#include "generate/level_set.h"
#include "levels/parallel_check.h"
#include "platform/app.h"
#include "platform/headless/headless_kit.h"
#include "platform/log.h"
#include "platform/systemd_notifications.h"
#include "platform/world.h"
#include "play/game_gui.h"

namespace {

// The scan moves one argument at a time and the first match wins. A name that stands last has no
// value after it, so it counts as absent and the fallback is returned.
std::string arg(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return argv[i + 1];
  return fallback;
}

// The board of a level as a player sees it once the countdown has gone (the tutorial's levels
// with their first page over it), saved as a PNG.
bool shoot(const vm::file_places& content, int level, const std::string& png) {
  // The kit, the save folder and the world are declared in this order so that they are destroyed
  // in reverse: the world goes first, while the services and the folder it was given still exist.
  vm::headless_kit kit(vm::pixels::real, 1366, 768);
  kit.graphics().set_logical_size(1366, 768);
  vm::temp_folder saves("voltmender-report");
  vm::world w(kit.svc(), 1);
  // Only the content is read from the caller's data; saves go to a temporary folder, so a picture
  // neither depends on a player's progress nor changes it.
  w.places.data_dir = content.data_dir;
  w.places.save_dir = saves.path();
  w.places.working_dir = saves.path();
  vm::app_options opts;
  opts.level = level;
  vm::game::setup_game(w, opts);
  // Past the countdown's last digit; the tutorial's levels wait on their first page.
  int live = 0;
  // Counts the frames that begin with the board active, and stops after forty of them. A level
  // that never becomes active would loop for ever, so 420 frames is the limit either way.
  for (int i = 0; i < 420 && live < 40; ++i) {
    const vm::game::game_gui* g = vm::game::the_game_gui(w);
    if (g && g->active > 0.5) ++live;
    w.frame();
    kit.end_frame();
  }
  // The request has to come before the frame it captures, so one more full frame is run before the
  // result is asked for.
  w.screenshot_this_frame(png);
  w.frame();
  kit.end_frame();
  return w.last_screenshot_ok();
}

// One small picture a level, a row a robot: the board's part of each screenshot, scaled.
bool contact_sheet(const std::string& self, const vm::file_places& places,
                   const std::vector<std::pair<int, vm::generate::slot>>& named,
                   const std::string& out) {
  constexpr int tile_w = 240, tile_h = 144, gap = 8, per_row = 8;
  std::vector<std::vector<int>> rows;
  std::pair<int, int> robot{-1, -1};
  for (const auto& [n, s] : named) {
    // A row opens whenever the pack or robot differs from the level before, so the levels of one
    // robot must be next to each other in the list. The starting pair of -1 makes the first level
    // open a row.
    if (std::pair{s.pack, s.robot} != robot) rows.emplace_back();
    robot = {s.pack, s.robot};
    rows.back().push_back(n);
  }
  // Each tile brings its own gap and one more closes the edge: the width is 8 * 248 + 8 = 1992,
  // and three rows would be 3 * 152 + 8 = 464 high.
  const int width = per_row * (tile_w + gap) + gap;
  const int height = int(rows.size()) * (tile_h + gap) + gap;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return false;
  // This colour shows in the gaps and wherever a level has no picture.
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 24, 24, 32, 255));
  const vm::temp_folder shots("voltmender-sheet");
  // Each board in a process of its own, eight at a time: a world paints its art at start-up.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < 8; ++t)
    pool.emplace_back([&] {
      // The threads share one counter, so each index is taken once. A thread waits for its child
      // process before taking the next, which keeps at most eight running.
      for (std::size_t i = next++; i < named.size(); i = next++) {
        const int n = named[i].first;
        // Runs this same program in its --shoot mode, which main answers by calling shoot. The
        // file is named by the level number, and the loop below finds it by the same name.
        const std::vector<std::string> args{
            self,      "--data-dir",      places.data_dir,
            "--shoot", std::to_string(n), shots.file(std::to_string(n) + ".png")};
        // A failed picture is reported but does not fail the sheet; its tile stays empty.
        if (vm::spawn_runner().run(args).exit_code != 0)
          std::fprintf(stderr, "level %d: no picture\n", n);
      }
    });
  // The pictures are read only after every child has finished writing.
  for (std::thread& t : pool) t.join();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const std::string png = shots.file(std::to_string(rows[r][k]) + ".png");
      SDL_Surface* shot = IMG_Load(png.c_str());
      if (!shot) continue;
      // The part to cut out is in pixels of the 1366 by 768 screenshot, so it must change together
      // with the size set in shoot. At 960 by 576 it is exactly four times the tile both ways, and
      // the board keeps its proportions.
      SDL_Rect board{202, 96, 960, 576};
      // The third level of the second row (k = 2, r = 1) lands at x = 8 + 2 * 248 = 504, y = 8 +
      // 152 = 160.
      SDL_Rect to{gap + int(k) * (tile_w + gap), gap + int(r) * (tile_h + gap), tile_w, tile_h};
      SDL_BlitScaled(shot, &board, sheet, &to);
      SDL_FreeSurface(shot);
    }
  }
  const bool ok = IMG_SavePNG(sheet, out.c_str()) == 0;
  SDL_FreeSurface(sheet);
  return ok;
}

}  // namespace

// Exits with 0 only when every level is proven, the curve has no faults and the sheet, if wanted,
// was saved. With --shoot it draws one level and exits with that result alone.
int main(int argc, char** argv) {
  vm::log_to_stderr(false);
  vm::file_places places;
  places.data_dir = arg(argc, argv, "--data-dir", "data");
  const std::string out = arg(argc, argv, "--out", "docs/levels");
  // Needs two values, the level and the PNG path. It must return before the report work starts, or
  // each child of the contact sheet would prove the whole set and start children of its own.
  for (int i = 1; i + 2 < argc; ++i)
    if (std::string(argv[i]) == "--shoot")
      return shoot(places, std::stoi(argv[i + 1]), argv[i + 2]) ? 0 : 1;
  const bool sheet = arg(argc, argv, "--sheet", "yes") != "no";
  std::filesystem::create_directories(out);

  const auto named = vm::generate::named_levels(places);
  std::vector<int> levels;
  std::map<int, vm::generate::slot> slots;
  // Decoded once up front, since each level is compared with all the others.
  std::map<int, std::vector<vm::game::element_record>> boards;
  for (const auto& [n, s] : named) {
    levels.push_back(n);
    slots[n] = s;
    boards[n] = vm::game::read_level(vm::game::level_string(places, n)).records;
  }
  std::vector<vm::generate::report_row> rows;
  int failed = 0;
  vm::levels::check_side_by_side(places, levels, {}, 8, [&](const vm::solver::level_result& r) {
    vm::generate::report_row row;
    row.level = r.level;
    row.at = slots[r.level];
    row.m = vm::generate::measures_of(r);
    row.kinds = vm::generate::kinds_text(vm::generate::kinds_of(boards[r.level]));
    // A negative value means there is no plan that breaks every switch, so there is no beam to
    // follow and the column stays empty.
    if (r.full >= 0)
      row.beside = vm::generate::kinds_text(
          vm::generate::beam_kinds(vm::game::level_string(places, r.level), r.full_win));
    row.verdict = vm::solver::result_line(r);
    // A level that is solved but has no plan breaking every switch counts as not proven too.
    if (r.outcome != vm::solver::verdict::solved || r.full < 0) ++failed;
    for (const auto& [other, b] : boards) {
      if (other == r.level) continue;
      const double l = vm::generate::likeness(boards[r.level], b);
      // The first other level is taken even at a likeness of 0. After that only a greater likeness
      // replaces it, so on a tie the lowest level number stays, as the map runs in ascending
      // order.
      if (row.nearest < 0 || l > row.likeness) {
        row.nearest = other;
        row.likeness = l;
      }
    }
    rows.push_back(row);
  });
  std::ofstream(out + "/measures.tsv") << vm::generate::write_rows(rows);

  std::string md =
      "# The level set\n\nMade by `make levels-report`. Measures are of the winning plan that "
      "breaks every switch: moves (mirrors turned, each any number of positions one way), turns "
      "(positions), boards the search reached, mirrors moved and live frames to the win. "
      "Likeness is the (cell, kind) pairs shared with the nearest level over the element count "
      "of the larger; by the beam, the kinds on or beside the beam of the plan after each of its "
      "moves. The contact sheet `contact_sheet.png` has a row a robot, pack by pack.\n\n"
      "| level | pack | robot | # | moves | turns | boards | mirrors | frames | kinds | nearest "
      "| likeness | by the beam | verdict "
      "|\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& r : rows) {
    char like[16];
    std::snprintf(like, sizeof like, "%.2f", r.likeness);
    // Robot and place in the robot count from 0 in the slot and are shown from 1; the pack number
    // is shown as it is.
    md += "| " + std::to_string(r.level) + " | " + std::to_string(r.at.pack) + " | " +
          std::to_string(r.at.robot + 1) + " | " + std::to_string(r.at.index + 1) + " | " +
          std::to_string(r.m.moves) + " | " + std::to_string(r.m.turns) + " | " +
          std::to_string(r.m.states) + " | " + std::to_string(r.m.mirrors) + " | " +
          std::to_string(r.m.frames) + " | " + r.kinds + " | " + std::to_string(r.nearest) + " | " +
          like + " | " + r.beside + " | " + r.verdict + " |\n";
  }
  md +=
      "\n## Robots\n\n| pack | robot | levels | median moves | median boards | median mirrors "
      "| median frames |\n|---|---|---|---|---|---|---|\n";
  std::map<std::pair<int, int>, std::vector<const vm::generate::report_row*>> by_robot;
  // These are pointers into rows, so nothing may be added to rows from here on. The map's key puts
  // the robots in pack order whatever order the results came in.
  for (const auto& r : rows) by_robot[{r.at.pack, r.at.robot}].push_back(&r);
  for (const auto& [key, rs] : by_robot) {
    std::vector<double> m[4];
    for (const auto* r : rs) {
      m[0].push_back(r->m.moves);
      m[1].push_back(double(r->m.states));
      m[2].push_back(r->m.mirrors);
      m[3].push_back(r->m.frames);
    }
    char line[200];
    std::snprintf(line, sizeof line, "| %d | %d | %zu | %.1f | %.1f | %.1f | %.1f |\n", key.first,
                  key.second + 1, rs.size(), vm::generate::median(m[0]), vm::generate::median(m[1]),
                  vm::generate::median(m[2]), vm::generate::median(m[3]));
    md += line;
  }
  // The same list goes into the report, to the console and into the exit code.
  const auto faults = vm::generate::curve_faults(rows);
  md += "\n## Curve\n\n";
  if (faults.empty()) md += "Every rule of the curve holds.\n";
  for (const auto& f : faults) md += "- " + f + "\n";
  std::ofstream(out + "/report.md") << md;
  for (const auto& f : faults) std::printf("curve: %s\n", f.c_str());
  std::printf("%zu levels, %d not proven; report in %s\n", rows.size(), failed, out.c_str());
  // Drawn last, so the table and the report are already on disk if the sheet fails.
  if (sheet && !contact_sheet(argv[0], places, named, out + "/contact_sheet.png")) {
    std::fprintf(stderr, "the contact sheet could not be written\n");
    return 1;
  }
  return failed > 0 || !faults.empty() ? 1 : 0;
}
