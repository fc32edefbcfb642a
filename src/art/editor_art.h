// The pictures of the level editor's top bar: its text buttons, type arrows and check boxes.
#pragma once

namespace vm::art {

// A command button's plate (64 x 40, centred); the title is written over it.
inline constexpr const char* ed_button = "ed_button";
// The palette's type arrows: frame 0 points left, frame 1 right (48 x 48, centred).
inline constexpr const char* ed_arrow = "ed_arrow";
// A flag check box's label plate (150 x 24, origin at its top-left); the box sits at its right.
inline constexpr const char* ed_check = "ed_check";

void register_editor_art();

}  // namespace vm::art
