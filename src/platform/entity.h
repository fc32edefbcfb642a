// The entity: a thing in a scene with handlers for the frame's events.
#pragma once

#include <array>
#include <string>

#include "platform/art.h"
#include "platform/async.h"
#include "platform/geometry.h"
#include "platform/path.h"

namespace vm {

class gfx;
class world;

// Entities are named by id: above 0 and never reused; -1 means none.
using entity_id = int;
inline constexpr entity_id no_entity = -1;

inline constexpr int timer_count = 12;

class entity {
 public:
  entity() = default;
  entity(const entity&) = delete;
  entity& operator=(const entity&) = delete;
  virtual ~entity() = default;

  // -- handlers -----------------------------------------------------------------
  virtual void create() {}
  virtual void step() {}
  virtual void timer(int n) { (void)n; }
  // Scene-space drawing; by default the entity's own picture.
  virtual void draw(gfx& g);
  // Screen-space drawing, after every draw.
  virtual void draw_gui(gfx& g) { (void)g; }
  // Pointer 0 went down / up over this entity's extent.
  virtual void press() {}
  virtual void release() {}
  // Pointer 0 went down / up anywhere.
  virtual void global_press() {}
  virtual void global_release() {}
  virtual void key(int code) { (void)code; }
  virtual void async(const async_event& ev) { (void)ev; }
  // The path being followed reached its end (or its start, running backwards).
  virtual void path_end() {}
  // The picture's frame wrapped past its last frame.
  virtual void animation_end() {}
  virtual void removed() {}

  // Extent for pointer hit tests, in scene coordinates: the picture's frame box
  // scaled around its origin. An entity without a picture has no extent unless
  // it sets hit_box (relative to its position).
  virtual rect bounds() const;
  bool has_extent() const;

  // -- identity ----------------------------------------------------------------
  entity_id id() const { return id_; }
  world& w() const { return *world_; }
  bool suspended() const { return suspended_; }
  bool alive() const { return alive_; }
  // Removes this entity now (its removed handler runs at once).
  void destroy();

  // -- fields --------------------------------------------------------------------
  double x = 0;
  double y = 0;
  double xstart = 0;
  double ystart = 0;
  double depth = 0;  // greater depth is drawn first (further back)
  picture_id sprite = no_picture;
  double frame = 0;        // current frame of the picture
  double frame_speed = 1;  // frames advanced per game frame
  double angle = 0;        // drawing angle, degrees counter-clockwise
  double xscale = 1;
  double yscale = 1;
  colour tint = c_white;
  double alpha = 1;
  std::array<int, timer_count> timers{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool visible = true;
  bool persistent = false;
  // Optional hit extent relative to (x, y), used instead of the picture's.
  bool use_hit_box = false;
  rect hit_box{};

  // -- path following ----------------------------------------------------------------
  // Follows p from its start (speed > 0) or its end (speed < 0). With absolute
  // set the entity stands on the path's points; otherwise the path is moved so
  // that it starts where the entity stands. The path must outlive the following.
  void path_start(const path& p, double speed, path_end_action at_end, bool absolute);
  void path_stop();
  bool on_path() const { return path_ != nullptr; }
  double path_position = 0;  // 0 .. 1 along the path
  double path_speed = 0;     // pixels per frame, negative runs backwards

  // Draws the entity's picture as it stands (the default draw).
  void draw_self(gfx& g) const;

 private:
  friend class world;
  void advance_path();
  entity_id id_ = no_entity;
  world* world_ = nullptr;
  bool suspended_ = false;
  bool alive_ = true;
  std::size_t order_ = 0;  // creation order
  const path* path_ = nullptr;
  path_end_action path_action_ = path_end_action::stop;
  double path_dx_ = 0;
  double path_dy_ = 0;
};

}  // namespace vm
