// The pictures of the pause panel that the HUD does not already have.
#pragma once

namespace vm::art {

// The deploy bar's empty look: an upward chevron over the round button (its size and
// centred origin, like the power-up icons that replace it once one is loaded).
inline constexpr const char* deploy_bar = "pwup_deploy";

// The icons of the retry and hint buttons, over the round button (its size, centred).
inline constexpr const char* icon_retry = "icon_retry";
inline constexpr const char* icon_hint = "icon_hint";

void register_pause_art();

}  // namespace vm::art
