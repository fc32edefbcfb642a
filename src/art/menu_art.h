// The pictures of the menu screens: the logo, the backdrop gear, the title controls, the selectors'
// robots and icons.
#pragma once

#include <array>

namespace vm::art {

// The big logo, drawn at half size for the small logos; its origin is its centre.
inline constexpr const char* menu_logo = "menu_logo";
// The glowing bar behind "Tap to start".
inline constexpr const char* menu_tap = "menu_tap";
// A spark of the menu backdrop.
inline constexpr const char* menu_spark = "menu_spark";
// The maker's badge on the title screen, which opens the credits.
inline constexpr const char* menu_maker = "menu_maker";
// The turning gear of the backdrop, which the curtain halves carry too; its origin is its centre.
inline constexpr const char* menu_gear = "menu_gear";
// Icons over the round button (its size and centred origin).
inline constexpr const char* icon_exit = "icon_exit";
inline constexpr const char* icon_settings = "icon_settings";
inline constexpr const char* icon_music = "icon_music";
inline constexpr const char* icon_sound = "icon_sound";
inline constexpr const char* icon_rotate = "icon_rotate";
inline constexpr const char* icon_signin = "icon_signin";
inline constexpr const char* icon_invite = "icon_invite";
inline constexpr const char* icon_reminder = "icon_reminder";
// Headings and cards: white pictures meant to be tinted.
inline constexpr const char* icon_gear = "icon_gear";
inline constexpr const char* icon_thumb = "icon_thumb";
inline constexpr const char* pack_bar = "pack_bar";
// The robots of the selectors: heads (5 frames), bodies (7) and legs (4), white for tinting.
inline constexpr const char* robot_head = "robot_head";
inline constexpr const char* robot_body = "robot_body";
inline constexpr const char* robot_legs = "robot_legs";
// The four contact links: social page, short messages, web site, e-mail.
inline constexpr const char* contact_icons = "contact_icons";

// What the title screen first shows and plays: the splash has it made while it stands, so the
// title opens without a pause (the curtain halves wait beside it for the first level).
inline constexpr std::array<const char*, 11> title_pictures{
    menu_logo,   menu_tap,      menu_maker,     menu_gear,       icon_exit,  icon_settings,
    "icon_shop", "icon_trophy", "curtain_left", "curtain_right", "ui_button"};
inline constexpr const char* title_music = "music_menu";

void register_menu_art();

}  // namespace vm::art
