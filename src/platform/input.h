// Pointer 0 and the few keys the game uses, as the frame sees them.
#pragma once

#include <vector>

namespace vm {

// Key codes the game listens for.
inline constexpr int key_back = 8;  // Backspace and the device's back button
inline constexpr int key_escape = 27;
inline constexpr int key_f12 = 123;

enum class input_kind { press, move, release, key, app_paused, app_resumed };

// One raw event from a back-end or a script; positions in window design pixels
// (what the logical renderer size makes of the window).
struct input_event {
  input_kind kind = input_kind::move;
  double x = 0;
  double y = 0;
  int key = 0;
  double raw_x = 0;  // device (window) pixels
  double raw_y = 0;
};

// The state of pointer 0 within the current frame.
struct pointer_state {
  double x = 0;  // scene coordinates, through the view
  double y = 0;
  double gui_x = 0;  // screen (design) coordinates
  double gui_y = 0;
  double raw_x = 0;  // device pixels
  double raw_y = 0;
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

}  // namespace vm
