// File helpers: atomic writes, moving a damaged file aside, folders.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vm {

// Writes the whole text to a temporary file in the same folder (NAME.tmp-PID-N),
// flushes it to disk and renames it over `path`. On any failure the temporary is
// removed, the old file is untouched, a log line says why and false returns.
bool atomic_write(const std::string& path, const std::string& contents);
// The same, saying in `why` what went wrong when it returns false.
bool atomic_write(const std::string& path, const std::string& contents, std::string& why);
// The whole file, byte for byte; nullopt when it is missing or cannot be read.
std::optional<std::string> read_file(const std::string& path);
bool file_exists(const std::string& path);
// Whether something is at the path that cannot be read as a file: no permission, an I/O
// error, a folder in its place, or a folder above it that cannot be looked into. A missing
// file is not unreadable.
bool file_unreadable(const std::string& path);
// Moves a file that cannot be read back to NAME.damaged (replacing an older one).
// False when there was nothing to move or the rename failed.
bool move_aside(const std::string& path);
// Creates the folder and its parents; true when the folder exists afterwards.
bool make_dirs(const std::string& path);
// "dir/name", with exactly one separator; an empty dir gives the name alone.
std::string join_path(const std::string& dir, const std::string& name);

// Test hook standing in for a crash: the next atomic_write calls it with the
// temporary's path once the temporary is written and flushed, just before the
// rename. Returning false makes that write fail there. The hook is used once
// and then cleared; passing an empty function clears it early.
using atomic_write_fault = std::function<bool(const std::string& temp_path)>;
void set_atomic_write_fault(atomic_write_fault hook);

// Test hook standing in for a failing disk: every later read of the file now at `path`
// fails as an I/O error would, whoever runs it (permissions stop nobody who runs as root).
// The fault stays with the file, not its name: moved elsewhere it still fails, and a new
// file written at the path, or saved over it, reads well. False when there is nothing there
// to spoil.
bool set_read_fault(const std::string& path);
// Every file spoiled by set_read_fault reads well again.
void clear_read_faults();

}  // namespace vm
