// File helpers: atomic saves through a flushed temporary and a rename, and folder plumbing.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/log.h"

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

atomic_write_fault take_fault_hook() {
  const std::lock_guard<std::mutex> lock(fault_mutex);
  atomic_write_fault hook;
  hook.swap(fault_hook);
  return hook;
}

// Two writes of the same file from one process must not share a temporary.
std::string temp_path_for(const std::string& path) {
  static std::atomic<unsigned long> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string reason() { return std::strerror(errno); }

// Writes and flushes the temporary to the disk, so the rename can only ever expose
// a complete file.
bool write_flushed(const std::string& temp, const std::string& contents, std::string& why) {
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    why = reason();
    return false;
  }
  bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
  ok = ok && std::fflush(f) == 0;
  ok = ok && ::fsync(::fileno(f)) == 0;
  if (!ok) why = reason();
  if (std::fclose(f) != 0 && ok) {
    why = reason();
    ok = false;
  }
  return ok;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder.
void sync_folder(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  const std::string dir = parent.empty() ? std::string(".") : parent.string();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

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
  bool ok = write_flushed(temp, contents, why);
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
  if (!ok) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    log_line("Could not save " + path + ": " + why);
    return false;
  }
  sync_folder(path);
  return true;
}

std::optional<std::string> read_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  if (spoiled(f)) {
    std::fclose(f);
    errno = EIO;
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // A folder opens but fails on the first read, as does a failing disk.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool file_unreadable(const std::string& path) {
  std::error_code ec;
  const bool there = fs::exists(path, ec);
  // When even looking fails, what may be there cannot be read either.
  if (ec) return true;
  return there && !read_file(path);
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
