// The shipped levels the slow per-level tests play: every one in the plain build; under the
// sanitizers, which run the search some ten times slower, a fixed sample (the tutorial and
// every fifth level after it) so that the sanitizer run stays bounded as the set grows.
#pragma once

#include <string>
#include <vector>

#include "content/content_files.h"
#include "platform/files.h"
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

// The repository's own content folder, as the game ships it.
inline file_places shipped_places() {
  file_places places;
  places.data_dir = VM_TEST_DATA_DIR;
  return places;
}

// The level set's measures as the report tool wrote them (docs/levels/measures.tsv); "" when
// the file is missing.
inline std::string shipped_measures_text() {
  return read_file(std::string(VM_TEST_DATA_DIR) + "/../docs/levels/measures.tsv").value_or("");
}

inline std::vector<int> shipped_levels_to_play(const file_places& places = shipped_places()) {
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
