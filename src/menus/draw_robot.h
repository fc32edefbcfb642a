// A robot of the selectors, put together from a head, a body and legs.
#pragma once

#include "platform/gfx.h"

namespace vm::game {

// How far the head is lowered to meet the shoulders of body value `body`.
double robot_head_offset(int body);
// Reduces n by `frames` while it is greater (n above 0 ends between 1 and frames).
int robot_part_value(int n, int frames);
// Robot picture number n with its head at (x, y), tinted grey-cyan at scale 0.4.
void draw_robot(gfx& g, double x, double y, int n);

}  // namespace vm::game
