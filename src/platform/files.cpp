// File helpers: atomic saves through a flushed temporary and a rename, and folder plumbing.
#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
// The page's JavaScript (web/runtime.js) writes the save folder back to IndexedDB.
extern "C" void vm_persist_saves();
#endif

namespace vm {
namespace {

namespace fs = std::filesystem;

std::mutex fault_mutex;
atomic_write_fault fault_hook;

// Files spoiled for reading, known by device and inode so the fault follows the file. Each
// is held open, so that even deleted its inode cannot pass to a new file.
struct spoiled_file {
  dev_t device;
  ino_t inode;
  int held;
};
std::mutex read_fault_mutex;
std::vector<spoiled_file> spoiled_files;

bool spoiled(std::FILE* f) {
  const std::lock_guard<std::mutex> lock(read_fault_mutex);
  if (spoiled_files.empty()) return false;
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0) return false;
  return std::any_of(spoiled_files.begin(), spoiled_files.end(), [&](const spoiled_file& s) {
    return s.device == st.st_dev && s.inode == st.st_ino;
  });
}

std::mutex kill_mutex;
std::optional<write_kill_point> armed_kill;
bool kill_from_environment_read = false;

// The kill point when it falls on the write now beginning; it is disarmed then.
std::optional<write_kill_point> kill_for_this_write() {
  const std::lock_guard<std::mutex> lock(kill_mutex);
  if (!kill_from_environment_read) {
    kill_from_environment_read = true;
    if (const char* text = std::getenv("VM_TEST_KILL_POINT"))
      if (!armed_kill) armed_kill = parse_write_kill_point(text);
  }
  if (!armed_kill) return std::nullopt;
  if (--armed_kill->nth > 0) return std::nullopt;
  std::optional<write_kill_point> now;
  now.swap(armed_kill);
  return now;
}

// True when the write is to fail at this stage; ends the process when it is to die here.
bool fault_at(const std::optional<write_kill_point>& point, write_stage stage) {
  if (!point || point->stage != stage) return false;
  if (point->action == write_fault_action::abort) ::kill(::getpid(), SIGKILL);
  return true;
}

atomic_write_fault take_fault_hook() {
  const std::lock_guard<std::mutex> lock(fault_mutex);
  atomic_write_fault hook;
  hook.swap(fault_hook);
  return hook;
}

std::atomic<unsigned long> writes_begun{0};

// Two writes of the same file from one process must not share a temporary.
std::string temp_path_for(const std::string& path) {
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(writes_begun++);
}

std::string reason() { return std::strerror(errno); }

// Writes and flushes the temporary to the disk, so the rename can only ever expose
// a complete file.
bool write_flushed(const std::string& temp, const std::string& contents, std::string& why,
                   const std::optional<write_kill_point>& kill) {
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    why = reason();
    return false;
  }
  bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
  ok = ok && std::fflush(f) == 0;
  if (!ok) why = reason();
  if (ok && fault_at(kill, write_stage::after_temp_write)) {
    ok = false;
    why = "interrupted after writing the temporary";
  }
  if (ok && ::fsync(::fileno(f)) != 0) {
    ok = false;
    why = reason();
  }
  if (ok && fault_at(kill, write_stage::after_fsync)) {
    ok = false;
    why = "interrupted after flushing the temporary";
  }
  if (std::fclose(f) != 0 && ok) {
    why = reason();
    ok = false;
  }
  return ok;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder.
void sync_folder(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // In the browser the folder is in memory over IndexedDB: durable once written back there.
  (void)path;
  vm_persist_saves();
#else
  const fs::path parent = fs::path(path).parent_path();
  const std::string dir = parent.empty() ? std::string(".") : parent.string();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

}  // namespace

void set_write_kill_point(std::optional<write_kill_point> point) {
  const std::lock_guard<std::mutex> lock(kill_mutex);
  kill_from_environment_read = true;
  armed_kill = point;
}

unsigned long atomic_writes_begun() { return writes_begun.load(); }

std::optional<write_kill_point> parse_write_kill_point(const std::string& text) {
  const auto first = text.find(':');
  const auto second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string stage = text.substr(0, first);
  const std::string action = text.substr(first + 1, second - first - 1);
  const std::string nth = text.substr(second + 1);
  write_kill_point p;
  if (stage == "temp")
    p.stage = write_stage::after_temp_write;
  else if (stage == "fsync")
    p.stage = write_stage::after_fsync;
  else if (stage == "rename")
    p.stage = write_stage::after_rename;
  else
    return std::nullopt;
  if (action == "fail")
    p.action = write_fault_action::fail;
  else if (action == "abort")
    p.action = write_fault_action::abort;
  else
    return std::nullopt;
  if (nth.empty() || nth.size() > 6 || nth.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  p.nth = std::stoi(nth);
  if (p.nth < 1) return std::nullopt;
  return p;
}

void set_atomic_write_fault(atomic_write_fault hook) {
  const std::lock_guard<std::mutex> lock(fault_mutex);
  fault_hook = std::move(hook);
}

bool set_read_fault(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat st {};
  if (fd < 0) return false;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  const std::lock_guard<std::mutex> lock(read_fault_mutex);
  spoiled_files.push_back({st.st_dev, st.st_ino, fd});
  return true;
}

void clear_read_faults() {
  const std::lock_guard<std::mutex> lock(read_fault_mutex);
  for (const spoiled_file& s : spoiled_files) ::close(s.held);
  spoiled_files.clear();
}

bool atomic_write(const std::string& path, const std::string& contents) {
  std::string why;
  return atomic_write(path, contents, why);
}

bool atomic_write(const std::string& path, const std::string& contents, std::string& why) {
  const std::string temp = temp_path_for(path);
  const std::optional<write_kill_point> kill = kill_for_this_write();
  bool ok = write_flushed(temp, contents, why, kill);
  if (ok) {
    const atomic_write_fault hook = take_fault_hook();
    if (hook && !hook(temp)) {
      ok = false;
      why = "interrupted before the rename";
    }
  }
  if (ok) {
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
      ok = false;
      why = ec.message();
    }
  }
  if (ok) sync_folder(path);
  if (ok && fault_at(kill, write_stage::after_rename)) {
    log_line("Could not save " + path + ": interrupted after the rename");
    return false;
  }
  if (!ok) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    log_line("Could not save " + path + ": " + why);
    return false;
  }
  return true;
}

std::string read_refusal(const std::string& path, std::size_t cap) {
  struct stat st {};
  // stat follows links, so a link to a device is judged by the device.
  if (::stat(path.c_str(), &st) != 0) return "";
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
  if (std::uintmax_t(st.st_size) > cap)
    return "is larger than " + std::to_string(cap >> 20) + " MiB";
  return "";
}

std::optional<std::string> read_file(const std::string& path, std::size_t cap) {
  if (!read_refusal(path, cap).empty()) return std::nullopt;
  // Non-blocking, so a FIFO put there since the look above cannot stall the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return std::nullopt;
  }
  if (!f) return std::nullopt;
  if (spoiled(f)) {
    std::fclose(f);
    errno = EIO;
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  std::size_t n = 0;
  bool too_long = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // A file that grows while it is read is held to the cap as well.
    if (text.size() + n > cap) {
      too_long = true;
      break;
    }
    text.append(buffer, n);
  }
  const bool failed = std::ferror(f) != 0 || too_long;
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool file_unreadable(const std::string& path, std::size_t cap) {
  std::error_code ec;
  const bool there = fs::exists(path, ec);
  // When even looking fails, what may be there cannot be read either.
  if (ec) return true;
  return there && !read_file(path, cap);
}

int remove_leftover_temporaries(const std::string& dir) {
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark == 0) continue;
    const std::string tail = name.substr(mark + 5);
    const auto dash = tail.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= tail.size()) continue;
    const std::string pid_text = tail.substr(0, dash);
    const std::string count_text = tail.substr(dash + 1);
    if (pid_text.size() > 9 || pid_text.find_first_not_of("0123456789") != std::string::npos ||
        count_text.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = pid_t(std::stol(pid_text));
    // A save under way in a running process (this one included) is not a leftover.
    if (pid == ::getpid() || (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  if (removed > 0)
    log_line("Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
             " left by an interrupted save in " + dir);
  return removed;
}

bool move_aside(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  fs::rename(path, path + ".damaged", ec);
  return !ec;
}

bool make_dirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (name.empty()) return dir;
  const bool dir_slash = dir.back() == '/';
  const bool name_slash = name.front() == '/';
  if (dir_slash && name_slash) return dir + name.substr(1);
  if (dir_slash || name_slash) return dir + name;
  return dir + "/" + name;
}

}  // namespace vm
