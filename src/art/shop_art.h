// The pictures of the coin shop and the achievements list: the trophy, the sixteen achievement
// pictures and the lock.
#pragma once

namespace vm::art {

// Icons over the round button (64 by 64, centred origin).
inline constexpr const char* icon_trophy = "icon_trophy";
// Frame n - 1 tells achievement n.
inline constexpr const char* achievement_pictures = "achievement_pictures";
inline constexpr const char* icon_locked = "icon_locked";

void register_shop_art();

}  // namespace vm::art
