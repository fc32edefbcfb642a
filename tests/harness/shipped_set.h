// The shipped levels the slow per-level tests play: every one in the plain build; under the
// sanitizers, which run the search some ten times slower, a fixed sample (the tutorial and
// every fifth level after it) so that the sanitizer run stays bounded as the set grows.
#pragma once

#include <vector>

#include "content/content_files.h"
#include "platform/world.h"

namespace vm::test {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_SHIPPED_SAMPLE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VM_SHIPPED_SAMPLE 1
#endif

inline std::vector<int> shipped_levels_to_play(const file_places& places) {
  std::vector<int> out;
  for (int n = 0; n <= game::levels_highest(places); ++n) {
#ifdef VM_SHIPPED_SAMPLE
    if (n > 5 && n % 5 != 0) continue;
#endif
    out.push_back(n);
  }
  return out;
}

}  // namespace vm::test
