// The merge of a server copy of the progress store into the local one, keeping the better values.
#pragma once

#include <optional>
#include <string>

#include "platform/world.h"

namespace vm::game {

// Merges a serialised store: 0 when merged (and saved, so the merge is uploaded while signed
// in), -1 when the copy is refused because it has no version or an older one than ours.
int update_scope(world& w, const std::string& text);

// The two merge rules for one key of the local store, given the copy's value under it (none
// when the copy lacks it). Each returns the local value afterwards, read through get_scope,
// so a key missing on both sides ends as 0.
// Keep-larger: the remote value wins when it is greater, or when the local key is missing.
double us_comp_higher(world& w, std::optional<double> remote, const std::string& key);
// OR of two bit sets; a missing value counts as 0.
double us_or(world& w, std::optional<double> remote, const std::string& key);

}  // namespace vm::game
