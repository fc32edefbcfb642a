// File helpers: atomic writes, moving a damaged file aside, folders.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vm {

// The most a file of the save folder may hold, and the most a content file may: larger ones are
// not read at all, so a hostile or runaway file cannot exhaust memory or stall start-up.
constexpr std::size_t save_file_cap = std::size_t(4) << 20;
constexpr std::size_t content_file_cap = std::size_t(16) << 20;

// Writes the whole text to a temporary file in the same folder (NAME.tmp-PID-N),
// flushes it to disk and renames it over `path`. On any failure the temporary is
// removed, the old file is untouched, a log line says why and false returns.
bool atomic_write(const std::string& path, const std::string& contents);
// The same, saying in `why` what went wrong when it returns false.
bool atomic_write(const std::string& path, const std::string& contents, std::string& why);
// The whole file, byte for byte; nullopt when it is missing, cannot be read, is not a regular
// file (a FIFO would block, a device never end) or holds more than `cap` bytes.
std::optional<std::string> read_file(const std::string& path, std::size_t cap = content_file_cap);
// Why read_file would refuse what is at the path before reading a byte: "" when it is a regular
// file within the cap, or nothing is there; otherwise a short reason ("is not a regular file",
// "is larger than 16 MiB").
std::string read_refusal(const std::string& path, std::size_t cap = content_file_cap);
bool file_exists(const std::string& path);
// Whether something is at the path that cannot be read as a file: no permission, an I/O
// error, a folder or other non-regular file in its place, more than `cap` bytes, or a folder
// above it that cannot be looked into. A missing file is not unreadable.
bool file_unreadable(const std::string& path, std::size_t cap = content_file_cap);
// Removes the temporaries (NAME.tmp-PID-N) that a save interrupted by a crash or a kill left in
// the folder; those of a process still running are left to it. Returns how many went.
int remove_leftover_temporaries(const std::string& dir);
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

// Test hook standing in for a crash or a failing disk at one stage of a later atomic_write: the
// `nth` write from now (1 the next) fails there, or ends the process at once as a kill would.
// A failure after the rename leaves the new file in place but reports the write as failed. The
// point is used once. Processes of the game arm it from the environment, for tests that kill a
// whole run: VM_TEST_KILL_POINT=STAGE:ACTION:NTH, STAGE one of temp, fsync, rename and ACTION
// fail or abort.
enum class write_stage { after_temp_write, after_fsync, after_rename };
enum class write_fault_action { fail, abort };
struct write_kill_point {
  write_stage stage = write_stage::after_temp_write;
  write_fault_action action = write_fault_action::fail;
  int nth = 1;
};
void set_write_kill_point(std::optional<write_kill_point> point);
// How many atomic writes this process has begun, so that a test can aim a kill point at each.
unsigned long atomic_writes_begun();
// Parses the environment's form; nullopt for anything else.
std::optional<write_kill_point> parse_write_kill_point(const std::string& text);

// Test hook standing in for a failing disk: every later read of the file now at `path`
// fails as an I/O error would, whoever runs it (permissions stop nobody who runs as root).
// The fault stays with the file, not its name: moved elsewhere it still fails, and a new
// file written at the path, or saved over it, reads well. False when there is nothing there
// to spoil.
bool set_read_fault(const std::string& path);
// Every file spoiled by set_read_fault reads well again.
void clear_read_faults();

}  // namespace vm
