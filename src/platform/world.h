// The world: entities, scenes and views, and the fixed frame that runs them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/entity.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/services.h"

namespace vm {

// A camera rectangle of a scene, shown at the screen's top-left at its own size.
struct view {
  bool enabled = true;
  bool visible = true;
  double x = 0;
  double y = 0;
  double w = 1366;
  double h = 768;
};

struct scene {
  std::string name;
  int width = 1366;
  int height = 768;
  view view0;
  // Creates the scene's first entities when the scene starts.
  std::function<void(world&)> start;
};

// A dialog or prompt waiting for the player; drawn by the world as an overlay.
struct pending_prompt {
  enum class kind { message, yes_no, integer };
  kind k = kind::message;
  int id = -1;
  std::string text;
  std::string entry;  // integer prompts: what has been typed
};

// Where the game's files live: its writable folder and its content folder.
struct file_places {
  std::string save_dir = ".";
  std::string data_dir = "data";
  std::string working_dir = ".";
};

class world {
 public:
  explicit world(services s, std::uint64_t seed = 1);
  ~world();
  world(const world&) = delete;
  world& operator=(const world&) = delete;

  services& svc() { return svc_; }
  file_places places;
  gfx& g() { return *svc_.graphics; }

  // -- parts -------------------------------------------------------------------------
  // State that a layer above keeps per world, of a type the platform does not know: made
  // default-constructed on first use, owned by the world and destroyed after its entities,
  // in the reverse order of their making.
  template <class T>
  T& part() {
    return make_part<T>();
  }
  // Reading a part of a const world may still make it: a part is there from its first use.
  template <class T>
  const T& part() const {
    return make_part<T>();
  }

  // -- entities ------------------------------------------------------------------
  // Creates an entity at (x, y); its create handler runs before this returns.
  template <class T, class... Args>
  T* create(double x, double y, Args&&... args) {
    static_assert(std::is_base_of_v<entity, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* e = owned.get();
    adopt(std::move(owned), x, y);
    e->create();
    return e;
  }
  // Removes an entity at once: its removed handler runs, it gets no more
  // events and queries no longer find it. Unknown ids are ignored.
  void remove(entity_id id);
  // The entity of an id, suspended or not; null once removed.
  entity* find(entity_id id) const;
  template <class T>
  T* get(entity_id id) const {
    return dynamic_cast<T*>(find(id));
  }
  bool exists(entity_id id) const { return find(id) != nullptr; }

  // Queries by kind, inheritance included, in creation order. They skip
  // suspended entities unless asked to include them.
  template <class T>
  std::vector<T*> each(bool include_suspended = false) const {
    std::vector<T*> out;
    for (const auto& e : live_)
      if (e->alive_ && (include_suspended || !e->suspended_))
        if (auto* t = dynamic_cast<T*>(e.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* first(bool include_suspended = false) const {
    for (const auto& e : live_)
      if (e->alive_ && (include_suspended || !e->suspended_))
        if (auto* t = dynamic_cast<T*>(e.get())) return t;
    return nullptr;
  }
  template <class T>
  T* last(bool include_suspended = false) const {
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
      if ((*it)->alive_ && (include_suspended || !(*it)->suspended_))
        if (auto* t = dynamic_cast<T*>(it->get())) return t;
    return nullptr;
  }
  template <class T>
  int count(bool include_suspended = false) const {
    return int(each<T>(include_suspended).size());
  }
  template <class T>
  bool exists(bool include_suspended = false) const {
    return first<T>(include_suspended) != nullptr;
  }
  int entity_count() const;

  // -- suspension ------------------------------------------------------------------
  // Suspends every entity whose position lies inside r (inside = true) or
  // outside it (inside = false). A suspended entity gets no events, is not
  // drawn and is skipped by queries; its timers and path wait.
  void suspend_region(const rect& r, bool inside = true);
  void resume_region(const rect& r, bool inside = true);
  void suspend(entity_id id);
  void resume(entity_id id);
  void resume_all();

  // -- scenes -----------------------------------------------------------------------
  void add_scene(scene s);
  scene* find_scene(const std::string& name);
  const std::vector<scene>& scenes() const { return scenes_; }
  std::vector<scene>& scenes() { return scenes_; }
  scene& current() { return scenes_.at(current_); }
  const std::string& scene_name() const { return scenes_.at(current_).name; }
  std::size_t scene_index() const { return current_; }
  // The change happens after the current frame (or at once before the first).
  void goto_scene(const std::string& name);
  bool scene_change_pending() const { return !next_scene_.empty(); }
  // Starts a scene now (used once to enter the first scene).
  void start_scene(const std::string& name);
  view& current_view() { return current().view0; }

  // -- frame ------------------------------------------------------------------------
  void queue_input(const input_event& ev);
  void queue_async(async_event ev);
  // Runs one whole frame: async, timers, input, step, paths and animation,
  // draw, draw_gui, present; then frees removed entities and changes scene.
  void frame();
  std::int64_t frame_count() const { return frame_count_; }
  const pointer_state& pointer() const { return pointer_; }
  // The modifiers held with the key being handled (mod_shift, mod_ctrl, mod_alt).
  int key_mods() const { return key_mods_; }
  bool app_paused() const { return app_paused_; }
  // Whether the application was sent to the background during this frame.
  bool app_paused_this_frame() const { return paused_this_frame_; }
  // Saves the screen of this frame as a PNG once it is drawn.
  void screenshot_this_frame(const std::string& path);
  bool last_screenshot_ok() const { return last_shot_ok_; }
  // Called after every frame (screenshot timing, frame counters of tools).
  std::function<void(world&)> after_frame;
  // Called once when the run ends, before the world goes (reports of the final state).
  std::function<void(world&)> before_exit;
  // The process's exit code: whatever makes the run fail sets it non-zero (and ends the run).
  int exit_code = 0;
  // Called when the window went to or from fullscreen or was resized (to remember it).
  std::function<void(world&)> window_changed;

  // -- particles, randomness -------------------------------------------------------
  particle_system& particles() { return *particles_; }
  random_stream& play_random() { return play_rng_; }
  random_stream& deco_random() { return deco_rng_; }

  // -- dialogs and prompts, drawn as overlays and answered by async events ------
  int show_message(const std::string& text);
  int ask_yes_no(const std::string& text);
  int ask_integer(const std::string& text, int def);
  const pending_prompt* prompt() const { return prompt_ ? &*prompt_ : nullptr; }
  // Takes back a message box that has lost its point (shown or still queued): it closes as if
  // its OK were pressed. Other boxes and an unknown id are left alone.
  void withdraw_message(int id);

 private:
  struct part_base {
    virtual ~part_base() = default;
  };
  template <class T>
  struct part_holder final : part_base {
    T value{};
  };
  struct part_slot {
    std::unique_ptr<part_base> object;
    std::size_t made = 0;
  };
  // Numbers the types asked for as parts, from 0, so a part is found by index. The counter
  // only hands out numbers; it holds no state of any world.
  static std::size_t next_part_index();
  template <class T>
  static std::size_t part_index() {
    static const std::size_t index = next_part_index();
    return index;
  }

  template <class T>
  T& make_part() const {
    const std::size_t i = part_index<T>();
    if (i >= parts_.size()) parts_.resize(i + 1);
    part_slot& slot = parts_[i];
    if (!slot.object) {
      slot.object = std::make_unique<part_holder<T>>();
      slot.made = next_part_made_++;
    }
    return static_cast<part_holder<T>*>(slot.object.get())->value;
  }

  void adopt(std::unique_ptr<entity> e, double x, double y);
  void run_async();
  void run_timers();
  void run_input();
  void handle_input(const input_event& ev);
  void run_step();
  void run_paths_and_animation();
  void run_draw();
  void draw_prompt(gfx& g);
  bool prompt_input(const input_event& ev);
  void answer_prompt(bool yes);
  void collect_garbage();
  void change_scene();
  void set_pointer_from(const input_event& ev);

  services svc_;
  std::vector<std::unique_ptr<entity>> live_;
  std::vector<std::unique_ptr<entity>> graveyard_;
  std::vector<entity*> by_id_;  // index id -> entity (null once removed)
  entity_id next_id_ = 1;
  std::size_t next_order_ = 0;

  std::vector<scene> scenes_;
  std::size_t current_ = 0;
  std::string next_scene_;
  bool started_ = false;

  std::vector<input_event> input_queue_;
  std::vector<async_event> async_queue_;
  pointer_state pointer_;
  int key_mods_ = 0;
  bool app_paused_ = false;
  bool paused_this_frame_ = false;

  std::int64_t frame_count_ = 0;
  std::vector<std::string> shot_paths_;
  bool last_shot_ok_ = false;

  random_stream play_rng_;
  random_stream deco_rng_;
  std::unique_ptr<particle_system> particles_;

  std::optional<pending_prompt> prompt_;
  std::vector<pending_prompt> prompt_queue_;
  int next_prompt_id_ = 1;

  // Made on first use, also through a const world.
  mutable std::vector<part_slot> parts_;
  mutable std::size_t next_part_made_ = 0;
};

}  // namespace vm
