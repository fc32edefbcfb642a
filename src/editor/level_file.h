// levels.dat as the editor writes it: atomic rewrites, the run's first write kept as
// levels.dat.bak.
#pragma once

#include <string>

#include "platform/world.h"

namespace vm::editor {

// How a write of levels.dat went; `reason` says why one failed ("Permission denied", "No
// space left on device", ...). A failed write leaves the file as it was.
struct file_outcome {
  bool ok = true;
  std::string reason;
};

// The file the editor edits: levels.dat of the content folder in use.
std::string edited_levels_path(const world& w);

// Writes "bytes" and "levels" in "HEADER" and `text` under `level` in "DATA", in one atomic
// rewrite. Before the run's first write the file as it stood is kept as levels.dat.bak.
file_outcome save_level(world& w, int bytes, int highest, int level, const std::string& text);

// Deletes `level` (0 to `highest`): every later level moves down by one, the string under
// `highest` is written empty, and "levels" becomes `highest` - 1 (staying 0 at 0). One atomic
// rewrite; on success `new_highest` holds the new highest number, on failure it is untouched.
file_outcome delete_level(world& w, int level, int highest, int& new_highest);

// The level box's line for a failed write: "no se pudo guardar: " and the reason.
std::string failure_line(const file_outcome& outcome);

}  // namespace vm::editor
