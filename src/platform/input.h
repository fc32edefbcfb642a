// Pointer 0 and the few keys the game uses, as the frame sees them.
#pragma once

#include <vector>

namespace vm {

// Key codes the game listens for, in its own numbering: the letters and digits are their
// capital characters, the rest follow the desktop's virtual key numbers.
inline constexpr int key_back = 8;  // Backspace and the device's back button
inline constexpr int key_tab = 9;
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;
inline constexpr int key_space = 32;
inline constexpr int key_left = 37;
inline constexpr int key_up = 38;
inline constexpr int key_right = 39;
inline constexpr int key_down = 40;
inline constexpr int key_minus = 45;
inline constexpr int key_f11 = 122;
inline constexpr int key_f12 = 123;
// 'A' to 'Z': 65 to 90.
constexpr int key_letter(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Modifier keys held with a key, as bits.
inline constexpr int mod_shift = 1;
inline constexpr int mod_ctrl = 2;
inline constexpr int mod_alt = 4;

enum class input_kind { press, move, release, key, wheel, app_paused, app_resumed };

// One raw event from a back-end or a script; positions in window design pixels
// (what the logical renderer size makes of the window).
struct input_event {
  input_kind kind = input_kind::move;
  double x = 0;
  double y = 0;
  int key = 0;
  int mods = 0;         // keys: the modifiers held (mod_shift, mod_ctrl, mod_alt)
  double wheel_dy = 0;  // wheel: notches, positive turned away from the player
  double raw_x = 0;     // device (window) pixels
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
  double wheel = 0;       // wheel notches this frame, positive turned away from the player
};

}  // namespace vm
