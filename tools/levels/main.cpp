// voltmender-levels: checks every level of levels.dat for board errors and proves it solvable.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/content_files.h"
#include "levels/parallel_check.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "solver/check.h"

namespace {

// Turns the command line into options, builds the list of levels to check and hands it to
// check_side_by_side, whose worker threads solve them while main's callback prints the results in
// the order asked for. The callback runs on the main thread, so it updates the failed and unproven
// counters without a lock. Bad arguments or an absent levels.dat end the run with status 2 before
// any level is checked; after that the status is 1 if a level failed and 0 otherwise, unproven
// levels included.
const char* const usage =
    "usage: voltmender-levels [--data-dir DIR] [--level N] [--budget-states N]\n"
    "                         [--time-limit SECONDS] [--jobs N] [--quiet] [--verbose]\n"
    "  --data-dir DIR       the content folder (default: data beside the program, else ./data)\n"
    "  --level N            check only global level N\n"
    "  --budget-states N    boards one level's search may reach (default 200000)\n"
    "  --time-limit SECONDS time one level's search may take (default 120)\n"
    "  --jobs N             levels checked side by side (default: one a core)\n"
    "  --quiet              print only the levels that are not ok, and the total\n"
    "  --verbose            also print each level's board and its solutions\n";

struct options {
  std::string data_dir;
  int level = -1;
  vm::solver::search_limits limits;
  int jobs = 0;  // levels checked side by side; 0: one a core
  bool quiet = false;
  bool verbose = false;
  bool help = false;
};

// Accepts text only if strtoll reads it to the end as a non-negative number: "12" gives 12, while
// "12x" stops at the x and "-3" fails the sign test. The empty string needs its own test, because
// strtoll would stop at its terminator and yield 0.
std::optional<long long> whole_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || v < 0) return std::nullopt;
  return v;
}

std::optional<options> parse(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop does not read
    // it again as an option. After the last argument there is none, and i stays put.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--data-dir") {
      const auto v = value();
      if (!v) return std::nullopt;
      o.data_dir = *v;
    } else if (a == "--level" || a == "--budget-states" || a == "--time-limit" || a == "--jobs") {
      const auto v = value();
      const auto n = v ? whole_number(*v) : std::nullopt;
      if (!n) return std::nullopt;
      // The job count is cut to 1024 while still a long long, so 5000000000 becomes 1024 before
      // the narrowing to int. A value of 0 keeps its meaning of one worker a core.
      if (a == "--level")
        o.level = int(*n);
      else if (a == "--budget-states")
        o.limits.max_states = std::size_t(*n);
      else if (a == "--jobs")
        o.jobs = int(std::min<long long>(*n, 1024));
      else
        o.limits.max_seconds = double(*n);
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// Where a solution leaves the mirrors: " (7,4)=4 (12,1)=28".
std::string final_positions(const std::string& level, const std::vector<vm::solver::turn>& turns) {
  std::string out;
  for (const vm::game::element_record& r : vm::solver::read_board(level).records) {
    if (r.code != 1) continue;  // mirrors
    // Starts from the record's first byte and adds this mirror's turns, going round at 32
    // positions: a mirror at 30 turned by +3 ends at 1. A mirror that no turn names is listed at
    // its starting position.
    int p = r.bytes[0];
    for (const vm::solver::turn& t : turns) {
      if (t.column == r.column && t.row == r.row) p = int(vm::wrap(p + t.steps, 32));
    }
    out += " (" + std::to_string(r.column) + "," + std::to_string(r.row) + ")=" + std::to_string(p);
  }
  return out;
}

std::string default_data_dir() {
  // SDL_GetBasePath returns null when it cannot tell the folder, and otherwise a string that ends
  // in a separator and belongs to the caller, so it is copied before SDL_free.
  if (char* p = SDL_GetBasePath()) {
    const std::string beside = std::string(p) + "data";
    SDL_free(p);
    if (std::filesystem::is_directory(beside)) return beside;
  }
  return "data";
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<options> opts = parse(argc, argv);
  if (!opts) {
    std::fputs(usage, stderr);
    return 2;
  }
  if (opts->help) {
    std::fputs(usage, stdout);
    return 0;
  }
  // The board's own log lines repeat what the checker reports.
  vm::log_to_stderr(false);
  const std::string data_dir = opts->data_dir.empty() ? default_data_dir() : opts->data_dir;
  vm::file_places places;
  places.data_dir = data_dir;
  if (!std::filesystem::exists(vm::game::levels_file_path(places))) {
    std::fprintf(stderr, "no levels.dat in %s\n", data_dir.c_str());
    return 2;
  }

  std::vector<int> levels;
  if (opts->level >= 0)
    levels.push_back(opts->level);
  else
    for (int n = 0; n <= vm::game::levels_highest(places); ++n) levels.push_back(n);

  const auto began = std::chrono::steady_clock::now();
  int failed = 0, unproven = 0;
  const int workers = opts->jobs > 0 ? opts->jobs : vm::levels::default_workers();
  vm::levels::check_side_by_side(
      places, levels, opts->limits, workers, [&](const vm::solver::level_result& r) {
        const int n = r.level;
        // A level is ok only with both a solution and one that breaks every switch. Solved without
        // the second, it is still printed under --quiet, though it counts as neither failed nor
        // unproven.
        const bool ok = r.outcome == vm::solver::verdict::solved && r.full >= 0;
        if (vm::solver::level_failed(r))
          ++failed;
        else if (r.outcome == vm::solver::verdict::not_proven)
          ++unproven;
        if (opts->quiet && ok) return;
        std::printf("%s\n", vm::solver::result_line(r).c_str());
        for (const std::string& w : r.warnings)
          std::printf("level %d: warning: %s\n", n, w.c_str());
        if (opts->verbose) {
          const std::string level = vm::game::level_string(places, n);
          if (r.outcome != vm::solver::verdict::errors) {
            const auto& plan = r.full >= 0 ? r.full_win.moves : r.shortest.moves;
            for (const std::string& p : vm::solver::replay(level, plan).pictures)
              std::printf("%s", p.c_str());
          }
          if (r.fewest >= 0) {
            std::printf("  shortest: %d moves, %d turns, won at frame %d, meter peak %d: %s\n",
                        r.fewest_moves, r.fewest, r.shortest.won_at, r.shortest.peak_meter,
                        vm::solver::describe_moves(r.shortest.moves).c_str());
            std::printf("  mirrors that move:");
            for (const auto& [c, row] : r.shortest.mirrors()) std::printf(" (%d,%d)", c, row);
            std::printf("\n");
          }
          if (r.full >= 0) {
            std::printf("  100%%:     %d moves, %d turns, won at frame %d, meter peak %d: %s\n",
                        r.full_moves, r.full, r.full_win.won_at, r.full_win.peak_meter,
                        vm::solver::describe_moves(r.full_win.moves).c_str());
            std::printf("  100%% ends with the mirrors at:%s\n",
                        final_positions(level, r.full_turns).c_str());
          }
          std::printf("  %zu boards, %zu moves played out, %zu frames, %zu undecided, %.3f s\n",
                      r.states, r.simulated, r.frames, r.undecided, r.seconds);
        }
        // Output to a pipe or file is usually buffered in blocks, so without this flush finished
        // levels might not show until the buffer filled or the program ended.
        std::fflush(stdout);
      });
  // Wall time of the whole run; with several workers the levels' own seconds can add up to more.
  const double total =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (unproven > 0) {
    std::printf("warning: %d level%s not proven\n", unproven, unproven == 1 ? "" : "s");
  }
  std::printf("%zu level%s checked in %.2f s\n", levels.size(), levels.size() == 1 ? "" : "s",
              total);
  return failed > 0 ? 1 : 0;
}
