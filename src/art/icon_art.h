// The icons of play: the HUD's readings, the rewards, the round buttons and the power-ups.
#pragma once

namespace vm::art {

// Pictures "icon_pack", "icon_robot" and "icon_level" (light grey, for the HUD's tint),
// "icon_highscore", "icon_points", "icon_coins", "icon_achievements", the round icons
// "icon_ok", "icon_pause" and "icon_shop", and the power-ups "pwup_time", "pwup_nitro" and
// "pwup_nanobots".
void register_icon_art();

}  // namespace vm::art
