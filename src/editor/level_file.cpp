// The editor's writes of levels.dat: whole-file atomic rewrites, the first one of a run kept.
#include "editor/level_file.h"

#include <string>

#include "content/content_files.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/log.h"

namespace vm::editor {

namespace {

// Whether this run has already kept the file as it stood before the editor first wrote it.
struct levels_backup {
  bool kept = false;
};

// Opens levels.dat for an edit. A file that is there but cannot be read would open empty and
// be written back with nothing but the edit in it, so the edit is refused instead.
bool open_for_edit(const std::string& path, ini_file& f, file_outcome& out) {
  if (file_unreadable(path)) {
    out = {false, "no se puede leer " + path};
    return false;
  }
  f = ini_file(path);
  return true;
}

// Writes the edited text, keeping the file as it stood the first time in the run.
file_outcome write_edit(world& w, const std::string& path, const std::string& text) {
  levels_backup& backup = w.part<levels_backup>();
  if (!backup.kept) {
    if (const auto before = read_file(path)) {
      std::string why;
      if (!atomic_write(path + ".bak", *before, why)) return {false, path + ".bak: " + why};
      log_line("The levels file as it stood is kept as " + path + ".bak");
    }
    backup.kept = true;
  }
  std::string why;
  if (!atomic_write(path, text, why)) return {false, why};
  return {};
}

}  // namespace

std::string edited_levels_path(const world& w) { return game::levels_file_path(w.places); }

file_outcome save_level(world& w, int bytes, int highest, int level, const std::string& text) {
  const std::string path = edited_levels_path(w);
  ini_file f = ini_file::from_text("");
  file_outcome out;
  if (!open_for_edit(path, f, out)) return out;
  f.write_real("HEADER", "bytes", bytes);
  f.write_real("HEADER", "levels", highest);
  f.write_string("DATA", std::to_string(level), text);
  return write_edit(w, path, f.text());
}

file_outcome delete_level(world& w, int level, int highest, int& new_highest) {
  const std::string path = edited_levels_path(w);
  ini_file f = ini_file::from_text("");
  file_outcome out;
  if (!open_for_edit(path, f, out)) return out;
  for (int i = level; i < highest; ++i)
    f.write_string("DATA", std::to_string(i), f.read_string("DATA", std::to_string(i + 1), ""));
  f.write_string("DATA", std::to_string(highest), "");
  const int lowered = highest > 0 ? highest - 1 : 0;
  f.write_real("HEADER", "levels", lowered);
  out = write_edit(w, path, f.text());
  if (out.ok) new_highest = lowered;
  return out;
}

std::string failure_line(const file_outcome& outcome) {
  return "no se pudo guardar: " + outcome.reason;
}

}  // namespace vm::editor
