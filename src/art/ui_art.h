// The pictures of the UI kit: the nine-piece frame, the round button and its icons.
#pragma once

namespace vm::art {

// The nine frame pieces, each drawn with its top-left corner at the point given. The
// corners are square, the top and bottom edges one pixel wide and the left and right
// edges one pixel high, so that repeating them along an edge joins without seams.
inline constexpr const char* frame_top_left = "ui_frame_tl";
inline constexpr const char* frame_top_right = "ui_frame_tr";
inline constexpr const char* frame_bottom_left = "ui_frame_bl";
inline constexpr const char* frame_bottom_right = "ui_frame_br";
inline constexpr const char* frame_top = "ui_frame_top";
inline constexpr const char* frame_bottom = "ui_frame_bottom";
inline constexpr const char* frame_left = "ui_frame_left";
inline constexpr const char* frame_right = "ui_frame_right";
inline constexpr const char* frame_background = "ui_frame_bg";

// The round button: frame 0 up, frame 1 held down. Icons and the "off" overlay share its
// size and centred origin, so each is drawn at the button's own position.
inline constexpr const char* button = "ui_button";
inline constexpr const char* icon_close = "ui_icon_close";
inline constexpr const char* icon_accept = "ui_icon_accept";
inline constexpr const char* icon_yes = "ui_icon_yes";
inline constexpr const char* icon_no = "ui_icon_no";
inline constexpr const char* switch_off = "ui_off";

// How far inside each frame piece the panel's bright edge runs; the glow lies outside it.
inline constexpr int frame_margin = 10;

// Registers the pictures above; the kit's click is the "click" of the marks.
void register_ui_art();

}  // namespace vm::art
