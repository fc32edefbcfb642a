// Plays a level on the game's own board, headless, turn by turn, to find its fewest-turn solutions.
//
// A world cannot be copied, so a searched board is kept as a key of what can change on it
// (which elements are left, which are sunk, lever throws, mirror positions, switch strength)
// and is brought back by loading the level afresh and putting those fields back. Every
// trace, reflection, lever throw and explosion comes from running the game's frames.
#include "levels/checker.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

#include "art/catalogue.h"
#include "board/controller.h"
#include "board/doors.h"
#include "board/element.h"
#include "board/emitter.h"
#include "board/explosion.h"
#include "board/levelparser.h"
#include "board/lever.h"
#include "board/mine.h"
#include "board/mirror.h"
#include "board/random_mirror.h"
#include "board/ray.h"
#include "board/receiver.h"
#include "board/switch_element.h"
#include "board/teleport.h"
#include "board/walls.h"
#include "content/content_files.h"
#include "content/globals.h"
#include "content/helpers.h"
#include "content/upcalls.h"
#include "platform/files.h"
#include "platform/headless/headless_kit.h"
#include "platform/world.h"
#include "play/game_gui.h"
#include "startup/scenes.h"

namespace vm::levels {
namespace {

using game::board_columns;
using game::board_rows;
using game::g_gameobj;

constexpr int cell_count = board_columns * board_rows;
using cell_set = std::bitset<cell_count>;

int cell_index(int column, int row) { return row * board_columns + column; }

std::string cell_name(int column, int row) {
  return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// -- the headless game ----------------------------------------------------------------

// What a searched board can change of an element, and so what its key holds.
enum class part { fixed, mirror, turning, switch_, lever, random };

// The playground of one level on the recording and fake services. Each load is a fresh world
// started exactly as the game starts the playground scene.
class playground final {
 public:
  playground(const std::string& data_dir, int level) : level_(level) {
    art::register_all();
    // Every load reads the level afresh; a content folder of this level alone keeps that read
    // short. The string is the shipped one, read through the same loader.
    file_places from;
    from.data_dir = data_dir;
    data_dir_ = content_.path();
    atomic_write(
        join_path(data_dir_, "levels.dat"),
        "; one level to check\n[HEADER]\nbytes=" + std::to_string(game::levels_bytes(from)) +
            "\nlevels=" + std::to_string(level) + "\n\n[DATA]\n" + std::to_string(level) + "=" +
            game::level_string(from, level) + "\n");
  }
  ~playground() { world_.reset(); }
  playground(const playground&) = delete;
  playground& operator=(const playground&) = delete;

  world& load() {
    world_.reset();
    world_ = std::make_unique<world>(kit_.svc(), 1);
    world& w = *world_;
    w.places.data_dir = data_dir_;
    w.places.save_dir = save_.path();
    w.places.working_dir = save_.path();
    game::reset_globals(w);
    game::globals& g = game::glob(w);
    g.vol_sfx = 0;
    g.vol_mus = 0;
    g.directional = 0;  // no rotate buttons: turns are made by the search
    g.level_selected = level_;
    game::register_scenes(w);
    w.find_scene("playground")->start = [](world& wd) { wd.create<game::levelparser>(0, 0); };
    game::upcalls_of(w).create_controller = [](world& wd) { wd.create<game::game_gui>(0, 0); };
    w.start_scene("playground");
    // The search plays the attempt itself: it is live from the first frame, without the
    // opening curtain that makes it live in the game.
    if (game::board_controller* c = game::controller(w)) c->active = 1;
    return w;
  }

  // One whole frame, drawing included: explosions remove their elements when drawn.
  void frame() {
    world_->frame();
    kit_.recording()->clear();
    kit_.end_frame();
  }

  world& w() { return *world_; }

 private:
  int level_;
  temp_folder content_{"voltmender-levels"};
  std::string data_dir_;
  // For whatever the board saves (achievements write the settings file).
  temp_folder save_{"voltmender-levels"};
  headless_kit kit_;
  std::unique_ptr<world> world_;
};

// -- what the beam touches ----------------------------------------------------------------

void mark_cell(cell_set& s, double cx, double cy) {
  if (cx >= 0 && cx < board_columns && cy >= 0 && cy < board_rows) {
    s.set(std::size_t(cell_index(int(cx), int(cy))));
  }
}

void mark(cell_set& s, double x, double y) {
  const double fx = std::floor(x / 64), fy = std::floor(y / 64);
  mark_cell(s, fx, fy);
  // The tracer finds cells by truncating division, which differs from flooring only left
  // of and above the board, where it finds the edge cells.
  if (x < 0 || y < 0) mark_cell(s, std::trunc(x / 64), std::trunc(y / 64));
}

// Every cell the drawn beam passes over, with the few pixels the tracer looks ahead past
// where it stops. The tracer's look-ahead points stand at least four pixels inside their
// cell along every axis the beam moves on (and exactly on a line along the others), so
// samples two pixels apart along each segment find every cell it looked into.
cell_set beam_cells(const std::vector<game::ray_point>& coords) {
  cell_set s;
  for (std::size_t i = 0; i < coords.size(); ++i) {
    mark(s, coords[i].x, coords[i].y);
    if (i == 0 || coords[i].flag != 1) continue;  // a teleport jump crosses nothing
    const game::ray_point& a = coords[i - 1];
    const game::ray_point& b = coords[i];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0) continue;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double ex = b.x + ux * 9, ey = b.y + uy * 9;
    // Along a row or a column every cell between the ends is crossed.
    const double step = (ux == 0 || uy == 0) ? 32 : 2;
    const int steps = int(std::ceil((len + 9) / step));
    for (int k = 1; k <= steps; ++k) {
      const double t = double(k) / steps;
      mark(s, a.x + (ex - a.x) * t, a.y + (ey - a.y) * t);
    }
  }
  return s;
}

// -- searched boards ----------------------------------------------------------------------

struct element_info {
  part kind = part::fixed;
  int column = 0;
  int row = 0;
  std::size_t flags_at = 0;  // offset of the element's flags in a key
  std::size_t value_at = 0;  // offset of its mirror position or switch strength, 0 for none
};

enum flag_bits : unsigned char { f_alive = 1, f_sunk = 2, f_lever_frame = 4, f_touche = 8 };

// How a played turn (or the start) ended.
struct settled {
  std::string key;
  cell_set touched;  // the beam's cells as it settled
  cell_set swept;    // every cell the beam touched on the way
  bool contact = false;
  bool full = false;       // contact with every switch broken
  bool undecided = false;  // random or turning parts met the beam, or it never settled
};

int clamp_byte(double v) { return int(std::clamp(std::round(v), 0.0, 255.0)); }

class board_search final {
 public:
  board_search(const std::string& data_dir, int level, const search_limits& limits)
      : game_(data_dir, level), limits_(limits) {}

  // Loads the level once and learns its elements; false when it has no beam.
  bool learn() {
    world& w = game_.load();
    std::size_t at = 1;  // key[0] holds the switch count
    for (g_gameobj* e : w.each<g_gameobj>(true)) {
      element_info info;
      info.column = e->column();
      info.row = e->row();
      if (auto* m = dynamic_cast<game::mirror*>(e)) {
        info.kind = m->turning_rate != 0 ? part::turning : part::mirror;
      } else if (auto* d = dynamic_cast<game::door*>(e)) {
        info.kind = d->turning_rate != 0 ? part::turning : part::fixed;
      } else if (dynamic_cast<game::switch_*>(e)) {
        info.kind = part::switch_;
      } else if (dynamic_cast<game::lever*>(e)) {
        info.kind = part::lever;
      } else if (dynamic_cast<game::random*>(e)) {
        info.kind = part::random;
      }
      info.flags_at = at++;
      if (info.kind == part::mirror || info.kind == part::switch_) info.value_at = at++;
      elements_.push_back(info);
    }
    key_size_ = at;
    // Every load creates the same entities in the same order, so these ids hold for every
    // later load of the level.
    for (const g_gameobj* e : w.each<g_gameobj>(true)) ids_.push_back(e->id());
    return w.first<game::ray>(true) != nullptr;
  }

  // Plays from the level's start until the board settles.
  settled start() {
    game_.load();
    return settle();
  }

  // Brings back a searched board, turns one mirror and plays until the board settles.
  settled play(const std::string& key, std::size_t element, int steps) {
    restore(key);
    if (auto* m = game_.w().get<game::mirror>(ids_[element])) {
      m->turn(steps);
      // The mirror takes up its new angle at its next step; taking it now spares the frame in
      // which a ray stepping before the mirror would trace the settled beam once more.
      m->angle = m->position * 11.25;
      m->frame = m->position;
    }
    return settle();
  }

  const std::vector<element_info>& elements() const { return elements_; }
  world& w() { return game_.w(); }

 private:
  std::string capture() {
    world& w = game_.w();
    std::string key(key_size_, '\0');
    key[0] = char(clamp_byte(game::glob(w).switchs));
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      const element_info& info = elements_[i];
      g_gameobj* e = w.get<g_gameobj>(ids_[i]);
      unsigned char flags = 0;
      if (e) {
        flags |= f_alive;
        if (e->inactive()) flags |= f_sunk;
        if (auto* l = dynamic_cast<game::lever*>(e)) {
          if (l->frame == 1) flags |= f_lever_frame;
          if (l->touche > 0.5) flags |= f_touche;
        }
        if (info.kind == part::mirror) {
          key[info.value_at] = char(int(static_cast<game::mirror*>(e)->position));
        } else if (info.kind == part::switch_) {
          key[info.value_at] = char(clamp_byte(e->byte[3]));
        }
      }
      key[info.flags_at] = char(flags);
    }
    return key;
  }

  void restore(const std::string& key) {
    world& w = game_.load();
    game::glob(w).switchs = double(static_cast<unsigned char>(key[0]));
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      const element_info& info = elements_[i];
      g_gameobj* e = w.get<g_gameobj>(ids_[i]);
      if (!e) continue;
      const auto flags = static_cast<unsigned char>(key[info.flags_at]);
      if (!(flags & f_alive)) {
        // Its removed handler clears its cell of the grid, as when it exploded in play.
        e->destroy();
        continue;
      }
      const bool sunk = flags & f_sunk;
      if (e->inactive() != sunk) e->byte[1] = game::bit_toggle(e->byte[1], 2);
      e->depth_ = sunk ? 0 : game::depth_up;
      e->depth_ch = 0;
      if (auto* l = dynamic_cast<game::lever*>(e)) {
        l->frame = (flags & f_lever_frame) ? 1 : 0;
        l->touche = (flags & f_touche) ? 1 : 0;
        l->timers[game::lever::touch_timer] = (flags & f_touche) ? 2 : -1;
      }
      if (info.kind == part::mirror) {
        auto* m = static_cast<game::mirror*>(e);
        m->position = double(static_cast<unsigned char>(key[info.value_at]));
        m->angle = m->position * 11.25;
        m->frame = m->position;
      } else if (info.kind == part::switch_) {
        e->byte[3] = double(static_cast<unsigned char>(key[info.value_at]));
      }
    }
  }

  bool meets_unforeseeable(const cell_set& touched) {
    world& w = game_.w();
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      const element_info& info = elements_[i];
      if (info.kind != part::random && info.kind != part::turning) continue;
      if (!touched.test(std::size_t(cell_index(info.column, info.row)))) continue;
      const g_gameobj* e = w.get<g_gameobj>(ids_[i]);
      if (e && e->depth_ > 0) return true;
    }
    return false;
  }

  // Runs whole frames until nothing moves: no element sinking or rising, no explosion, no
  // switch wearing under a resting beam, no lever waiting to be released.
  settled settle() {
    world& w = game_.w();
    settled out;
    const game::ray* r = w.first<game::ray>(true);
    if (!r) {
      out.undecided = true;
      out.key = capture() + "u";
      return out;
    }
    const entity_id ray_id = r->id();
    std::vector<game::ray_point> last;
    std::vector<double> strengths(elements_.size());
    for (int f = 1; f <= limits_.max_settle_frames; ++f) {
      for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].kind != part::switch_) continue;
        const entity* e = w.find(ids_[i]);
        strengths[i] = e ? static_cast<const g_gameobj*>(e)->byte[3] : -1;
      }
      game_.frame();
      r = static_cast<const game::ray*>(w.find(ray_id));
      if (f == 1 || r->ray_coords != last) out.touched = beam_cells(r->ray_coords);
      out.swept |= out.touched;
      if (meets_unforeseeable(out.touched)) {
        out.undecided = true;
        out.key = capture() + "u";
        return out;
      }
      if (game::controller_connected(w)) {
        out.contact = true;
        out.full = game::glob(w).switchs <= 0;
        out.key = capture() + "c";
        return out;
      }
      // Nothing left moving means the next frame would trace the same beam again.
      bool still = (f == 1 || r->ray_coords == last) && !w.exists<game::explosion>(true);
      for (std::size_t i = 0; i < elements_.size() && still; ++i) {
        const entity* found = w.find(ids_[i]);
        if (!found) continue;
        const auto* e = static_cast<const g_gameobj*>(found);
        if (e->depth_ch != 0) still = false;
        if (elements_[i].kind == part::switch_ && strengths[i] != e->byte[3]) still = false;
        if (elements_[i].kind == part::lever) {
          const int t = e->timers[game::lever::touch_timer];
          if (t != -1 && t != 2) still = false;
        }
      }
      last = r->ray_coords;
      if (still) {
        out.key = capture();
        return out;
      }
    }
    out.undecided = true;
    out.key = capture() + "u";
    return out;
  }

  playground game_;
  search_limits limits_;
  std::vector<element_info> elements_;
  std::size_t key_size_ = 1;
  std::vector<entity_id> ids_;  // the elements' ids in every load, by record
};

// One board reached by the search.
struct node {
  std::string key;
  cell_set touched;
  int parent = -1;
  int cost = 0;  // turns from the start
  // The turns from the parent board, in order: (element, signed count).
  std::vector<std::pair<int, int>> edge;
  bool contact = false;
  bool full = false;
  bool undecided = false;
};

// The signed fewest turns from one mirror position to another.
int circular(int from, int to) {
  int d = ((to - from) % game::mirror_positions + game::mirror_positions) % game::mirror_positions;
  return d > game::mirror_positions / 2 ? d - game::mirror_positions : d;
}

// The fewest-turn search, cheapest boards first. Turning a mirror the beam does not touch
// changes nothing else on the board, so such turns only matter to the turn after which the
// beam first meets that mirror: the search tries them there, every position at the turns it
// costs, rather than counting out every setting of mirrors the beam never comes near. It
// finds the same fewest turns as trying every turn of every mirror.
class solver final {
 public:
  solver(board_search& search, const search_limits& limits, level_result& res)
      : search_(search), limits_(limits), res_(res), elements_(search.elements()) {}

  // Searches until the fewest-turn 100% solution is found or the search ends; fills in the
  // result's numbers and returns why it was cut short ("" when it was not).
  std::string run(const std::function<double()>& elapsed) {
    {
      settled s = search_.start();
      ++res_.simulated;
      node n;
      n.key = std::move(s.key);
      n.touched = s.touched;
      n.contact = s.contact;
      n.full = s.full;
      n.undecided = s.undecided;
      add(std::move(n));
    }
    for (std::size_t cost = 0; cost < buckets_.size(); ++cost) {
      for (std::size_t k = 0; k < buckets_[cost].size(); ++k) {
        if (nodes_.size() >= limits_.max_states) return "budget";
        if (elapsed() > limits_.max_seconds) return "time";
        const int item = buckets_[cost][k];
        if (item < 0) {
          // A turn waiting for a mirror to be brought to a position beforehand.
          const std::size_t w = std::size_t(-item - 1);
          pending p = std::move(waiting_[w]);
          expand_move(p.parent, p.mirror, p.steps, p.fixed, p.extra);
          continue;
        }
        const node& n = nodes_[std::size_t(item)];
        if (best_.at(n.key) != item) continue;  // a cheaper way here was found later
        if (n.undecided) continue;
        if (n.contact) {
          if (fewest_ < 0) fewest_ = item;
          if (n.full) {
            full_ = item;
            return "";
          }
          continue;
        }
        expand(item);
      }
    }
    return "";
  }

  int fewest() const { return fewest_; }
  int full() const { return full_; }
  std::size_t size() const { return nodes_.size(); }
  const node& at(int i) const { return nodes_[std::size_t(i)]; }

  std::vector<turn> turns_to(int i) const {
    std::vector<turn> out;
    for (; i >= 0 && nodes_[std::size_t(i)].parent >= 0; i = nodes_[std::size_t(i)].parent) {
      const node& n = nodes_[std::size_t(i)];
      for (auto it = n.edge.rbegin(); it != n.edge.rend(); ++it) {
        const element_info& e = elements_[std::size_t(it->first)];
        for (int k = 0; k < std::abs(it->second); ++k) {
          out.push_back({e.column, e.row, it->second > 0 ? 1 : -1});
        }
      }
    }
    std::reverse(out.begin(), out.end());
    return out;
  }

 private:
  bool movable(const std::string& key, const element_info& e) const {
    const auto flags = static_cast<unsigned char>(key[e.flags_at]);
    return e.kind == part::mirror && (flags & f_alive) && !(flags & f_sunk);
  }
  static std::size_t cell_of(const element_info& e) {
    return std::size_t(cell_index(e.column, e.row));
  }

  void add(node n) {
    const auto known = best_.find(n.key);
    if (known != best_.end() && nodes_[std::size_t(known->second)].cost <= n.cost) return;
    if (known == best_.end() && n.undecided) ++res_.undecided;
    const int i = int(nodes_.size());
    const std::size_t cost = std::size_t(n.cost);
    best_[n.key] = i;
    nodes_.push_back(std::move(n));
    if (buckets_.size() <= cost) buckets_.resize(cost + 1);
    buckets_[cost].push_back(i);
  }

  void expand(int i) {
    const std::string key = nodes_[std::size_t(i)].key;
    const cell_set touched = nodes_[std::size_t(i)].touched;
    for (std::size_t m = 0; m < elements_.size(); ++m) {
      // Only a mirror that is up, and not sinking or rising, can be turned; one the beam does
      // not touch is turned only on the way to a turn that brings the beam to it.
      if (!movable(key, elements_[m]) || !touched.test(cell_of(elements_[m]))) continue;
      for (const int steps : {1, -1}) {
        std::vector<std::pair<std::size_t, int>> fixed;
        expand_move(i, m, steps, fixed, 0);
      }
    }
  }

  // Plays a turn of mirror m from the parent board, with the mirrors in `fixed` first brought
  // to the positions given. A mirror the beam meets for the first time since it last left it
  // could have been turned to any position beforehand: each position is tried, once the
  // search has reached the turns it costs.
  void expand_move(int parent, std::size_t m, int steps,
                   std::vector<std::pair<std::size_t, int>>& fixed, int extra) {
    std::string from = nodes_[std::size_t(parent)].key;
    cell_set known = nodes_[std::size_t(parent)].touched;
    const int parent_cost = nodes_[std::size_t(parent)].cost;
    for (const auto& [e, q] : fixed) {
      from[elements_[e].value_at] = char(q);
      known.set(cell_of(elements_[e]));
    }
    const settled s = play(from, known, m, steps);
    for (std::size_t e = 0; e < elements_.size(); ++e) {
      const element_info& info = elements_[e];
      if (info.kind != part::mirror || known.test(cell_of(info)) || !s.swept.test(cell_of(info))) {
        continue;
      }
      const int was = static_cast<unsigned char>(from[info.value_at]);
      if (!movable(from, info)) {
        // Sunk or gone: it could not have been turned.
        fixed.emplace_back(e, was);
        expand_move(parent, m, steps, fixed, extra);
        fixed.pop_back();
        return;
      }
      for (int q = 0; q < game::mirror_positions; ++q) {
        const int d = std::abs(circular(was, q));
        fixed.emplace_back(e, q);
        if (d == 0) {
          expand_move(parent, m, steps, fixed, extra);
        } else {
          const std::size_t cost = std::size_t(parent_cost + extra + d + 1);
          if (buckets_.size() <= cost) buckets_.resize(cost + 1);
          waiting_.push_back({parent, m, steps, fixed, extra + d});
          buckets_[cost].push_back(-int(waiting_.size()));
        }
        fixed.pop_back();
      }
      return;
    }
    node child;
    child.key = s.key;
    child.touched = s.touched;
    child.parent = parent;
    child.cost = parent_cost + extra + 1;
    const std::string& before = nodes_[std::size_t(parent)].key;
    for (const auto& [e, q] : fixed) {
      const int d = circular(static_cast<unsigned char>(before[elements_[e].value_at]), q);
      if (d != 0) child.edge.emplace_back(int(e), d);
    }
    child.edge.emplace_back(int(m), steps);
    child.contact = s.contact;
    child.full = s.full;
    child.undecided = s.undecided;
    add(std::move(child));
  }

  // A turn played from a board that differs only in mirrors the beam never came near
  // (before or while it settled) ends the same way, those mirrors aside: such turns are
  // played once.
  settled play(const std::string& from, const cell_set& known, std::size_t m, int steps) {
    std::string masked = from;
    for (const element_info& e : elements_) {
      if (e.kind == part::mirror && !known.test(cell_of(e))) masked[e.value_at] = char(0xFF);
    }
    masked.push_back(char(m));
    masked.push_back(steps > 0 ? '+' : '-');
    if (const auto hit = memo_.find(masked); hit != memo_.end()) {
      settled s = hit->second;
      for (const element_info& e : elements_) {
        if (e.kind == part::mirror && !known.test(cell_of(e))) s.key[e.value_at] = from[e.value_at];
      }
      return s;
    }
    settled s = search_.play(from, m, steps);
    ++res_.simulated;
    for (const element_info& e : elements_) {
      if (e.kind == part::mirror && !known.test(cell_of(e)) && s.swept.test(cell_of(e))) return s;
    }
    memo_.emplace(std::move(masked), s);
    return s;
  }

  board_search& search_;
  const search_limits& limits_;
  level_result& res_;
  const std::vector<element_info>& elements_;
  std::vector<node> nodes_;
  std::unordered_map<std::string, int> best_;  // the cheapest node of each board
  // A turn to play once the search reaches its cost.
  struct pending {
    int parent;
    std::size_t mirror;
    int steps;
    std::vector<std::pair<std::size_t, int>> fixed;
    int extra;
  };
  std::vector<pending> waiting_;
  // By cost, cheapest first: nodes (index) and waiting turns (-1 - index).
  std::vector<std::vector<int>> buckets_;
  std::unordered_map<std::string, settled> memo_;
  int fewest_ = -1;
  int full_ = -1;
};

}  // namespace

// -- board errors -------------------------------------------------------------------------

board_report read_board(const std::string& level) {
  board_report out;
  if (level.empty()) {
    out.errors.push_back("no level string");
    return out;
  }
  if (level.size() % 14 != 0) {
    out.errors.push_back(std::to_string(level.size() % 14) +
                         " characters after the last whole record");
  }
  for (std::size_t k = 0; k < level.size() / 14; ++k) {
    const std::string text = level.substr(14 * k, 14);
    const std::string name = "record " + std::to_string(k + 1) + " (" + text + ")";
    if (!std::all_of(text.begin(), text.end(), is_hex)) {
      out.errors.push_back(name + " is not hexadecimal");
      continue;
    }
    int v[7];
    for (int i = 0; i < 7; ++i) v[i] = int(game::hex_to_dec(text.substr(std::size_t(2 * i), 2)));
    if (v[0] >= board_columns || v[1] >= board_rows) {
      out.errors.push_back(name + " is outside the board");
      continue;
    }
    const int code = v[2] - 1;
    if (code < 0 || code > game::tc_ggenerator) {
      out.errors.push_back(name + " has no element type");
      continue;
    }
    out.records.push_back({v[0], v[1], code, {v[3], v[4], v[5], v[6]}});
  }

  int emitters = 0, receivers = 0;
  std::array<int, 5> teleports{};
  std::map<int, int> in_cell;
  const board_record* receiver = nullptr;
  for (const board_record& r : out.records) {
    const std::string at = cell_name(r.column, r.row);
    if (r.code == game::tc_emitter || r.code == game::tc_receiver) {
      (r.code == game::tc_emitter ? emitters : receivers) += 1;
      if (r.code == game::tc_receiver) receiver = &r;
      if (r.bytes[0] > 3) {
        out.errors.push_back(std::string(r.code == game::tc_emitter ? "emitter" : "receiver") +
                             " at " + at + " faces " + std::to_string(r.bytes[0]) + " (0 to 3)");
      }
    }
    if (r.code >= game::tc_teleport_0 && r.code <= game::tc_teleport_4) {
      teleports[std::size_t(r.code - game::tc_teleport_0)] += 1;
    }
    if (r.code == game::tc_mirror) {
      if (r.bytes[0] == 0)
        out.warnings.push_back("mirror at " + at + " starts at a random position");
      if (r.bytes[0] > 31) out.errors.push_back("mirror at " + at + " starts past position 31");
    }
    if (r.code != game::tc_ggenerator && ++in_cell[cell_index(r.column, r.row)] == 2) {
      out.errors.push_back("two elements in cell " + at);
    }
  }
  if (emitters != 1) out.errors.push_back(std::to_string(emitters) + " emitters (one needed)");
  if (receivers != 1) out.errors.push_back(std::to_string(receivers) + " receivers (one needed)");
  for (std::size_t c = 0; c < teleports.size(); ++c) {
    if (teleports[c] != 0 && teleports[c] != 2) {
      out.errors.push_back("teleport colour " + std::to_string(c) + ": " +
                           std::to_string(teleports[c]) + " teleports (a pair needed)");
    }
  }
  for (const board_record& r : out.records) {
    if (r.bytes[2] == game::no_tie) continue;
    const int tc = r.bytes[2] & 15, tr = (r.bytes[2] >> 4) & 15;
    const bool to_receiver = receiver && receiver->column == tc && receiver->row == tr;
    const bool to_lever =
        std::any_of(out.records.begin(), out.records.end(), [&](const board_record& o) {
          return o.code == game::tc_lever && o.column == tc && o.row == tr;
        });
    if (!to_receiver && !to_lever) {
      out.warnings.push_back("element at " + cell_name(r.column, r.row) + " is tied to " +
                             cell_name(tc, tr) + ", where there is no lever or receiver");
    }
  }
  return out;
}

// -- the search ---------------------------------------------------------------------------

level_result check_level(const std::string& data_dir, int level, const search_limits& limits) {
  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  level_result res;
  res.level = level;
  file_places places;
  places.data_dir = data_dir;
  const board_report board = read_board(game::level_string(places, level));
  res.errors = board.errors;
  res.warnings = board.warnings;
  if (!res.errors.empty()) {
    res.outcome = verdict::errors;
    res.seconds = elapsed();
    return res;
  }

  board_search search(data_dir, level, limits);
  if (!search.learn()) {
    res.errors.push_back("the level makes no beam");
    res.outcome = verdict::errors;
    res.seconds = elapsed();
    return res;
  }

  solver search_all(search, limits, res);
  const std::string stopped = search_all.run(elapsed);
  res.states = search_all.size();
  if (search_all.fewest() >= 0) {
    res.outcome = verdict::solved;
    res.fewest = search_all.at(search_all.fewest()).cost;
    if (res.fewest == 0) res.warnings.push_back("the level is solved as it starts");
    res.fewest_turns = search_all.turns_to(search_all.fewest());
    if (search_all.full() >= 0) {
      res.full = search_all.at(search_all.full()).cost;
      res.full_turns = search_all.turns_to(search_all.full());
    } else if (stopped.empty() && res.undecided == 0) {
      res.full_impossible = true;
    } else {
      res.why = stopped.empty() ? "random or turning parts in the beam" : stopped;
    }
  } else if (!stopped.empty()) {
    res.outcome = verdict::not_proven;
    res.why = stopped;
  } else if (res.undecided > 0) {
    res.outcome = verdict::not_proven;
    res.why = "random or turning parts in the beam";
  } else {
    res.outcome = verdict::unsolvable;
  }
  res.seconds = elapsed();
  return res;
}

// -- reporting ----------------------------------------------------------------------------

namespace {
std::string turns_text(int n) { return std::to_string(n) + (n == 1 ? " turn" : " turns"); }
}  // namespace

std::string result_line(const level_result& r) {
  std::string s = "level " + std::to_string(r.level) + ": ";
  switch (r.outcome) {
    case verdict::errors: {
      s += "errors: ";
      for (std::size_t i = 0; i < r.errors.size(); ++i) s += (i ? "; " : "") + r.errors[i];
      return s;
    }
    case verdict::unsolvable:
      return s + "unsolvable";
    case verdict::not_proven:
      return s + "not proven (" + r.why + ")";
    case verdict::solved:
      break;
  }
  s += "ok, solved in " + turns_text(r.fewest);
  if (r.full >= 0)
    s += ", 100% in " + turns_text(r.full);
  else if (r.full_impossible)
    s += ", 100% impossible";
  else
    s += ", 100% not proven (" + r.why + ")";
  return s;
}

bool level_failed(const level_result& r) {
  return r.outcome == verdict::errors || r.outcome == verdict::unsolvable;
}

std::string describe_turns(const std::vector<turn>& turns) {
  std::string s;
  for (std::size_t i = 0; i < turns.size();) {
    std::size_t j = i;
    while (j < turns.size() && turns[j] == turns[i]) ++j;
    if (!s.empty()) s += ", ";
    s += cell_name(turns[i].column, turns[i].row) + (turns[i].steps > 0 ? " +1" : " -1");
    if (j - i > 1) s += " x" + std::to_string(j - i);
    i = j;
  }
  return s.empty() ? "none" : s;
}

namespace {

// The board of the current world, one text line a row, the beam's cells marked.
std::string picture(const world& w, const cell_set& touched) {
  static const char* const arrows = ">^<v";
  std::string out;
  for (int row = 0; row < board_rows; ++row) {
    for (int column = 0; column < board_columns; ++column) {
      std::string c = " . ";
      const g_gameobj* e = game::element_at(w, column, row);
      if (e) {
        const int b0 = int(e->byte[0]);
        char buf[8];
        auto two = [&](char k, int v) {
          std::snprintf(buf, sizeof buf, "%c%02d", k, v);
          return std::string(buf);
        };
        std::string t;
        if (dynamic_cast<const game::emitter*>(e))
          t = std::string("E") + arrows[b0 & 3] + " ";
        else if (dynamic_cast<const game::receiver*>(e))
          t = std::string("R") + arrows[b0 & 3] + " ";
        else if (auto* m = dynamic_cast<const game::mirror*>(e))
          t = two('M', int(m->position));
        else if (dynamic_cast<const game::switch_*>(e))
          t = two('S', int(e->byte[3]) % 100);
        else if (dynamic_cast<const game::mine*>(e))
          t = "X  ";
        else if (dynamic_cast<const game::adoor*>(e))
          t = two('A', b0);
        else if (dynamic_cast<const game::rdoor*>(e))
          t = two('B', b0);
        else if (auto* wl = dynamic_cast<const game::wall*>(e)) {
          static const char* const shapes = "43IX1";
          t = std::string(1, wl->absorbing() ? 'a' : 'r') + shapes[int(wl->shape())] +
              char('0' + (b0 & 3));
        } else if (dynamic_cast<const game::random*>(e))
          t = "?  ";
        else if (dynamic_cast<const game::lever*>(e))
          t = "L  ";
        else if (auto* tp = dynamic_cast<const game::teleport*>(e))
          t = two('T', tp->colour_index);
        else
          t = "G  ";
        if (e->inactive())
          t[2] = '_';
        else if (e->byte[2] != game::no_tie)
          t[2] = t[2] == ' ' ? '~' : t[2];
        c = t;
      }
      out += touched.test(std::size_t(cell_index(column, row))) ? '*' : ' ';
      out += c;
    }
    out += "\n";
  }
  return out;
}

}  // namespace

std::string draw_board(const std::string& data_dir, int level) {
  board_search search(data_dir, level, {});
  if (!search.learn()) return {};
  return picture(search.w(), search.start().touched);
}

replay_result replay(const std::string& data_dir, int level, const std::vector<turn>& turns) {
  replay_result out;
  board_search search(data_dir, level, {});
  if (!search.learn()) return out;
  settled s = search.start();
  out.pictures.push_back("start\n" + picture(search.w(), s.touched));
  const std::vector<element_info>& elements = search.elements();
  for (std::size_t i = 0; i < turns.size() && !s.contact && !s.undecided;) {
    std::size_t j = i;
    while (j < turns.size() && turns[j] == turns[i]) ++j;
    std::size_t ei = elements.size();
    for (std::size_t k = 0; k < elements.size(); ++k) {
      if (elements[k].kind == part::mirror && elements[k].column == turns[i].column &&
          elements[k].row == turns[i].row) {
        ei = k;
      }
    }
    if (ei == elements.size()) break;
    for (std::size_t k = i; k < j && !s.contact && !s.undecided; ++k) {
      s = search.play(s.key, ei, turns[k].steps);
    }
    out.pictures.push_back("after " +
                           describe_turns({turns.begin() + long(i), turns.begin() + long(j)}) +
                           "\n" + picture(search.w(), s.touched));
    i = j;
  }
  out.contact = s.contact;
  out.switches_left = int(game::glob(search.w()).switchs);
  return out;
}

}  // namespace vm::levels
