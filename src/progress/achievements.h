// Achievements: granting a level, their texts by message number, their maximum levels.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::game {

inline constexpr int achievement_count = 16;

std::string achievement_key(int n);
// Grants one level of achievement n (1 to 16) unless it is complete.
void achievement_do(world& w, int n);
int achievement_get_maxlevel(int n);
// Message numbers of the name and of description line k (0 or 1).
int achievement_get_name(int n);
int achievement_get_desc(int n, int k);
// Grants achievement n when a statistic's new value equals one of its thresholds.
void achievement_threshold(world& w, int n, double value, double t1, double t2, double t3);

}  // namespace vm::game
