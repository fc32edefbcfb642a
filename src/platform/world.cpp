// The frame: async answers, timers, input, step, paths, draw, screen-space draw, present.
#include "platform/world.h"

#include <algorithm>
#include <atomic>

#include "platform/gfx.h"
#include "platform/log.h"

namespace vm {

// Both streams come from the one seed, but the XOR with a non-zero constant means they are never
// given the same seed value. The null pushed onto by_id_ fills index 0, so the first adopted
// entity, with id 1, lands at index 1.
world::world(services s, std::uint64_t seed)
    : svc_(s), play_rng_(seed), deco_rng_(seed ^ 0x9E3779B97F4A7C15ull) {
  particles_ = std::make_unique<particle_system>(deco_rng_);
  by_id_.push_back(nullptr);  // id 0 is never used
}

world::~world() {
  // Entities are freed without their removed handlers: the world is going away. Their
  // destructors may still read the parts, which go after them, newest first.
  live_.clear();
  graveyard_.clear();
  std::vector<part_slot*> made;
  for (part_slot& slot : parts_)
    if (slot.object) made.push_back(&slot);
  // parts_ is ordered by type number, which is shared by all worlds, so its order need not be the
  // order of making here. If a type at index 0 was made second (made = 1) and one at index 1 first
  // (made = 0), index 0 must go first.
  std::sort(made.begin(), made.end(),
            [](const part_slot* a, const part_slot* b) { return a->made > b->made; });
  for (part_slot* slot : made) slot->object.reset();
}

std::size_t world::next_part_index() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

// Runs between the constructor and create(), so a create handler can already use its id, world and
// position, while a constructor cannot. Ids are not reused: next_id_ and by_id_ grow together,
// which keeps by_id_[id] the right entry.
void world::adopt(std::unique_ptr<entity> e, double x, double y) {
  e->id_ = next_id_++;
  e->world_ = this;
  e->order_ = next_order_++;
  e->x = e->xstart = x;
  e->y = e->ystart = y;
  by_id_.push_back(e.get());
  live_.push_back(std::move(e));
}

void world::remove(entity_id id) {
  entity* e = find(id);
  if (!e) return;
  // The entity is marked dead and unlisted before its handler runs, so a nested remove() of the
  // same id finds null and returns. The object itself stays in live_ until collect_garbage(),
  // which keeps pointers held by a running phase valid.
  e->alive_ = false;
  by_id_[std::size_t(id)] = nullptr;
  e->removed();
}

entity* world::find(entity_id id) const {
  if (id <= 0 || std::size_t(id) >= by_id_.size()) return nullptr;
  return by_id_[std::size_t(id)];
}

int world::entity_count() const {
  int n = 0;
  for (const auto& e : live_) n += e->alive_ ? 1 : 0;
  return n;
}

// -- suspension -------------------------------------------------------------------

void world::suspend_region(const rect& r, bool inside) {
  // Comparing with `inside` serves both cases: with inside = false, an entity outside r gives
  // false == false and is suspended. The flag is not a count, so one resume undoes any number of
  // suspends.
  for (const auto& e : live_)
    if (e->alive_ && r.contains(e->x, e->y) == inside) e->suspended_ = true;
}

void world::resume_region(const rect& r, bool inside) {
  for (const auto& e : live_)
    if (e->alive_ && r.contains(e->x, e->y) == inside) e->suspended_ = false;
}

void world::suspend(entity_id id) {
  if (entity* e = find(id)) e->suspended_ = true;
}

void world::resume(entity_id id) {
  if (entity* e = find(id)) e->suspended_ = false;
}

void world::resume_all() {
  for (const auto& e : live_) e->suspended_ = false;
}

// -- scenes -----------------------------------------------------------------------

void world::add_scene(scene s) { scenes_.push_back(std::move(s)); }

// The first scene wins when names repeat. The pointer leads into scenes_, so adding a scene may
// invalidate it.
scene* world::find_scene(const std::string& name) {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

void world::goto_scene(const std::string& name) {
  if (!find_scene(name)) {
    log_line("Unknown scene: " + name);
    return;
  }
  if (!started_) {
    start_scene(name);
    return;
  }
  // A later request in the same frame replaces an earlier one.
  next_scene_ = name;
}

void world::start_scene(const std::string& name) {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name != name) continue;
    current_ = i;
    // Set before the start function runs, so a goto_scene() made from inside it is queued instead
    // of starting a second scene within the first.
    started_ = true;
    const scene& s = scenes_[i];
    g().set_logical_size(int(s.view0.w), int(s.view0.h));
    if (s.start) {
      auto start = s.start;  // the scene list may grow while it runs
      start(*this);
    }
    return;
  }
  log_line("Unknown scene: " + name);
}

void world::change_scene() {
  if (next_scene_.empty()) return;
  const std::string name = std::move(next_scene_);
  // Cleared before any handler runs, so a goto_scene() from a removed handler or from the new
  // scene's start function stays pending for the end of the next frame.
  next_scene_.clear();
  // Ids are gathered first because removed handlers may create entities and so grow live_ during a
  // walk. An id that another handler has already removed is ignored by remove().
  std::vector<entity_id> leaving;
  for (const auto& e : live_)
    if (e->alive_ && !e->persistent) leaving.push_back(e->id_);
  for (entity_id id : leaving) remove(id);
  collect_garbage();
  start_scene(name);
}

// -- the frame --------------------------------------------------------------------

void world::queue_input(const input_event& ev) { input_queue_.push_back(ev); }
void world::queue_async(async_event ev) { async_queue_.push_back(std::move(ev)); }

void world::frame() {
  if (!started_ && !scenes_.empty()) start_scene(scenes_.front().name);
  run_async();
  run_timers();
  run_input();
  run_step();
  run_paths_and_animation();
  run_draw();
  collect_garbage();
  change_scene();
  ++frame_count_;
  if (after_frame) after_frame(*this);
}

namespace {
// The entities to visit this phase, in creation order; later creations wait.
std::vector<entity*> snapshot(const std::vector<std::unique_ptr<entity>>& live) {
  // Raw pointers stay valid through a phase: growth of live_ moves only the owning pointers, and
  // dead entities are freed later. Callers still test alive_ at each visit, since an earlier
  // handler may have removed an entity further on.
  std::vector<entity*> out;
  out.reserve(live.size());
  for (const auto& e : live)
    if (e->alive()) out.push_back(e.get());
  return out;
}
}  // namespace

void world::run_async() {
  if (svc_.web) {
    for (auto& r : svc_.web->poll()) {
      async_event ev;
      ev.from = async_event::source::http;
      ev.id = r.id;
      ev.status = r.status;
      ev.body = std::move(r.body);
      async_queue_.push_back(std::move(ev));
    }
  }
  if (svc_.work) {
    for (auto& r : svc_.work->poll()) {
      async_event ev;
      ev.from = async_event::source::job;
      ev.id = r.id;
      ev.status = r.status;
      ev.result = std::move(r.result);
      async_queue_.push_back(std::move(ev));
    }
  }
  if (svc_.social_net)
    for (auto& ev : svc_.social_net->poll()) async_queue_.push_back(std::move(ev));
  if (async_queue_.empty()) return;
  std::vector<async_event> events;
  // Events queued by the handlers below go into the emptied queue and wait for the next frame.
  // Each event takes a fresh snapshot, so an entity created by one event receives the following
  // ones.
  events.swap(async_queue_);
  for (const auto& ev : events)
    for (entity* e : snapshot(live_))
      if (e->alive_ && !e->suspended_) e->async(ev);
}

void world::run_timers() {
  for (entity* e : snapshot(live_)) {
    for (int n = 0; n < timer_count && e->alive_; ++n) {
      if (e->suspended_) break;
      int& t = e->timers[std::size_t(n)];
      if (t <= 0) continue;
      // A timer set to 3 in a step fires in the third frame after it (2, 1, 0). It is set to -1,
      // idle, before the handler, so the handler can set it again. A higher-numbered timer set
      // there is counted down in this same pass.
      if (--t == 0) {
        t = -1;
        e->timer(n);
      }
    }
  }
}

void world::set_pointer_from(const input_event& ev) {
  pointer_.gui_x = ev.x;
  pointer_.gui_y = ev.y;
  pointer_.raw_x = ev.raw_x;
  pointer_.raw_y = ev.raw_y;
  const view& v = current().view0;
  // With the view at x = 200, a press at screen x = 50 is at 250 in the scene.
  pointer_.x = ev.x + v.x;
  pointer_.y = ev.y + v.y;
}

void world::run_input() {
  pointer_.pressed = false;
  pointer_.released = false;
  pointer_.wheel = 0;
  paused_this_frame_ = false;
  std::vector<input_event> events;
  events.swap(input_queue_);
  for (const auto& ev : events) handle_input(ev);
}

void world::handle_input(const input_event& ev) {
  switch (ev.kind) {
    case input_kind::app_paused:
      app_paused_ = true;
      paused_this_frame_ = true;
      return;
    case input_kind::app_resumed:
      app_paused_ = false;
      return;
    case input_kind::wheel:
      // Read by whoever scrolls or turns in its step; an open dialog keeps it from them.
      if (!prompt_) pointer_.wheel += ev.wheel_dy;
      return;
    default:
      break;
  }
  // F11 and Alt+Enter toggle fullscreen wherever the player is, dialogs included.
  if (ev.kind == input_kind::key &&
      (ev.key == key_f11 || (ev.key == key_enter && (ev.mods & mod_alt) != 0))) {
    if (svc_.sys) {
      svc_.sys->set_fullscreen(!svc_.sys->fullscreen());
      if (window_changed) window_changed(*this);
    }
    return;
  }
  // The pointer is updated before the dialog gets the event, so pointer().pressed is true even for
  // a press that a dialog takes.
  if (ev.kind != input_kind::key) set_pointer_from(ev);
  if (ev.kind == input_kind::press) {
    pointer_.held = true;
    pointer_.pressed = true;
  } else if (ev.kind == input_kind::release) {
    pointer_.held = false;
    pointer_.released = true;
  }
  // An open dialog takes every press, release and key for itself.
  if (prompt_ && prompt_input(ev)) return;

  const double px = pointer_.x;
  const double py = pointer_.y;
  for (entity* e : snapshot(live_)) {
    if (!e->alive_ || e->suspended_) continue;
    switch (ev.kind) {
      case input_kind::press:
        // This handler may remove, suspend or move the entity, so its state and bounds are read
        // again before press().
        e->global_press();
        if (e->alive_ && !e->suspended_ && e->has_extent() && e->bounds().contains(px, py))
          e->press();
        break;
      case input_kind::release:
        // Goes to whatever lies under the pointer now, wherever the press began.
        if (e->has_extent() && e->bounds().contains(px, py)) e->release();
        if (e->alive_ && !e->suspended_) e->global_release();
        break;
      case input_kind::key:
        key_mods_ = ev.mods;
        e->key(ev.key);
        break;
      default:
        break;
    }
  }
}

void world::run_step() {
  for (entity* e : snapshot(live_))
    if (e->alive_ && !e->suspended_) e->step();
}

void world::run_paths_and_animation() {
  for (entity* e : snapshot(live_)) {
    if (!e->alive_ || e->suspended_) continue;
    e->advance_path();
    if (!e->alive_) continue;
    const picture_def* p = gfx::picture_info(e->sprite);
    if (!p || e->frame_speed == 0) continue;
    e->frame += e->frame_speed;
    const double frames = p->frames;
    if (e->frame >= frames) {
      // Whole cycles are dropped and the fraction kept: with 8 frames, 8.5 becomes 0.5 and 27.5
      // becomes 3.5. animation_end() runs once however many cycles were passed.
      e->frame -= frames * std::floor(e->frame / frames);
      e->animation_end();
    } else if (e->frame < 0) {
      e->frame += frames * std::ceil(-e->frame / frames);
      // Adding `frames` to a tiny negative value can round to exactly `frames`, which is past the
      // last frame.
      if (e->frame >= frames) e->frame = 0;
      e->animation_end();
    }
  }
  particles_->update();
}

void world::run_draw() {
  gfx& gr = g();
  const view& v = current().view0;
  gr.set_logical_size(int(v.w), int(v.h));
  const bool picture_due = !shot_paths_.empty();
  gr.set_picture_due(picture_due);
  gr.begin_frame(c_black);

  // Greater depth first; equal depths in creation order. The particle system
  // takes its place among the entities by its own depth.
  struct item {
    double depth;
    std::size_t order;
    entity* e;
  };
  std::vector<item> items;
  items.reserve(live_.size() + 1);
  for (const auto& e : live_)
    if (e->alive_ && !e->suspended_ && e->visible) items.push_back({e->depth, e->order_, e.get()});
  // SIZE_MAX puts the particles after every entity of equal depth, so they are drawn over them.
  if (particles_->visible) items.push_back({particles_->depth, SIZE_MAX, nullptr});
  std::stable_sort(items.begin(), items.end(), [](const item& a, const item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });

  if (v.visible) {
    gr.set_offset(-v.x, -v.y);
    for (const item& it : items) {
      if (!it.e) {
        particles_->draw(gr);
      } else if (it.e->alive_ && !it.e->suspended_) {
        it.e->draw(gr);
      }
    }
  }
  // Back to screen coordinates. This pass runs even when the view is invisible, and it checks
  // `visible` again because a draw handler may have changed it.
  gr.set_offset(0, 0);
  for (const item& it : items)
    if (it.e && it.e->alive_ && !it.e->suspended_ && it.e->visible) it.e->draw_gui(gr);
  if (prompt_) draw_prompt(gr);

  // A picture asked for by a draw handler of a frame left unrasterised is of the next frame.
  if (picture_due || !gr.skips_unseen_frames()) {
    for (const auto& path : shot_paths_) {
      last_shot_ok_ = gr.save_png(path);
      if (!last_shot_ok_) log_line("Screenshot failed: " + path);
    }
    shot_paths_.clear();
  }
  gr.present();
  gr.set_picture_due(true);
}

void world::screenshot_this_frame(const std::string& path) { shot_paths_.push_back(path); }

void world::collect_garbage() {
  // The stable form keeps the survivors in creation order, which snapshots and the queries by kind
  // rely on.
  auto dead = std::stable_partition(live_.begin(), live_.end(),
                                    [](const std::unique_ptr<entity>& e) { return e->alive_; });
  // The dead leave live_ before they are destroyed, so a destructor that queries the world walks a
  // list without them.
  for (auto it = dead; it != live_.end(); ++it) graveyard_.push_back(std::move(*it));
  live_.erase(dead, live_.end());
  graveyard_.clear();
}

}  // namespace vm
