// Keyboard focus: Tab and Shift+Tab move a ring over the controls a screen shows, Enter and Space
// press.
#pragma once

#include <vector>

#include "platform/entity.h"
#include "platform/gfx.h"

namespace vm::game {

// One place a key can press: a box in scene coordinates, inside a scroll view when `scroller`
// names one (the view is scrolled to bring the box into sight when the ring reaches it).
struct focus_target {
  rect box;
  entity_id scroller = no_entity;
};

// A control the ring can reach. Kinds mix it into their entity class; a control adds no target
// while it takes no input (beneath a dialog, not clickable, off its screen).
class focusable {
 public:
  virtual ~focusable() = default;
  virtual void focus_targets(std::vector<focus_target>& out) const = 0;
  // Whether the ring goes to this control when it appears: a dialog's default button.
  virtual bool focus_default() const { return false; }
};

// Lives across scenes. A key press on the focused control is a tap at its centre, so every
// control acts through the very handling a pointer gives it. The ring stands aside while no
// control offers a target (live play has its own keys), and hides when the pointer is pressed.
class focus_ring final : public entity {
 public:
  entity_id owner = no_entity;  // the focused control, or none
  int index = 0;                // which of its targets
  bool shown = false;           // drawn: the keys moved it, or a dialog gave it its default

  void create() override;
  void step() override;
  void key(int code) override;
  void global_press() override;
  void draw(gfx& g) override;

  // The targets keys can reach now, in reading order.
  struct entry {
    entity_id owner;
    int index;
    focus_target target;
  };
  std::vector<entry> targets() const;
  // The focused target's box, if there is one.
  const entry* focused(const std::vector<entry>& all) const;

 private:
  void move(int by);
  void press_focused();
  void bring_into_view(const focus_target& t);
  std::vector<entity_id> seen_;  // controls with targets in the last frame
  int tap_stage_ = 0;            // 2: the press is queued; 1: queue the release
  double tap_x_ = 0;
  double tap_y_ = 0;
  bool tapping_ = false;  // the press under way is the ring's own
};

// The world's focus ring, or null.
focus_ring* the_focus_ring(const world& w);

}  // namespace vm::game
