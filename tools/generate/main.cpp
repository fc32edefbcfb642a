// voltmender-generate: makes candidate levels and proves them (pool), then lays the chosen ones
// into the packs on a rising curve (place). Run by hand; the build never runs it.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/content_files.h"
#include "generate/level_set.h"
#include "generate/maker.h"
#include "levels/parallel_check.h"
#include "platform/log.h"
#include "solver/check.h"
#include "solver/sim.h"

namespace {

using vm::generate::measures;
using kind_mask = std::uint32_t;  // a bit a type code

kind_mask mask_of(const std::vector<int>& kinds) {
  kind_mask m = 0;
  for (const int k : kinds) m |= kind_mask(1) << k;
  return m;
}

const char* const usage =
    "usage: voltmender-generate pool --seed S --count N [--jobs N] --out FILE\n"
    "       voltmender-generate place --pool FILE [--data-dir DIR] [--seed S] [--easy-boards N]\n"
    "  pool   makes N candidate boards from seed S, tiers cycling from gentle to hard, and keeps\n"
    "         the ones the solver proves (a line each: tier, measures, theme, level string)\n"
    "  place  keeps the shipped levels in their slots and fills the packs' other slots from the\n"
    "         pool, every robot's medians at least its predecessor's, each kind the tutorial\n"
    "         does not use first met in an easy level (at most 4 moves, boards in the lowest\n"
    "         third of its pack's) built around it, made for the kind when the pool has none\n"
    "         among those of at most N boards (default 40); rewrites\n"
    "         levels.dat and the pack files of DIR (default: data)\n";

struct candidate {
  int id = 0;
  int tier = 0;
  measures m;
  std::string theme;
  std::string level;
  kind_mask kinds = 0;
  kind_mask beside = 0;  // kinds on or beside the plan's beam; known for easy candidates only
  bool easy = false;     // few moves and boards: worth a look as a kind's first level
};

std::string arg(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return argv[i + 1];
  return fallback;
}

vm::solver::search_limits generation_limits() {
  vm::solver::search_limits l;
  l.max_states = 120000;
  l.max_seconds = 20;
  return l;
}

// A board worth keeping: proven with every switch broken, no warnings, more than one move.
bool keep(const vm::solver::level_result& r) {
  return r.outcome == vm::solver::verdict::solved && r.errors.empty() && r.warnings.empty() &&
         r.full >= 0 && r.full_moves >= 2;
}

int pool(int argc, char** argv) {
  const std::uint64_t seed = std::stoull(arg(argc, argv, "--seed", "1"));
  const int count = std::stoi(arg(argc, argv, "--count", "1000"));
  const int jobs = std::stoi(arg(argc, argv, "--jobs", "8"));
  const std::string out_path = arg(argc, argv, "--out", "");
  if (out_path.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  std::atomic<int> next{0}, kept{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < jobs; ++t) {
    pool.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        const int tier = i % (vm::generate::highest_tier + 1);
        const vm::generate::made_board b =
            vm::generate::make_board(seed * 1000003ULL + std::uint64_t(i), tier);
        if (b.records.empty()) continue;
        const std::string level = vm::game::write_level(b.records);
        const vm::solver::level_result r =
            vm::solver::check_level_string(level, i, generation_limits());
        if (!keep(r)) continue;
        const measures m = vm::generate::measures_of(r);
        lines[std::size_t(i)] = std::to_string(i) + "\t" + std::to_string(tier) + "\t" +
                                std::to_string(m.moves) + "\t" + std::to_string(m.turns) + "\t" +
                                std::to_string(m.states) + "\t" + std::to_string(m.mirrors) + "\t" +
                                std::to_string(m.frames) + "\t" + b.theme + "\t" + level;
        ++kept;
      }
    });
  }
  for (std::thread& t : pool) t.join();
  std::ofstream out(out_path);
  for (const std::string& l : lines)
    if (!l.empty()) out << l << "\n";
  std::printf("%d of %d candidates proven and kept\n", int(kept), count);
  return 0;
}

std::vector<candidate> read_pool(const std::string& path) {
  std::vector<candidate> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string x;
    while (std::getline(s, x, '\t')) f.push_back(x);
    if (f.size() != 9) continue;
    candidate c;
    c.id = std::stoi(f[0]);
    c.tier = std::stoi(f[1]);
    c.m = {std::stoi(f[2]), std::stoi(f[3]), std::stol(f[4]), std::stoi(f[5]), std::stoi(f[6])};
    c.theme = f[7];
    c.level = f[8];
    out.push_back(c);
  }
  return out;
}

// One robot of the plan: its shipped levels (fixed) and the slots to fill.
struct robot_plan {
  int pack = 0, robot = 0, draw = 0;
  std::vector<measures> shipped;
  std::vector<int> shipped_levels;
  int fill = 0;
  bool hard = false;        // six moves over four mirrors on every level
  std::vector<int> chosen;  // pool indexes
};

double measure(const measures& m, int k) {
  switch (k) {
    case 0:
      return m.moves;
    case 1:
      return double(m.states);
    case 2:
      return m.mirrors;
    default:
      return m.frames;
  }
}

double robot_median(const robot_plan& r, const std::vector<candidate>& c, int k) {
  std::vector<double> v;
  for (const measures& m : r.shipped) v.push_back(measure(m, k));
  for (const int i : r.chosen) v.push_back(measure(c[std::size_t(i)].m, k));
  return vm::generate::median(v);
}

// What a level shows a player first: its kinds, those by the beam, and its measures.
struct shown {
  kind_mask kinds = 0, beside = 0;
  measures m;
};

// The shipped levels' side of the plan, and the order new levels take within a robot.
struct placing {
  kind_mask taught = 0;        // the tutorial's kinds
  std::vector<shown> shipped;  // by global number
  std::vector<double> score;   // by candidate
};

// Within a robot: gentlest first, the most moves last.
void order_new(std::vector<int>& chosen, const std::vector<candidate>& c, const placing& placed) {
  std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
    const measures &x = c[std::size_t(a)].m, &y = c[std::size_t(b)].m;
    if (x.moves != y.moves) return x.moves < y.moves;
    return placed.score[std::size_t(a)] < placed.score[std::size_t(b)];
  });
}

// Kinds whose first appearance, in play order, is in a level that is hard or not built round
// it; easy as the report has it: few moves, and boards within the lowest third of the pack's.
double intro_faults(const std::vector<robot_plan>& robots, const std::vector<candidate>& c,
                    const placing& placed) {
  std::map<int, std::vector<long>> boards;  // by pack
  for (const robot_plan& r : robots) {
    for (const int n : r.shipped_levels)
      boards[r.pack].push_back(placed.shipped[std::size_t(n)].m.states);
    for (const int i : r.chosen) boards[r.pack].push_back(c[std::size_t(i)].m.states);
  }
  std::map<int, long> easy_boards;
  for (auto& [pack, b] : boards) {
    std::nth_element(b.begin(), b.begin() + long(b.size() - 1) / 3, b.end());
    easy_boards[pack] = b[(b.size() - 1) / 3];
  }
  kind_mask met = placed.taught;
  int faults = 0;
  for (const robot_plan& r : robots) {
    auto meet = [&](const shown& s) {
      const kind_mask fresh = s.kinds & ~met;
      const bool easy = s.m.moves <= 4 && s.m.states <= easy_boards[r.pack];
      faults += std::popcount(fresh & ~(easy ? s.beside : 0));
      met |= s.kinds;
    };
    for (const int n : r.shipped_levels) meet(placed.shipped[std::size_t(n)]);
    std::vector<int> order = r.chosen;
    order_new(order, c, placed);
    for (const int i : order) {
      const candidate& x = c[std::size_t(i)];
      meet({x.kinds, x.beside, x.m});
    }
  }
  return faults;
}

// How far the plan is from the rules: each median below its predecessor's, in shares of it.
double faults(const std::vector<robot_plan>& robots, const std::vector<candidate>& c,
              const placing& placed) {
  double cost = 0;
  for (std::size_t i = 1; i < robots.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const double a = robot_median(robots[i - 1], c, k), b = robot_median(robots[i], c, k);
      if (b < a) cost += 1 + (a - b) / std::max(1.0, a);
    }
  cost += intro_faults(robots, c, placed);
  // The robot's last level, its hardest new one, has at least the moves of its shipped ones.
  for (const robot_plan& r : robots) {
    int shipped = 0, added = 0;
    for (const measures& m : r.shipped) shipped = std::max(shipped, m.moves);
    for (const int i : r.chosen) added = std::max(added, c[std::size_t(i)].m.moves);
    if (added < shipped) cost += 1 + shipped - added;
  }
  return cost;
}

// Runs work(i) for i below n on eight threads.
template <class F>
void side_by_side(int n, F work) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = next++; i < n; i = next++) work(i);
    });
  for (std::thread& t : threads) t.join();
}

// Whether the beam as the board starts is overloaded within its first two seconds of play:
// a player would meet a red, looping beam before having looked at the board.
bool overloaded_at_start(const std::vector<vm::game::element_record>& b) {
  vm::solver::simulator opening(vm::solver::start_state(b, vm::solver::standard_opening));
  for (int f = 0; f < 120; ++f) {
    opening.frame();
    if (opening.walk().overload) return true;
  }
  return false;
}

bool alike_any(const std::vector<vm::game::element_record>& b,
               const std::vector<std::vector<vm::game::element_record>>& kept) {
  for (const auto& k : kept)
    if (vm::generate::likeness(b, k) >= 0.4) return true;
  return false;
}

int place(int argc, char** argv) {
  const std::string pool_path = arg(argc, argv, "--pool", "");
  const std::string data_dir = arg(argc, argv, "--data-dir", "data");
  const std::uint64_t seed = std::stoull(arg(argc, argv, "--seed", "1"));
  const long easy_boards = std::stol(arg(argc, argv, "--easy-boards", "40"));
  auto is_easy = [&](const measures& m) { return m.moves <= 4 && m.states <= easy_boards; };
  if (pool_path.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  vm::file_places places;
  places.data_dir = data_dir;
  std::vector<candidate> cands = read_pool(pool_path);

  // The shipped levels and their measures.
  const int shipped_highest = vm::game::levels_highest(places);
  std::vector<std::string> shipped_text;
  std::vector<std::vector<vm::game::element_record>> boards;
  for (int n = 0; n <= shipped_highest; ++n) {
    shipped_text.push_back(vm::game::level_string(places, n));
    boards.push_back(vm::game::read_level(shipped_text.back()).records);
  }
  std::vector<measures> shipped_m(std::size_t(shipped_highest) + 1);
  placing placed;
  placed.shipped.resize(std::size_t(shipped_highest) + 1);
  std::vector<int> all;
  for (int n = 0; n <= shipped_highest; ++n) all.push_back(n);
  vm::levels::check_side_by_side(places, all, {}, 8, [&](const vm::solver::level_result& r) {
    const std::size_t n = std::size_t(r.level);
    shipped_m[n] = vm::generate::measures_of(r);
    placed.shipped[n] = {mask_of(vm::generate::kinds_of(boards[n])),
                         mask_of(vm::generate::beam_kinds(shipped_text[n], r.full_win)),
                         shipped_m[n]};
    // A hand-made board stays as it is: only its being easy can count.
    placed.shipped[n].beside = ~kind_mask(0);
  });
  for (int k = 1; k <= vm::game::robot_level_count(places, 0, 0); ++k)
    placed.taught |= placed.shipped[std::size_t(vm::game::robot_level(places, 0, 0, k))].kinds;

  // Candidates too like a shipped level or one kept before them are dropped, and so is a board
  // whose beam starts overloaded: it leaves a player no time to look.
  std::vector<candidate> distinct;
  std::vector<std::vector<vm::game::element_record>> kept_boards = boards;
  for (candidate c : cands) {
    const auto b = vm::game::read_level(c.level).records;
    if (overloaded_at_start(b) || alike_any(b, kept_boards)) continue;
    kept_boards.push_back(b);
    c.kinds = mask_of(vm::generate::kinds_of(b));
    c.easy = is_easy(c.m);
    distinct.push_back(c);
  }
  cands = distinct;
  std::printf("%zu distinct candidates\n", cands.size());

  // What the easy ones are built around, from their plans (a small search each).
  side_by_side(int(cands.size()), [&](int i) {
    candidate& c = cands[std::size_t(i)];
    if (!c.easy) return;
    const vm::solver::level_result r =
        vm::solver::check_level_string(c.level, i, generation_limits());
    if (r.full >= 0) c.beside = mask_of(vm::generate::beam_kinds(c.level, r.full_win));
  });

  // A kind no easy candidate is built around gets boards made around it.
  for (int kind = 0; kind < vm::game::element_type_count; ++kind) {
    const kind_mask bit = kind_mask(1) << kind;
    if (placed.taught & bit) continue;
    int around = 0;
    for (const candidate& c : cands) around += c.easy && (c.beside & bit) ? 1 : 0;
    if (around >= 3) continue;
    std::mutex found;
    std::vector<candidate> made;
    side_by_side(800, [&](int i) {
      {
        const std::lock_guard<std::mutex> lock(found);
        if (int(made.size()) + around >= 4) return;
      }
      const std::uint64_t board_seed =
          (seed * 7919 + std::uint64_t(kind)) * 1000003ULL + std::uint64_t(i);
      const vm::generate::made_board b = vm::generate::make_board(board_seed, i % 3, kind);
      if (b.records.empty() || overloaded_at_start(b.records)) return;
      const std::string level = vm::game::write_level(b.records);
      const vm::solver::level_result r =
          vm::solver::check_level_string(level, i, generation_limits());
      if (!keep(r)) return;
      candidate c;
      c.id = -1;
      c.tier = i % 3;
      c.m = vm::generate::measures_of(r);
      c.theme = b.theme;
      c.level = level;
      c.kinds = mask_of(vm::generate::kinds_of(b.records));
      c.beside = mask_of(vm::generate::beam_kinds(level, r.full_win));
      c.easy = is_easy(c.m);
      if (!c.easy || !(c.beside & bit)) return;
      const std::lock_guard<std::mutex> lock(found);
      if (int(made.size()) + around >= 4 || alike_any(b.records, kept_boards)) return;
      kept_boards.push_back(b.records);
      made.push_back(c);
    });
    std::printf("kind %d: %d easy candidates built around it, %zu made for it\n", kind, around,
                made.size());
    cands.insert(cands.end(), made.begin(), made.end());
  }

  // The plan: three shipped levels then five new ones in each of the first three robots, seven
  // new ones in each robot after them.
  std::vector<robot_plan> robots;
  int extra_draw[3] = {0, 4, 9};
  for (int p = 1; p <= 2; ++p) {
    for (int b = 0; b < 8; ++b) {
      robot_plan r;
      r.pack = p;
      r.robot = b;
      const int old_robots = vm::game::pack_robot_count(places, p);
      if (b < old_robots) {
        r.draw = vm::game::robot_draw(places, p, b);
        for (int k = 1; k <= vm::game::robot_level_count(places, p, b); ++k) {
          const int n = vm::game::robot_level(places, p, b, k);
          r.shipped_levels.push_back(n);
          r.shipped.push_back(shipped_m[std::size_t(n)]);
        }
        r.fill = 8 - int(r.shipped.size());
      } else {
        r.draw = extra_draw[p]++;
        r.fill = 7;
      }
      r.hard = p == 2 && b >= 6;
      robots.push_back(r);
    }
  }

  // First guess: the candidates by a blend of their measures' ranks, dealt out in order.
  std::vector<double>& score = placed.score;
  score.assign(cands.size(), 0);
  for (int k = 0; k < 4; ++k) {
    std::vector<std::size_t> order(cands.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return measure(cands[a].m, k) < measure(cands[b].m, k);
    });
    for (std::size_t r = 0; r < order.size(); ++r) score[order[r]] += double(r) / order.size();
  }
  std::vector<int> by_score(cands.size());
  for (std::size_t i = 0; i < by_score.size(); ++i) by_score[i] = int(i);
  std::sort(by_score.begin(), by_score.end(), [&](int a, int b) { return score[a] < score[b]; });
  auto hard_enough = [&](int i) {
    return cands[std::size_t(i)].m.moves >= 6 && cands[std::size_t(i)].m.mirrors >= 4;
  };
  int needed = 0;
  for (const robot_plan& r : robots) needed += r.fill;
  if (int(cands.size()) < needed) {
    std::fprintf(stderr, "only %zu candidates for %d slots\n", cands.size(), needed);
    return 1;
  }
  // Spread the picks over the whole range, the hard robots from the hard end.
  std::vector<int> hard_ones, rest;
  for (const int i : by_score) (hard_enough(i) ? hard_ones : rest).push_back(i);
  int hard_slots = 0;
  for (const robot_plan& r : robots) hard_slots += r.hard ? r.fill : 0;
  if (int(hard_ones.size()) < hard_slots) {
    std::fprintf(stderr, "only %zu hard candidates for %d slots\n", hard_ones.size(), hard_slots);
    return 1;
  }
  std::vector<int> hard_pick(hard_ones.end() - hard_slots, hard_ones.end());
  std::vector<int> easy;
  for (const int i : by_score)
    if (std::find(hard_pick.begin(), hard_pick.end(), i) == hard_pick.end()) easy.push_back(i);
  const int easy_slots = needed - hard_slots;
  std::vector<int> unused;
  {
    std::vector<int> picked;
    for (int s = 0; s < easy_slots; ++s)
      picked.push_back(easy[std::size_t(double(s) * double(easy.size()) / easy_slots)]);
    for (const int i : easy)
      if (std::find(picked.begin(), picked.end(), i) == picked.end()) unused.push_back(i);
    std::size_t at = 0, hard_at = 0;
    for (robot_plan& r : robots)
      for (int s = 0; s < r.fill; ++s)
        r.chosen.push_back(r.hard ? hard_pick[hard_at++] : picked[at++]);
  }

  // Then swaps, between robots or with unused candidates, while they lower the faults.
  std::mt19937_64 rng(seed);
  double cost = faults(robots, cands, placed);
  for (int round = 0; round < 400000 && cost > 0; ++round) {
    const std::size_t a = rng() % robots.size();
    if (robots[a].hard) continue;
    const std::size_t ai = rng() % robots[a].chosen.size();
    const bool with_unused = !unused.empty() && rng() % 3 == 0;
    std::size_t b = 0, bi = 0;
    if (with_unused) {
      bi = rng() % unused.size();
      std::swap(robots[a].chosen[ai], unused[bi]);
    } else {
      b = rng() % robots.size();
      if (robots[b].hard) continue;
      bi = rng() % robots[b].chosen.size();
      std::swap(robots[a].chosen[ai], robots[b].chosen[bi]);
    }
    const double now = faults(robots, cands, placed);
    if (now <= cost) {
      cost = now;
    } else if (with_unused) {
      std::swap(robots[a].chosen[ai], unused[bi]);
    } else {
      std::swap(robots[a].chosen[ai], robots[b].chosen[bi]);
    }
  }
  std::printf("curve faults left: %.2f\n", cost);

  std::printf("kinds first met in a level that does not introduce them: %.0f\n",
              intro_faults(robots, cands, placed));
  for (robot_plan& r : robots) order_new(r.chosen, cands, placed);

  // Global numbers follow the slots: pack 1 then pack 2, robot by robot.
  int next_level = shipped_highest + 1;
  std::string levels;
  {
    std::ifstream in(vm::game::levels_file_path(places), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    levels = text.str();
  }
  std::string added;
  std::map<int, std::vector<int>> robot_levels;  // robot index in `robots` -> global numbers
  for (std::size_t i = 0; i < robots.size(); ++i) {
    robot_levels[int(i)] = robots[i].shipped_levels;
    for (const int c : robots[i].chosen) {
      const candidate& cand = cands[std::size_t(c)];
      added += "; " + std::to_string(next_level) + " " + cand.theme + "\n" +
               std::to_string(next_level) + "=" + cand.level + "\n";
      robot_levels[int(i)].push_back(next_level++);
    }
  }
  const std::string old_count = "levels=" + std::to_string(shipped_highest);
  const std::size_t at = levels.find(old_count);
  if (at == std::string::npos) return 1;
  levels.replace(at, old_count.size(), "levels=" + std::to_string(next_level - 1));
  if (!levels.empty() && levels.back() != '\n') levels += "\n";
  levels += added;
  std::ofstream(vm::game::levels_file_path(places), std::ios::binary) << levels;
  for (int p = 1; p <= 2; ++p) {
    std::string pack = "; Pack " + std::to_string(p) + " (pack " + std::to_string(p) +
                       "): its robots and the global numbers of their levels\n[HEADER]\n"
                       "robots=8\n";
    for (std::size_t i = 0; i < robots.size(); ++i) {
      if (robots[i].pack != p) continue;
      const auto& ls = robot_levels[int(i)];
      pack += "\n[ROBOT_" + std::to_string(robots[i].robot) +
              "]\nlevels=" + std::to_string(ls.size()) +
              "\ndraw=" + std::to_string(robots[i].draw) + "\n";
      for (std::size_t k = 0; k < ls.size(); ++k)
        pack += "level_" + std::to_string(k + 1) + "=" + std::to_string(ls[k]) + "\n";
    }
    std::ofstream(vm::game::pack_file_path(places, p), std::ios::binary) << pack;
  }
  std::printf("%d levels in all\n", next_level);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vm::log_to_stderr(false);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "pool") return pool(argc, argv);
  if (mode == "place") return place(argc, argv);
  std::fputs(usage, mode == "--help" ? stdout : stderr);
  return mode == "--help" ? 0 : 2;
}
