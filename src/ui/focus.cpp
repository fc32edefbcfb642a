// The ring taps rather than calls: a key press goes through the same handling a pointer gets.
#include "ui/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/world.h"
#include "ui/draw_kit.h"
#include "ui/frame.h"
#include "ui/overlays.h"
#include "ui/scroll.h"

namespace vm::game {
namespace {

// Boxes whose centres lie this close in height read as one row.
constexpr double row_slack = 24;

// Moves keyboard focus among the controls on screen and turns a key into a pointer tap. `targets`
// gathers the uncovered boxes afresh for each use, and the focus is only an owner and index
// matched against that list. `step` finishes a tap, gives the focus to newly appeared defaults and
// drops it when its target has gone. `press_focused` queues the press; the second step after it
// queues the release. A greater depth lies further back, so a control deeper than a blocking panel
// counts as covered.
bool covered(const entity& e) {
  if (beneath_overlay(e)) return true;
  // A blocking panel (the shop) keeps every control behind it from the keys.
  for (const blocking_panel* p : e.w().each<blocking_panel>())
    if (&e != p && e.depth > p->depth) return true;
  return false;
}

}  // namespace

focus_ring* the_focus_ring(const world& w) { return w.first<focus_ring>(); }

void focus_ring::create() {
  persistent = true;
  depth = depth_dialog - 500;
}

std::vector<focus_ring::entry> focus_ring::targets() const {
  world& wd = w();
  const view& v = wd.current_view();
  const rect shown_area{v.x, v.y, v.w, v.h};
  std::vector<entry> out;
  std::vector<focus_target> found;
  for (focusable* f : wd.each<focusable>()) {
    const auto* e = dynamic_cast<const entity*>(f);
    if (!e || !e->visible || covered(*e)) continue;
    found.clear();
    f->focus_targets(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
      const rect& b = found[i].box;
      if (b.right() < shown_area.x || b.x > shown_area.right() || b.bottom() < shown_area.y ||
          b.y > shown_area.bottom())
        continue;
      // The index counts the control's off-screen boxes too, so it still names the same box when
      // scrolling changes which ones are in sight.
      out.push_back({e->id(), int(i), found[i]});
    }
  }
  // Reading order: rows from the top, each row from the left.
  std::sort(out.begin(), out.end(), [](const entry& a, const entry& b) {
    return a.target.box.y + a.target.box.h / 2 < b.target.box.y + b.target.box.h / 2;
  });
  // A row is measured from its topmost box, not from the previous one: centres at 100, 120 and 130
  // give a row of two, and 130 starts the next.
  for (std::size_t start = 0; start < out.size();) {
    const double row_y = out[start].target.box.y + out[start].target.box.h / 2;
    std::size_t end = start + 1;
    while (end < out.size() &&
           out[end].target.box.y + out[end].target.box.h / 2 - row_y < row_slack)
      ++end;
    std::stable_sort(
        out.begin() + std::ptrdiff_t(start), out.begin() + std::ptrdiff_t(end),
        [](const entry& a, const entry& b) { return a.target.box.x < b.target.box.x; });
    start = end;
  }
  return out;
}

const focus_ring::entry* focus_ring::focused(const std::vector<entry>& all) const {
  // The result points into `all`, so the caller must keep that list alive while using it.
  for (const entry& e : all)
    if (e.owner == owner && e.index == index) return &e;
  return nullptr;
}

void focus_ring::step() {
  // Tested before the countdown below, so a fresh tap at stage 2 passes one whole step before its
  // release is queued.
  if (tap_stage_ == 1) {
    input_event ev;
    ev.kind = input_kind::release;
    ev.x = ev.raw_x = tap_x_;
    ev.y = ev.raw_y = tap_y_;
    w().queue_input(ev);
  }
  if (tap_stage_ > 0) --tap_stage_;

  const std::vector<entry> all = targets();
  std::vector<entity_id> now;
  // An owner can enter twice when another control's box sorts between its own; that does no harm,
  // as the list is only searched.
  for (const entry& e : all)
    if (now.empty() || now.back() != e.owner) now.push_back(e.owner);
  // A control that has just appeared and asks for the focus gets it: a dialog's default.
  for (const entry& e : all) {
    // Only a control absent from the last step's list is asked, so a default cannot pull the focus
    // back after the player moves on. If several ask at once, the last in reading order wins.
    if (e.index != 0 || std::find(seen_.begin(), seen_.end(), e.owner) != seen_.end()) continue;
    const auto* f = dynamic_cast<const focusable*>(w().find(e.owner));
    if (f && f->focus_default()) {
      owner = e.owner;
      index = 0;
      shown = true;
    }
  }
  // Replaced only after the loop that compares against it. A control that was covered and comes
  // back counts as new again.
  seen_ = std::move(now);
  if (owner != no_entity && !focused(all)) {
    owner = no_entity;
    index = 0;
    shown = false;
  }
}

void focus_ring::move(int by) {
  const std::vector<entry> all = targets();
  if (all.empty()) return;
  int at = -1;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].owner == owner && all[i].index == index) at = int(i);
  const int n = int(all.size());
  // Without a focus, forward starts at the first target and backward at the last. Adding n keeps
  // the remainder from going negative: with 5 targets, one back from 0 is (-1 + 5) % 5 = 4.
  const int next = at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n;
  owner = all[std::size_t(next)].owner;
  index = all[std::size_t(next)].index;
  shown = true;
  bring_into_view(all[std::size_t(next)].target);
}

void focus_ring::bring_into_view(const focus_target& t) {
  scroll* s = w().get<scroll>(t.scroller);
  if (!s) return;
  auto fit = [](double lo, double len, double view_lo, double view_len, double offset,
                double most) {
    if (lo < view_lo) offset -= view_lo - lo;
    // For a view from 100 to 300, a box from 280 to 330 scrolls by 30. One from 120 to 420 cannot
    // fit, so it scrolls by 20 and its near edge meets the view's.
    if (lo + len > view_lo + view_len)
      offset += std::min(lo - view_lo, lo + len - view_lo - view_len);
    return std::clamp(offset, 0.0, std::max(0.0, most));
  };
  s->x_offset = fit(t.box.x, t.box.w, s->x, s->width, s->x_offset, s->max_x_scroll);
  s->y_offset = fit(t.box.y, t.box.h, s->y, s->height, s->y_offset, s->max_y_scroll);
  s->momentum = s->momentum2 = 0;
}

void focus_ring::press_focused() {
  const std::vector<entry> all = targets();
  const entry* e = focused(all);
  // A second tap must wait, since the pending release still needs the stored tap point.
  if (!e || tap_stage_ > 0) return;
  rect b = e->target.box;
  if (const scroll* s = w().get<scroll>(e->target.scroller)) {
    // Only the part inside the view takes a tap.
    const double l = std::max(b.x, s->x), t = std::max(b.y, s->y);
    const double r = std::min(b.right(), s->x + s->width),
                 d = std::min(b.bottom(), s->y + s->height);
    b = {l, t, std::max(0.0, r - l), std::max(0.0, d - t)};
  }
  const view& v = w().current_view();
  // Boxes are in scene coordinates; taking off the view's origin makes the point relative to the
  // view.
  tap_x_ = std::floor(b.x + b.w / 2 - v.x);
  tap_y_ = std::floor(b.y + b.h / 2 - v.y);
  input_event ev;
  ev.kind = input_kind::press;
  ev.x = ev.raw_x = tap_x_;
  ev.y = ev.raw_y = tap_y_;
  w().queue_input(ev);
  // Tells `global_press` that the coming press is the ring's own, so the ring stays shown; that
  // handler clears the mark again.
  tapping_ = true;
  tap_stage_ = 2;
}

void focus_ring::key(int code) {
  const int mods = w().key_mods();
  if (code == key_tab) {
    move(mods & mod_shift ? -1 : 1);
  } else if (code == key_right || code == key_down) {
    // Arrows only move a focus that exists; Tab can also start one.
    if (owner != no_entity) move(1);
  } else if (code == key_left || code == key_up) {
    if (owner != no_entity) move(-1);
  } else if ((code == key_enter && !(mods & mod_alt)) || code == key_space) {
    press_focused();
  }
}

void focus_ring::global_press() {
  // A press of the player's own hides the ring; the focus stays for the next key.
  if (!tapping_) shown = false;
  tapping_ = false;
}

void focus_ring::draw(gfx& g) {
  if (!shown) return;
  const std::vector<entry> all = targets();
  const entry* e = focused(all);
  if (!e) return;
  const rect& b = e->target.box;
  // Swings between 0.6 and 1.
  const double pulse = 0.8 + 0.2 * std::sin(double(w().frame_count()) * 0.15);
  const draw_state saved = g.state();
  g.set_blend(blend_mode::additive);
  for (int ring = 0; ring < 4; ++ring) {
    // Four outlines, 3 to 6 outside the box: the inner two white, the outer two fainter cyan.
    const double grow = 3 + ring;
    g.round_rect(b.x - grow, b.y - grow, b.right() + grow, b.bottom() + grow, 12, true,
                 ring < 2 ? c_white : c_cyan, pulse * (ring < 2 ? 1 : 0.6));
  }
  g.set_blend(saved.blend);
}

}  // namespace vm::game
